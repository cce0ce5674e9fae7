// SPDX-License-Identifier: MIT
// CurrentMonitors over the stand-in's device model: the records are collected on the first
// miss, and again on a miss after the screens changed, never twice for one change.

#include "testdevicemodel.h"

#include "currentmonitors.h"

#include <QtTest>

using namespace tessellon;
using namespace testmodel;

namespace {

// One look-up, with the registry as it is at that moment.
struct Step
{
    QByteArrayList registry; // PnP IDs of the monitor devices: SAM04EA, DELA0C4
    std::string pnpId;
    quint64 screensChange;
    QByteArray model; // what the look-up finds
    int collections;  // collections so far
};

DeviceModel registry(const QByteArrayList &pnpIds)
{
    DeviceModel model;
    for (const QByteArray &pnpId : pnpIds) {
        if (pnpId == "SAM04EA")
            model.monitorDevices.push_back(monitorDevice(samsungEdid()));
        else if (pnpId == "DELA0C4")
            model.monitorDevices.push_back(monitorDevice(edidBlock(0x10AC, 0xA0C4, "DELL U2410")));
    }
    return model;
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestCurrentMonitors : public QObject
{
    Q_OBJECT

private slots:
    void init() { callCounts() = {}; }
    void cleanup() { resetDeviceModel(); }

    void lookups_data();
    void lookups();
    void deviceLookupsCollectOncePerChange();
};

void TestCurrentMonitors::lookups_data()
{
    const QByteArrayList samsung = {"SAM04EA"};
    const QByteArrayList both = {"SAM04EA", "DELA0C4"};
    const QByteArrayList dell = {"DELA0C4"};
    QTest::addColumn<QList<Step>>("steps");

    QTest::newRow("first miss collects, hits never do")
        << QList<Step>{{samsung, "SAM04EA", 0, "SyncMaster", 1},
                       {samsung, "SAM04EA", 0, "SyncMaster", 1},
                       {samsung, "SAM04EA", 7, "SyncMaster", 1}};
    QTest::newRow("no monitor on the output never collects")
        << QList<Step>{{samsung, "", 0, "", 0}, {samsung, "", 1, "", 0}};
    QTest::newRow("misses at one change collect once") << QList<Step>{
        {samsung, "DELA0C4", 3, "", 1}, {both, "DELA0C4", 3, "", 1}, {both, "ACR0001", 3, "", 1}};
    QTest::newRow("monitor plugged in, found after the next change")
        << QList<Step>{{samsung, "SAM04EA", 0, "SyncMaster", 1},
                       {both, "DELA0C4", 0, "", 1},
                       {both, "DELA0C4", 1, "DELL U2410", 2},
                       {both, "DELA0C4", 1, "DELL U2410", 2},
                       {both, "SAM04EA", 2, "SyncMaster", 2}};
    QTest::newRow("monitor swapped: the records are the registry's as it is now")
        << QList<Step>{{samsung, "SAM04EA", 0, "SyncMaster", 1},
                       {dell, "DELA0C4", 1, "DELL U2410", 2},
                       {dell, "SAM04EA", 1, "", 2}};
    QTest::newRow("monitor the registry never knows: one collection per change")
        << QList<Step>{{samsung, "Default_Monitor", 0, "", 1},
                       {samsung, "Default_Monitor", 0, "", 1},
                       {samsung, "Default_Monitor", 1, "", 2},
                       {samsung, "Default_Monitor", 2, "", 3}};
}

void TestCurrentMonitors::lookups()
{
    QFETCH(QList<Step>, steps);

    CurrentMonitors monitors;
    for (int i = 0; i < steps.size(); ++i) {
        const Step &step = steps.at(i);
        setDeviceModel(registry(step.registry));
        const MonitorRecord &record = monitors.lookup(step.pnpId, step.screensChange);
        QVERIFY2(QByteArray(record.modelName) == step.model, qPrintable(QString::number(i)));
        QCOMPARE(record.valid, !step.model.isEmpty());
        QCOMPARE(callCounts().getClassDevs, step.collections);
    }
}

// Looked up by device, the records are collected at the first look-up of every change, hit or
// miss: a monitor of the same model swapped onto the device shows only in its EDID. Look-ups by
// PnP ID at the same change use the same records.
void TestCurrentMonitors::deviceLookupsCollectOncePerChange()
{
    const auto registryOf = [](const QByteArray &serial) {
        MonitorDevice device = monitorDevice(monitorEdid(0x10AC, 0xA0C4, "DELL U2410", serial));
        device.driver = driverKey(0);
        DeviceModel model;
        model.monitorDevices.push_back(device);
        return model;
    };
    const MonitorDeviceId dell = {"DELA0C4", driverKey(0)};
    CurrentMonitors monitors;

    setDeviceModel(registryOf("CN0A"));
    QCOMPARE(QByteArray(monitors.lookup(dell, 0).serialText), QByteArray("CN0A"));
    QCOMPARE(callCounts().getClassDevs, 1);
    QCOMPARE(QByteArray(monitors.lookup(dell, 0).serialText), QByteArray("CN0A"));
    QCOMPARE(QByteArray(monitors.lookup("DELA0C4", 0).serialText), QByteArray("CN0A"));
    QCOMPARE(callCounts().getClassDevs, 1);

    setDeviceModel(registryOf("CN0B"));
    QCOMPARE(QByteArray(monitors.lookup(dell, 0).serialText), QByteArray("CN0A"));
    QCOMPARE(QByteArray(monitors.lookup(dell, 1).serialText), QByteArray("CN0B"));
    QCOMPARE(callCounts().getClassDevs, 2);
    QCOMPARE(QByteArray(monitors.lookup("DELA0C4", 1).serialText), QByteArray("CN0B"));
    QCOMPARE(QByteArray(monitors.lookup({"ACR0001", driverKey(5)}, 1).modelName), QByteArray());
    QCOMPARE(callCounts().getClassDevs, 2);

    // No monitor on the output.
    QVERIFY(&monitors.lookup(MonitorDeviceId{}, 2) == &emptyMonitorRecord);
    QCOMPARE(callCounts().getClassDevs, 2);
}

QTEST_GUILESS_MAIN(TestCurrentMonitors)
#include "tst_currentmonitors.moc"
