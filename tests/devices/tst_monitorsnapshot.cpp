// SPDX-License-Identifier: MIT
// The monitor snapshot over the stand-in's device model: one walk of each kind, the monitor of
// an output found by its device or by its model, and what a failed walk keeps.

#include "testdevicemodel.h"

#include "monitorsnapshot.h"

#include <QtTest>

using namespace tessellon;
using namespace testmodel;

namespace {

// Two monitors of one model, told apart by their serial numbers only.
const QByteArray dellA = monitorEdid(0x10AC, 0xA0C4, "DELL U2410", "CN0A123", 1);
const QByteArray dellB = monitorEdid(0x10AC, 0xA0C4, "DELL U2410", "CN0B456", 2);

// Output "DP-<i+1>" shows the monitor whose DeviceID is `deviceIds[i]`; the registry holds
// `devices`.
DeviceModel machine(std::vector<MonitorDevice> devices, const std::vector<std::string> &deviceIds)
{
    DeviceModel model;
    model.monitorDevices = std::move(devices);
    for (std::size_t i = 0; i < deviceIds.size(); ++i) {
        const std::string name = "DP-" + std::to_string(i + 1);
        DisplayMonitor shown = monitor(name, "");
        shown.deviceId = deviceIds[i];
        model.outputs.push_back(output(name, {shown}));
    }
    return model;
}

MonitorDevice keyed(const QByteArray &edid, int instance)
{
    MonitorDevice device = monitorDevice(edid);
    device.driver = driverKey(instance);
    return device;
}

// What a screen would show: "serial text (by)", or "-" without a monitor.
QByteArray shown(const std::optional<FoundMonitor> &found)
{
    if (!found)
        return "-";
    const QByteArray by = found->by == FoundMonitor::By::Device ? "device" : "model";
    return QByteArray(found->entry.record.modelName).trimmed() + " " +
           QByteArray(found->entry.record.serialText).trimmed() + " (" + by + ")";
}

} // namespace

Q_DECLARE_METATYPE(DeviceModel)
Q_DECLARE_METATYPE(MonitorMatch)

class TestMonitorSnapshot : public QObject
{
    Q_OBJECT

private slots:
    void init() { callCounts() = {}; }
    void cleanup() { resetDeviceModel(); }

    void oneWalkOfEach();
    void find_data();
    void find();
    void modelMatchClearsTheUnitsFacts();
    void explainMatch_data();
    void explainMatch();
    void walksThatDisagreeAreTakenAgain();
    void failedWalkKeepsWhatWasKnown();
};

// The device walk keeps every device's driver key, PnP ID, record and EDID bytes as read.
void TestMonitorSnapshot::oneWalkOfEach()
{
    QByteArray withExtension = dellA + QByteArray(128, '\x02');
    setDeviceModel(machine({keyed(withExtension, 0), keyed(dellB, 1)},
                           {monitorDeviceId("DELA0C4", 0), monitorDeviceId("DELA0C4", 1)}));
    const MonitorSnapshot snapshot = takeMonitorSnapshot();
    QCOMPARE(callCounts().getClassDevs, 1);
    QCOMPARE(callCounts().enumDisplayDevices, 7); // each output, its monitor, each list's end
    QVERIFY(snapshot.complete);
    QCOMPARE(snapshot.displays.size(), std::size_t(2));
    QCOMPARE(snapshot.monitors.size(), std::size_t(2));
    const MonitorEntry &first = snapshot.monitors[0];
    QCOMPARE(first.driverKey, driverKey(0));
    QCOMPARE(first.pnpId, std::string("DELA0C4"));
    QCOMPARE(QByteArray(first.record.serialText).trimmed(), QByteArray("CN0A123"));
    QCOMPARE(first.edid, bytesOf(withExtension));
}

