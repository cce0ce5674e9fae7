// SPDX-License-Identifier: MIT
// The 1.1 and 1.2 ScreenInfos on the window system's display notices, handed on as the system's
// would be: a burst costs one look at the monitors, only what changed signals, and a screen
// still unidentified after a burst is tried again a bounded number of times. Over screens that
// the test adds through Qt's window-system interface and a device model.

#include "devicescreeninfo.h"
#include "livescreeninfo.h"
#include "moduleversions.h"
#include "signallog.h"
#include "standin/devicemodel.h"
#include "testdevicemodel.h"
#include "testscreens.h"

#include <QQmlEngine>
#include <QQmlListReference>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace testmodel;
using testscreens::setup;

namespace {

const QByteArray dellA = monitorEdid(0x10AC, 0xA0C4, "DELL U2410", "CN0A123");
const QByteArray dellB = monitorEdid(0x10AC, 0xA0C4, "DELL U2410", "CN0B456");
const QByteArray dellC = monitorEdid(0x10AC, 0xA0C4, "DELL U2410", "CN0C789");

struct Attached
{
    std::string pnpId;
    QByteArray edid; // empty: the device has no EDID value (yet)
};

// DP-1 and DP-2, each with a monitor device of its own, found by its driver key.
DeviceModel machine(const Attached &first, const Attached &second)
{
    DeviceModel model;
    int instance = 0;
    for (const Attached &attached : {first, second}) {
        model.monitorDevices.push_back(attached.edid.isEmpty()
                                           ? monitorDevice(std::vector<RegistryValue>{})
                                           : monitorDevice(attached.edid));
        model.monitorDevices.back().driver = driverKey(instance);
        const std::string name = instance == 0 ? "DP-1" : "DP-2";
        DisplayMonitor shown = monitor(name, attached.pnpId);
        shown.deviceId = monitorDeviceId(attached.pnpId, instance);
        model.outputs.push_back(output(name, {shown}));
        ++instance;
    }
    return model;
}

std::unique_ptr<ScreenFollower> screenInfo(int minor)
{
    if (minor == 1)
        return std::make_unique<LiveScreenInfo>(moduleversions::Version11);
    return std::make_unique<DeviceScreenInfo>(moduleversions::Version12);
}

LiveScreen *screenAt(ScreenFollower &info, int index)
{
    QQmlListReference list(&info, "screens");
    return qobject_cast<LiveScreen *>(list.at(index));
}

int collections()
{
    return callCounts().getClassDevs;
}

// Hands on `count` notices and waits until their burst has been identified.
bool notify(ScreenFollower &info, int count = 1)
{
    QSignalSpy burst(&info.displayChangeNotices(), &DisplayChangeNotices::displaysChanged);
    for (int i = 0; i < count; ++i)
        info.displayChangeNotices().notice();
    return burst.wait(10 * DisplayChangeNotices::MaxBurstMs);
}

} // namespace

