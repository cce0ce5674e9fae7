// SPDX-License-Identifier: MIT
// ScreenIdentification on real QScreen objects, over one process-wide database that is filled
// from the device registry once, on first use.

#include "testdevicemodel.h"
#include "testscreens.h"

#include "edid.h"
#include "screenidentification.h"

#include <QtTest>

using namespace tessellon;
using namespace testmodel;

namespace {

// Tests how a screen's name leads to a monitor record: the name picks an output of the device
// model, that output's active monitor gives a Plug and Play ID, and the ID is looked up in a
// database shared by the whole process. Qt Test runs the functions in declaration order, and they
// depend on it: the collection counter must still be 0 in the first check, and the database must
// be filled before the last function changes the model. A failed lookup is recognised by the
// address of emptyMonitorRecord.
constexpr DWORD Active = DISPLAY_DEVICE_ACTIVE | DISPLAY_DEVICE_ATTACHED;

// Outputs: DISPLAY1 and HDMI-A-1 show the same Samsung model; DISPLAY2's monitor has no
// EDID block in the registry; DISPLAY3's monitor is attached but not active; DISPLAY10 has
// an Acer.
DeviceModel machine()
{
    DeviceModel model;
    // The manufacturer code packs three letters of five bits each: 0x0472 is 1, 3, 18, which is A,
    // C, R. With product 0x0001 this block belongs to ACR0001, the ID of the monitors on DISPLAY3
    // and DISPLAY10.
    model.monitorDevices = {monitorDevice(samsungEdid(), "Samsung"),
                            monitorDevice(edidBlock(0x0472, 0x0001, "Acer AL1916"), "Acer")};
    model.outputs = {
        output(displayName(1), {monitor(displayName(1), "SAM04EA")}),
        output(displayName(2), {monitor(displayName(2), "DELA0C4")}),
        output(displayName(3), {monitor(displayName(3), "ACR0001", DISPLAY_DEVICE_ATTACHED)}),
        output(displayName(10), {monitor(displayName(10), "ACR0001")}),
        output("HDMI-A-1", {monitor("HDMI-A-1", "SAM04EA", Active)}),
    };
    return model;
}

} // namespace

class TestScreenIdentification : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingIsCollectedBeforeFirstUse();
    void identifies_data();
    void identifies();
    void sameModelOnTwoScreensSharesOneRecord();
    void collectionRanOnce();
    void databaseIsNotRefilled();
};

void TestScreenIdentification::initTestCase()
{
    // Later checks compare absolute counts, so counting has to start at 0 here.
    callCounts() = {};
    setDeviceModel(machine());
}

void TestScreenIdentification::nothingIsCollectedBeforeFirstUse()
{
    QCOMPARE(callCounts().getClassDevs, 0);
}

void TestScreenIdentification::identifies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("model");

    QTest::newRow("active monitor in the registry")
        << QStringLiteral("\\\\.\\DISPLAY1") << QByteArray("SyncMaster");
    QTest::newRow("DRM connector name") << QStringLiteral("HDMI-A-1") << QByteArray("SyncMaster");
    // DISPLAY1 is a prefix of DISPLAY10, so a prefix match could return the wrong monitor here.
    QTest::newRow("DISPLAY10, not DISPLAY1")
        << QStringLiteral("\\\\.\\DISPLAY10") << QByteArray("Acer AL1916");
    QTest::newRow("monitor not in the registry")
        << QStringLiteral("\\\\.\\DISPLAY2") << QByteArray();
    QTest::newRow("monitor attached, not active")
        << QStringLiteral("\\\\.\\DISPLAY3") << QByteArray();
    QTest::newRow("no such output") << QStringLiteral("\\\\.\\DISPLAY4") << QByteArray();
    QTest::newRow("letter case") << QStringLiteral("\\\\.\\display1") << QByteArray();
    QTest::newRow("prefix") << QStringLiteral("\\\\.\\DISPLAY") << QByteArray();
    QTest::newRow("empty name") << QString() << QByteArray();
    // The escape takes exactly four hex digits, so the name ends in U+2192 followed by the digit
    // 1.
    QTest::newRow("beyond Latin-1") << QStringLiteral("\\\\.\\DISPLAY\u21921") << QByteArray();
}

void TestScreenIdentification::identifies()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, model);

    QScreen *screen = addTestScreen(name);
    QCOMPARE(screen->name(), name);
    QVERIFY(QGuiApplication::screens().contains(screen));
    // The reference is read after the screen is removed, so the record must not belong to the
    // screen.
    const MonitorRecord &record = ScreenIdentification().identify(screen);
    removeTestScreen(screen);

    QCOMPARE(QByteArray(record.modelName), model);
    QCOMPARE(record.valid, !model.isEmpty());
    if (model.isEmpty())
        QCOMPARE(&record, &emptyMonitorRecord);
}

void TestScreenIdentification::sameModelOnTwoScreensSharesOneRecord()
{
    QScreen *left = addTestScreen(QStringLiteral("\\\\.\\DISPLAY1"), QRect(0, 0, 1920, 1080));
    QScreen *right = addTestScreen(QStringLiteral("HDMI-A-1"), QRect(1920, 0, 1920, 1080));
    const MonitorRecord &first = ScreenIdentification().identify(left);
    QCOMPARE(&ScreenIdentification().identify(left), &first);
    QCOMPARE(&ScreenIdentification().identify(right), &first);
    // Comparing addresses shows that both screens refer to the database's own entry, not to equal
    // copies.
    QCOMPARE(&first, &monitorDatabase().lookup("SAM04EA"));
    QCOMPARE(QByteArray(first.windowsDescription), QByteArray("Samsung"));
    QCOMPARE(QByteArray(first.manufacturerName), QByteArray("Samsung"));
    removeTestScreen(right);
    removeTestScreen(left);
}

void TestScreenIdentification::collectionRanOnce()
{
    QCOMPARE(callCounts().getClassDevs, 1);
    // One record for each of the two EDID blocks in machine(), although the model has five
    // outputs.
    QCOMPARE(monitorDatabase().size(), std::size_t(2));
    QCOMPARE(callCounts().getClassDevs, 1);
}

// Monitors connected later stay unknown, but the outputs are asked afresh for every screen.
void TestScreenIdentification::databaseIsNotRefilled()
{
    DeviceModel later = machine();
    later.monitorDevices.push_back(monitorDevice(edidBlock(0x10AC, 0xA0C4, "DELL U2410")));
    // The database still holds SAM04EA, so DISPLAY1 can only lose its record if the monitor's
    // state is read again.
    later.outputs[0].monitors[0].stateFlags = DISPLAY_DEVICE_ATTACHED;
    setDeviceModel(later);

    QScreen *first = addTestScreen(QStringLiteral("\\\\.\\DISPLAY1"));
    QScreen *second = addTestScreen(QStringLiteral("\\\\.\\DISPLAY2"));
    QCOMPARE(&ScreenIdentification().identify(first), &emptyMonitorRecord);
    QCOMPARE(&ScreenIdentification().identify(second), &emptyMonitorRecord);
    removeTestScreen(second);
    removeTestScreen(first);
    QCOMPARE(callCounts().getClassDevs, 1);
}

QTEST_MAIN(TestScreenIdentification)
#include "tst_screenidentification.moc"