void TestMonitorSnapshot::find_data()
{
    QTest::addColumn<DeviceModel>("model");
    QTest::addColumn<MonitorMatch>("match");
    QTest::addColumn<QByteArrayList>("screens"); // what DP-1 and DP-2 show

    const std::vector<std::string> twoKeyed = {monitorDeviceId("DELA0C4", 0),
                                               monitorDeviceId("DELA0C4", 1)};
    QTest::newRow("two alike, each by its device")
        << machine({keyed(dellA, 0), keyed(dellB, 1)}, twoKeyed) << MonitorMatch::Device
        << QByteArrayList{"DELL U2410 CN0A123 (device)", "DELL U2410 CN0B456 (device)"};
    QTest::newRow("two alike by model: the one visited last, no unit's facts")
        << machine({keyed(dellA, 0), keyed(dellB, 1)}, twoKeyed) << MonitorMatch::PnpId
        << QByteArrayList{"DELL U2410  (model)", "DELL U2410  (model)"};
    QTest::newRow("driver keys in other letter case")
        <<
        [&] {
            DeviceModel model = machine({keyed(dellA, 0), keyed(dellB, 1)}, twoKeyed);
            for (MonitorDevice &device : model.monitorDevices)
                device.driver = QByteArray::fromStdString(device.driver).toUpper().toStdString();
            return model;
        }()
        << MonitorMatch::Device
        << QByteArrayList{"DELL U2410 CN0A123 (device)", "DELL U2410 CN0B456 (device)"};
    // The second's EDID has a wrong checksum: its device gives no record, and the first's
    // serial number is not the second's.
    QTest::newRow("broken EDID on the second of two alike")
        <<
        [&] {
            QByteArray broken = dellB;
            broken[127] = char(broken[127] + 1);
            return machine({keyed(dellA, 0), keyed(broken, 1)}, twoKeyed);
        }()
        << MonitorMatch::Device
        << QByteArrayList{"DELL U2410 CN0A123 (device)", "DELL U2410  (model)"};
    // The key's other device is the monitor on both outputs as far as anyone can tell.
    QTest::newRow("a driver key that a device of a broken EDID shares") << [&] {
        QByteArray broken = dellB;
        broken[127] = char(broken[127] + 1);
        return machine({keyed(dellA, 0), keyed(broken, 0)}, {monitorDeviceId("DELA0C4", 0)});
    }() << MonitorMatch::Device << QByteArrayList{"DELL U2410  (model)", "-"};
    QTest::newRow("no EDID value on the second of two alike")
        <<
        [&] {
            MonitorDevice bare = keyed(dellB, 1);
            bare.values.clear();
            return machine({keyed(dellA, 0), bare}, twoKeyed);
        }()
        << MonitorMatch::Device
        << QByteArrayList{"DELL U2410 CN0A123 (device)", "DELL U2410  (model)"};
    // A Samsung and a Dell whose devices carry one driver key: the key tells neither apart.
    QTest::newRow("a driver key that two devices carry")
        << machine({keyed(dellA, 0), keyed(samsungEdid(), 0)},
                   {monitorDeviceId("DELA0C4", 0), monitorDeviceId("SAM04EA", 0)})
        << MonitorMatch::Device << QByteArrayList{"DELL U2410  (model)", "SyncMaster  (model)"};
    // The record under DP-2's key is a Samsung's: the key is not DP-2's monitor.
    QTest::newRow("a key hit of another PnP ID")
        << machine({keyed(samsungEdid(), 0), keyed(dellB, 1)},
                   {monitorDeviceId("DELA0C4", 1), monitorDeviceId("DELA0C4", 0)})
        << MonitorMatch::Device
        << QByteArrayList{"DELL U2410 CN0B456 (device)", "DELL U2410  (model)"};
    QTest::newRow("a key that no device has")
        << machine({keyed(dellA, 0), keyed(dellB, 1)},
                   {monitorDeviceId("DELA0C4", 7), monitorDeviceId("DELA0C4", 1)})
        << MonitorMatch::Device
        << QByteArrayList{"DELL U2410  (model)", "DELL U2410 CN0B456 (device)"};
    QTest::newRow("no driver keys in the registry")
        << machine({monitorDevice(dellA), monitorDevice(dellB)}, twoKeyed) << MonitorMatch::Device
        << QByteArrayList{"DELL U2410  (model)", "DELL U2410  (model)"};
    QTest::newRow("a DeviceID without a driver key")
        << machine({keyed(dellA, 0), keyed(dellB, 1)},
                   {monitorDeviceId("DELA0C4", 0), "MONITOR\\DELA0C4"})
        << MonitorMatch::Device
        << QByteArrayList{"DELL U2410 CN0A123 (device)", "DELL U2410  (model)"};
    QTest::newRow("a model that the registry doesn't hold")
        << machine({keyed(dellA, 0)},
                   {monitorDeviceId("DELA0C4", 0), monitorDeviceId("ACR0001", 1)})
        << MonitorMatch::Device << QByteArrayList{"DELL U2410 CN0A123 (device)", "-"};
    QTest::newRow("an inactive monitor") << [&] {
        DeviceModel model = machine({keyed(dellA, 0), keyed(dellB, 1)}, twoKeyed);
        model.outputs[1].monitors[0].stateFlags = DISPLAY_DEVICE_ATTACHED;
        return model;
    }() << MonitorMatch::Device << QByteArrayList{"DELL U2410 CN0A123 (device)", "-"};
}