class tst_RefreshOnNotices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The screens are read through the list that QML reads.
        qmlRegisterUncreatableType<LiveScreen>("Tessellon", 1, 1, "Screen", QString());
        qmlRegisterUncreatableType<DeviceScreen>("Tessellon", 1, 2, "Screen", QString());
    }

    void init()
    {
        testscreens::replaceAll(
            {setup("DP-1", {0, 0, 1920, 1200}), setup("DP-2", {1920, 0, 1920, 1200})});
        setDeviceModel(machine({"DELA0C4", dellA}, {"DELA0C4", dellB}));
    }

    void cleanupTestCase()
    {
        testscreens::removeAll();
        resetDeviceModel();
    }

    // One look, and nothing to tell.
    void noticeWithNothingChanged_data()
    {
        QTest::addColumn<int>("minor");
        QTest::newRow("1.1") << 1;
        QTest::newRow("1.2") << 2;
    }

    void noticeWithNothingChanged()
    {
        QFETCH(int, minor);
        const auto info = screenInfo(minor);
        SignalLog infoLog(info.get());
        SignalLog firstLog(screenAt(*info, 0));
        SignalLog secondLog(screenAt(*info, 1));
        const int before = collections();
        QVERIFY(notify(*info));
        QCOMPARE(collections(), before + 1);
        QCOMPARE(infoLog.emitted(), QStringList());
        QCOMPARE(firstLog.emitted(), QStringList());
        QCOMPARE(secondLog.emitted(), QStringList());
    }

    // Another monitor on DP-1, which Qt's screens don't show: only DP-1's screen signals, and
    // only what changed.
    void swappedMonitorSignalsItsScreenOnly_data()
    {
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("pnpId");
        QTest::addColumn<QByteArray>("edid");
        QTest::addColumn<QStringList>("emitted");
        QTest::addColumn<QString>("shown"); // the serial number (1.2) or model (1.1) after it
        QTest::newRow("1.2, another unit of the model")
            << 2 << "DELA0C4" << dellC << QStringList{"serialNumberChanged"} << "CN0C789";
        QTest::newRow("1.1, another unit of the model")
            << 1 << "DELA0C4" << dellC << QStringList() << "DELL U2410";
        QTest::newRow("1.1, another model")
            << 1 << "SAM04EA" << samsungEdid() << QStringList{"manufacturerChanged", "modelChanged"}
            << "SyncMaster";
    }

    void swappedMonitorSignalsItsScreenOnly()
    {
        QFETCH(int, minor);
        QFETCH(QString, pnpId);
        QFETCH(QByteArray, edid);
        QFETCH(QStringList, emitted);
        QFETCH(QString, shown);
        const auto info = screenInfo(minor);
        LiveScreen *first = screenAt(*info, 0);
        SignalLog infoLog(info.get());
        SignalLog firstLog(first);
        SignalLog secondLog(screenAt(*info, 1));

        setDeviceModel(machine({pnpId.toStdString(), edid}, {"DELA0C4", dellB}));
        QVERIFY(notify(*info));
        QCOMPARE(first->property(minor == 2 ? "serialNumber" : "model").toString(), shown);
        QCOMPARE(firstLog.emitted(), emitted);
        QCOMPARE(secondLog.emitted(), QStringList());
        QCOMPARE(infoLog.emitted(), QStringList());
    }

    // Many notices in a row, as plugging in one monitor sends: one look.
    void burstCostsOneCollection()
    {
        const auto info = screenInfo(2);
        const int before = collections();
        QVERIFY(notify(*info, 30));
        QCOMPARE(collections(), before + 1);
        QTest::qWait(2 * DisplayChangeNotices::QuietMs);
        QCOMPARE(collections(), before + 1);
    }

    // A new monitor on DP-1 whose EDID reaches the registry after its notice: the retry finds it,
    // and once every screen is identified nothing looks again.
    void lateRegistryValueFoundOnRetry_data()
    {
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("pnpId");
        QTest::addColumn<QByteArray>("edid");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1.1, another model") << 1 << "SAM04EA" << samsungEdid() << "model"
                                            << "SyncMaster";
        QTest::newRow("1.2, another model") << 2 << "SAM04EA" << samsungEdid() << "model"
                                            << "SyncMaster";
        // Found by the model alone, through DP-2's device, until its own EDID comes.
        QTest::newRow("1.2, another unit of the model") << 2 << "DELA0C4" << dellC << "serialNumber"
                                                        << "CN0C789";
    }

    void lateRegistryValueFoundOnRetry()
    {
        QFETCH(int, minor);
        QFETCH(QString, pnpId);
        QFETCH(QByteArray, edid);
        QFETCH(QString, property);
        QFETCH(QString, shown);
        const auto info = screenInfo(minor);
        LiveScreen *first = screenAt(*info, 0);
        SignalLog secondLog(screenAt(*info, 1));

        setDeviceModel(machine({pnpId.toStdString(), {}}, {"DELA0C4", dellB}));
        const int before = collections();
        QVERIFY(notify(*info));
        QVERIFY(first->property(property.toLatin1()).toString() != shown);
        QCOMPARE(collections(), before + 1);

        setDeviceModel(machine({pnpId.toStdString(), edid}, {"DELA0C4", dellB}));
        QTRY_COMPARE_WITH_TIMEOUT(first->property(property.toLatin1()).toString(), shown,
                                  5 * ScreenFollower::RetryAfterMs[0]);
        QCOMPARE(collections(), before + 2);
        QTest::qWait(ScreenFollower::RetryAfterMs[1] - ScreenFollower::RetryAfterMs[0] + 500);
        QCOMPARE(collections(), before + 2);
        QCOMPARE(secondLog.emitted(), QStringList());
    }

    // A monitor that the registry never knows: tried after 1 s and 3 s, then left until the
    // next notice.
    void retriesAreBounded()
    {
        const auto info = screenInfo(2);
        setDeviceModel(machine({"SAM04EA", {}}, {"DELA0C4", dellB}));
        const int before = collections();
        QVERIFY(notify(*info));
        QCOMPARE(collections(), before + 1);
        QTRY_COMPARE_WITH_TIMEOUT(collections(), before + 3, 5 * ScreenFollower::RetryAfterMs[1]);
        QTest::qWait(ScreenFollower::RetryAfterMs[1]);
        QCOMPARE(collections(), before + 3);

        // The next notice starts over.
        QVERIFY(notify(*info));
        QCOMPARE(collections(), before + 4);
    }
};

QTEST_MAIN(tst_RefreshOnNotices)
#include "tst_refreshonnotices.moc"
