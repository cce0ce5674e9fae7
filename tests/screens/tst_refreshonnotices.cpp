// SPDX-License-Identifier: MIT
// The 1.1 to 1.3 ScreenInfos on the window system's display notices, handed on as the system's
// would be: a burst costs one look at the monitors, only what changed signals, and every screen
// is read again twice after a burst, a swap whose EDID comes late included. Over screens that
// the test adds through Qt's window-system interface and a device model.

#include "devicescreeninfo.h"
#include "livescreeninfo.h"
#include "moduleversions.h"
#include "physicalscreeninfo.h"
#include "signallog.h"
#include "standin/devicemodel.h"
#include "testdevicemodel.h"
#include "testscreens.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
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

std::unique_ptr<LiveScreenInfoBase> screenInfo(int minor)
{
    if (minor == 1)
        return std::make_unique<LiveScreenInfo>(moduleversions::Version11);
    if (minor == 2)
        return std::make_unique<DeviceScreenInfo>(moduleversions::Version12);
    return std::make_unique<PhysicalScreenInfo>(moduleversions::Version13);
}

LiveScreen *screenAt(LiveScreenInfoBase &info, int index)
{
    QQmlListReference list(&info, "screens");
    return qobject_cast<LiveScreen *>(list.at(index));
}

int collections()
{
    return callCounts().getClassDevs;
}