void TestMonitorSnapshot::find()
{
    QFETCH(DeviceModel, model);
    QFETCH(MonitorMatch, match);
    QFETCH(QByteArrayList, screens);
    setDeviceModel(model);
    const MonitorSnapshot snapshot = takeMonitorSnapshot();
    QCOMPARE(shown(tessellon::find(snapshot, "DP-1", match)), screens.at(0));
    QCOMPARE(shown(tessellon::find(snapshot, "DP-2", match)), screens.at(1));
    QCOMPARE(shown(tessellon::find(snapshot, "DP-3", match)), QByteArray("-"));
    QCOMPARE(shown(tessellon::find(snapshot, "", match)), QByteArray("-"));
    QCOMPARE(shown(tessellon::find(snapshot, std::string("DP-1\0", 5), match)), QByteArray("-"));
}

// Found by its model, a monitor keeps the model's facts and its EDID bytes, and loses the serial
// number, its text, and the date of manufacture.
void TestMonitorSnapshot::modelMatchClearsTheUnitsFacts()
{
    setDeviceModel(machine({keyed(dellA, 0)}, {monitorDeviceId("DELA0C4", 5)}));
    const MonitorSnapshot snapshot = takeMonitorSnapshot();
    const std::optional<FoundMonitor> found =
        tessellon::find(snapshot, "DP-1", MonitorMatch::Device);
    QVERIFY(found);
    QCOMPARE(int(found->by), int(FoundMonitor::By::PnpId));
    const MonitorRecord &record = found->entry.record;
    QCOMPARE(QByteArray(record.modelName).trimmed(), QByteArray("DELL U2410"));
    QCOMPARE(QByteArray(record.manufacturerName), QByteArray("Dell"));
    QCOMPARE(found->entry.pnpId, std::string("DELA0C4"));
    QCOMPARE(record.serialNumber, 0u);
    QCOMPARE(QByteArray(record.serialText), QByteArray());
    QCOMPARE(int(record.manufactureYear), 0);
    QCOMPARE(int(record.manufactureWeek), 0);
    QCOMPARE(found->entry.edid, bytesOf(dellA));
    // The snapshot itself keeps the unit's facts.
    QCOMPARE(QByteArray(snapshot.monitors[0].record.serialText).trimmed(), QByteArray("CN0A123"));
}

// What a log says of DP-2's match, the second of two alike monitors on DP-1 and DP-2: the
// devices matched, and where it found none or only a model's, why.
void TestMonitorSnapshot::explainMatch_data()
{
    QTest::addColumn<DeviceModel>("model");
    QTest::addColumn<MonitorMatch>("match");
    QTest::addColumn<QByteArray>("explanation");

    const std::vector<std::string> twoKeyed = {monitorDeviceId("DELA0C4", 0),
                                               monitorDeviceId("DELA0C4", 1)};
    const QByteArray on = " on display device DP-2\\Monitor0";
    const auto withSecond = [&](const QByteArray &edid) {
        return machine({keyed(dellA, 0), keyed(edid, 1)}, twoKeyed);
    };
    QByteArray wrongChecksum = dellB;
    wrongChecksum[127] = char(wrongChecksum[127] + 1);
    QByteArray noHeader = dellB;
    noHeader[0] = 1;

    QTest::newRow("by its driver key")
        << withSecond(dellB) << MonitorMatch::Device
        << "monitor device " + QByteArray::fromStdString(driverKey(1)) +
               ", PnP ID DELA0C4 \"DELL U2410\"" + on + ", matched by its driver key";
    QTest::newRow("by model, as 1.1 matches")
        << withSecond(dellB) << MonitorMatch::PnpId
        << "a monitor device of PnP ID DELA0C4, PnP ID DELA0C4 \"DELL U2410\"" + on +
               ", matched by model only";
    const QByteArray byModel = "a monitor device of PnP ID DELA0C4, PnP ID DELA0C4 \"DELL U2410\"" +
                               on + ", matched by model only: ";
    const QByteArray ofKey =
        "the monitor device of its driver key " + QByteArray::fromStdString(driverKey(1));
    QTest::newRow("missing EDID") << [&] {
        DeviceModel model = withSecond(dellB);
        model.monitorDevices[1].values.clear();
        return model;
    }() << MonitorMatch::Device << byModel + ofKey + " has no EDID";
    QTest::newRow("short EDID") << withSecond(dellB.left(100)) << MonitorMatch::Device
                                << byModel + ofKey + " has an EDID shorter than one 128-byte block";
    QTest::newRow("EDID without header")
        << withSecond(noHeader) << MonitorMatch::Device
        << byModel + ofKey + " has an EDID without the EDID header";
    QTest::newRow("EDID with a wrong checksum")
        << withSecond(wrongChecksum) << MonitorMatch::Device
        << byModel + ofKey + " has an EDID whose base block has a wrong checksum";
    QTest::newRow("a driver key held by two")
        << machine({keyed(dellA, 1), keyed(dellB, 1)}, twoKeyed) << MonitorMatch::Device
        << byModel + "its driver key " + QByteArray::fromStdString(driverKey(1)) +
               " is held by 2 monitor devices";
    QTest::newRow("a key of another PnP ID")
        << machine({keyed(dellA, 0), keyed(samsungEdid(), 1)}, twoKeyed) << MonitorMatch::Device
        << byModel + ofKey + " holds PnP ID SAM04EA";
    QTest::newRow("no monitor device at all")
        << machine({keyed(dellA, 0)},
                   {monitorDeviceId("DELA0C4", 0), monitorDeviceId("ACR0001", 1)})
        << MonitorMatch::Device
        << "no monitor device for monitor ACR0001" + on +
               ": no monitor device has its driver key " + QByteArray::fromStdString(driverKey(1)) +
               ", and no monitor device of PnP ID ACR0001 has a valid EDID";
    QTest::newRow("a monitor not active")
        <<
        [&] {
            DeviceModel model = withSecond(dellB);
            model.outputs[1].monitors[0].stateFlags = DISPLAY_DEVICE_ATTACHED;
            return model;
        }()
        << MonitorMatch::Device
        << QByteArray("no active monitor on the display device of that name");
    QTest::newRow("no display device of that name")
        << machine({keyed(dellA, 0)}, {monitorDeviceId("DELA0C4", 0)}) << MonitorMatch::Device
        << QByteArray("no display device of that name");
}