// Hands on `count` notices and waits until their burst has been identified.
bool notify(LiveScreenInfoBase &info, int count = 1)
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
        qmlRegisterUncreatableType<PhysicalScreen>("Tessellon", 1, 3, "Screen", QString());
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

    // A new monitor on DP-1 whose EDID reaches the registry a moment after its notice: at the
    // notice the registry has no EDID for it yet, or still the old monitor's, which the screen
    // goes on showing. The read 1 s after the burst finds it and signals DP-1's screen only.
    void lateEdidFollowedOnReread_data()
    {
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("oldStillThere");
        QTest::addColumn<QString>("pnpId");
        QTest::addColumn<QByteArray>("edid");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1.1, another model, no EDID yet")
            << 1 << false << "SAM04EA" << samsungEdid() << "model"
            << "SyncMaster";
        QTest::newRow("1.1, another model, the old one's still")
            << 1 << true << "SAM04EA" << samsungEdid() << "model"
            << "SyncMaster";
        // Found by the model alone, through DP-2's device, until its own EDID comes.
        QTest::newRow("1.2, another unit of the model, no EDID yet")
            << 2 << false << "DELA0C4" << dellC << "serialNumber"
            << "CN0C789";
        QTest::newRow("1.2, another unit of the model, the old one's still")
            << 2 << true << "DELA0C4" << dellC << "serialNumber"
            << "CN0C789";
        QTest::newRow("1.3, another model, the old one's still")
            << 3 << true << "SAM04EA" << samsungEdid() << "model"
            << "SyncMaster";
        QTest::newRow("1.3, another unit of the model, the old one's still")
            << 3 << true << "DELA0C4" << dellC << "serialNumber"
            << "CN0C789";
    }

    void lateEdidFollowedOnReread()
    {
        QFETCH(int, minor);
        QFETCH(bool, oldStillThere);
        QFETCH(QString, pnpId);
        QFETCH(QByteArray, edid);
        QFETCH(QString, property);
        QFETCH(QString, shown);
        const auto info = screenInfo(minor);
        LiveScreen *first = screenAt(*info, 0);
        SignalLog firstLog(first);
        SignalLog secondLog(screenAt(*info, 1));
        const QByteArray name = property.toLatin1();
        const QString old = first->property(name).toString();

        if (!oldStillThere)
            setDeviceModel(machine({pnpId.toStdString(), {}}, {"DELA0C4", dellB}));
        const int before = collections();
        QVERIFY(notify(*info));
        QCOMPARE(collections(), before + 1);
        if (oldStillThere) {
            QCOMPARE(first->property(name).toString(), old);
            QCOMPARE(firstLog.emitted(), QStringList());
        } else {
            QVERIFY(first->property(name).toString() != shown);
        }

        setDeviceModel(machine({pnpId.toStdString(), edid}, {"DELA0C4", dellB}));
        QTRY_COMPARE_WITH_TIMEOUT(first->property(name).toString(), shown,
                                  5 * LiveScreenInfoBase::RereadAfterMs[0]);
        QCOMPARE(collections(), before + 2);
        QVERIFY(firstLog.emitted().contains(property + "Changed"));
        QCOMPARE(secondLog.emitted(), QStringList());
    }

    // Every burst is followed by two reads at 1 s and 3 s, whatever they find, then nothing
    // until the next notice; reads that find what the screens show signal nothing.
    void rereadsAreBounded_data()
    {
        QTest::addColumn<bool>("identified");
        QTest::newRow("every screen identified") << true;
        QTest::newRow("a monitor the registry never knows") << false;
    }

    void rereadsAreBounded()
    {
        QFETCH(bool, identified);
        const auto info = screenInfo(2);
        if (!identified)
            setDeviceModel(machine({"SAM04EA", {}}, {"DELA0C4", dellB}));
        const int before = collections();
        QVERIFY(notify(*info));
        SignalLog infoLog(info.get());
        SignalLog firstLog(screenAt(*info, 0));
        SignalLog secondLog(screenAt(*info, 1));
        QCOMPARE(collections(), before + 1);
        QTRY_COMPARE_WITH_TIMEOUT(collections(), before + 3,
                                  5 * LiveScreenInfoBase::RereadAfterMs[1]);
        QTest::qWait(LiveScreenInfoBase::RereadAfterMs[1]);
        QCOMPARE(collections(), before + 3);
        QCOMPARE(infoLog.emitted(), QStringList());
        QCOMPARE(firstLog.emitted(), QStringList());
        QCOMPARE(secondLog.emitted(), QStringList());

        // The next notice starts over.
        QVERIFY(notify(*info));
        QCOMPARE(collections(), before + 4);
    }

    // A notice while reads are pending starts the schedule over from its own burst: no read is
    // lost for the later swap, and none is added.
    void noticeDuringRereadsStartsOver()
    {
        const auto info = screenInfo(2);
        const int before = collections();
        QVERIFY(notify(*info));
        QTRY_COMPARE_WITH_TIMEOUT(collections(), before + 2,
                                  5 * LiveScreenInfoBase::RereadAfterMs[0]);
        QVERIFY(notify(*info));
        QCOMPARE(collections(), before + 3);
        QTRY_COMPARE_WITH_TIMEOUT(collections(), before + 5,
                                  5 * LiveScreenInfoBase::RereadAfterMs[1]);
        QTest::qWait(LiveScreenInfoBase::RereadAfterMs[1]);
        QCOMPARE(collections(), before + 5);
    }

    // QML calls it on the singleton: one look now, and no reads after it.
    void identifyAgainFromQml_data()
    {
        QTest::addColumn<int>("minor");
        QTest::newRow("1.1") << 1;
        QTest::newRow("1.2") << 2;
        QTest::newRow("1.3") << 3;
    }

    void identifyAgainFromQml()
    {
        QFETCH(int, minor);
        const auto info = screenInfo(minor);
        LiveScreen *first = screenAt(*info, 0);
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("info"), info.get());
        QQmlExpression call(engine.rootContext(), nullptr, QStringLiteral("info.identifyAgain()"));

        setDeviceModel(machine({"SAM04EA", samsungEdid()}, {"DELA0C4", dellB}));
        const int before = collections();
        call.evaluate();
        QVERIFY2(!call.hasError(), qPrintable(call.error().toString()));
        QCOMPARE(collections(), before + 1);
        QCOMPARE(first->model(), QStringLiteral("SyncMaster"));
        QTest::qWait(LiveScreenInfoBase::RereadAfterMs[0] + 500);
        QCOMPARE(collections(), before + 1);
    }
};

QTEST_MAIN(tst_RefreshOnNotices)
#include "tst_refreshonnotices.moc"