void TestMonitorSnapshot::explainMatch()
{
    QFETCH(DeviceModel, model);
    QFETCH(MonitorMatch, match);
    QFETCH(QByteArray, explanation);
    setDeviceModel(model);
    const MonitorSnapshot snapshot = takeMonitorSnapshot();
    QCOMPARE(QByteArray::fromStdString(tessellon::explainMatch(snapshot, "DP-2", match)),
             explanation);
}

// A key hit of another PnP ID means the monitors changed between the two walks: the snapshot
// is taken once more, and a second disagreement is left to find.
void TestMonitorSnapshot::walksThatDisagreeAreTakenAgain()
{
    setDeviceModel(machine({keyed(samsungEdid(), 0)}, {monitorDeviceId("DELA0C4", 0)}));
    takeMonitorSnapshot();
    QCOMPARE(callCounts().getClassDevs, 2);

    callCounts() = {};
    setDeviceModel(machine({keyed(samsungEdid(), 0), keyed(samsungEdid(), 0)},
                           {monitorDeviceId("DELA0C4", 0)}));
    takeMonitorSnapshot();
    QCOMPARE(callCounts().getClassDevs, 1); // a key of two devices: walking again won't help
}

// A walk of the devices that fails, or breaks off, keeps the devices of the snapshot before it
// that it lacks; a complete one replaces them, so a device that went is gone.
void TestMonitorSnapshot::failedWalkKeepsWhatWasKnown()
{
    const std::vector<std::string> ids = {monitorDeviceId("DELA0C4", 0),
                                          monitorDeviceId("DELA0C4", 1)};
    setDeviceModel(machine({keyed(dellA, 0), keyed(dellB, 1)}, ids));
    const MonitorSnapshot before = takeMonitorSnapshot();

    DeviceModel failing = machine({}, ids);
    failing.deviceSetAvailable = false;
    setDeviceModel(failing);
    MonitorSnapshot merged = mergeMonitorSnapshots(before, takeMonitorSnapshot());
    QVERIFY(!merged.complete);
    QCOMPARE(shown(tessellon::find(merged, "DP-2", MonitorMatch::Device)),
             QByteArray("DELL U2410 CN0B456 (device)"));

    // A list that breaks after the first device: the first as it is now, the second as it was.
    const QByteArray dellC = monitorEdid(0x10AC, 0xA0C4, "DELL U2410", "CN0C789");
    DeviceModel broken = machine({keyed(dellC, 0)}, ids);
    broken.deviceListEnd = ERROR_INVALID_HANDLE;
    setDeviceModel(broken);
    merged = mergeMonitorSnapshots(merged, takeMonitorSnapshot());
    QCOMPARE(shown(tessellon::find(merged, "DP-1", MonitorMatch::Device)),
             QByteArray("DELL U2410 CN0C789 (device)"));
    QCOMPARE(shown(tessellon::find(merged, "DP-2", MonitorMatch::Device)),
             QByteArray("DELL U2410 CN0B456 (device)"));

    setDeviceModel(machine({keyed(dellC, 0)}, ids));
    merged = mergeMonitorSnapshots(merged, takeMonitorSnapshot());
    QVERIFY(merged.complete);
    QCOMPARE(shown(tessellon::find(merged, "DP-2", MonitorMatch::Device)),
             QByteArray("DELL U2410  (model)"));
}

QTEST_GUILESS_MAIN(TestMonitorSnapshot)
#include "tst_monitorsnapshot.moc"
