// SPDX-License-Identifier: MIT
// The stand-in's model of a DRM sysfs tree, built in a temporary folder, and the whole chain
// over it: a connected monitor is found under its connector's name with the record that its
// edid file decodes to.

#include "drmtree.h"
#include "edidcorpus.h"
#include "testdevicemodel.h"

#include "displaydevices.h"
#include "edid.h"
#include "edidcollection.h"
#include "monitorsnapshot.h"
#include "pnpid.h"

#include <QtTest>

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using namespace tessellon;
using namespace testmodel;

namespace {

const std::string ClassGuid = "{4d36e96e-e325-11ce-bfc1-08002be10318}";

std::string deviceId(const std::string &pnpId, int instance)
{
    return monitorDeviceId(pnpId, instance);
}

// Two EDID blocks of different monitors: real ones from the corpus when it is there.
QList<QByteArray> twoMonitorEdids()
{
    QList<QByteArray> edids;
    QByteArray firstId;
    const QDir corpus(edidCorpusDir());
    // Sorted by name, so that the same corpus gives the same pair, and so the same expected IDs,
    // in each run.
    for (const QString &file :
         corpus.entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name)) {
        QFile bin(corpus.filePath(file));
        if (!bin.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = bin.readAll();
        MonitorRecord record = {};
        // Only files that decode can serve, as the tests compute their expected PnP IDs and
        // records from these bytes.
        if (bytes.size() > 2048 ||
            !decodeEdid(edidData(bytes), static_cast<std::size_t>(bytes.size()), record))
            continue;
        const QByteArray id = QByteArray(record.manufacturerCode) + QByteArray(record.productCode);
        // The first usable file is taken as it is; the second must differ in manufacturer or
        // product code. Two units of one model would share a PnP ID, and the counts of distinct
        // records below would no longer hold.
        if (edids.isEmpty() || id != firstId) {
            firstId = id;
            edids.append(bytes);
        }
        if (edids.size() == 2)
            return edids;
    }
    // Reached with no corpus, or with fewer than two models in it. A single model found is
    // dropped, so that the list holds two blocks either way; callers index [0] and [1] unchecked.
    return {samsungEdid(), edidBlock(0x10AC, 0xA0C4, "DELL U2410")};
}

// The PnP ID expected for an EDID, taken from the decoded record, because the corpus decides which
// monitors the tests see and no ID can be written out in them.
std::string pnpIdOf(const QByteArray &edid)
{
    MonitorRecord record = {};
    decodeEdid(edidData(edid), static_cast<std::size_t>(edid.size()), record);
    return tessellon::pnpIdOf(record);
}

} // namespace

// Each test builds a DrmTree and takes one of two ways through the code. Either it reads the tree
// with readDrmSysfs(), checks the model and may install it with setDeviceModel(), or it points
// TESSELLON_DRM_ROOT at the tree and resets the model, so that the look-ups read the tree
// themselves. Both ways change state of the whole process, which cleanup() undoes.
class TestDrmSysfs : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void connectorsBecomeOutputs();
    void brokenEdid_data();
    void brokenEdid();
    void badEntries();
    void manyLongConnectors();
    void chainFindsMonitorByConnectorName();
    void twoCardsOneConnectorName_data();
    void twoCardsOneConnectorName();
    void treeIsReadAfresh();
};

// Qt Test runs this after each test function and each data row, failed ones included. By then the
// test's DrmTree is gone, so the variable must not outlive it; it is unset before the reset so
// that nothing after the reset starts from the old root.
void TestDrmSysfs::cleanup()
{
    qunsetenv("TESSELLON_DRM_ROOT");
    resetDeviceModel();
}

// Six connector folders on two cards give six outputs whatever their status, but a monitor and a
// monitor device only where the status is "connected".
void TestDrmSysfs::connectorsBecomeOutputs()
{
    const QList<QByteArray> edids = twoMonitorEdids();
    DrmTree tree;
    // Only card0 gets a driver name. card1 exists through its connectors alone, which is why its
    // outputs are expected to fall back to "DRM card1".
    tree.card("card0", "amdgpu");
    tree.connector("card0-DP-1", "connected", "enabled", edids[0]);
    tree.connector("card0-DP-2", "disconnected", "disabled");
    tree.connector("card0-DP-10", "disconnected", "disabled");
    tree.connector("card0-HDMI-A-1", "connected", "disabled", edids[1]);
    tree.connector("card1-eDP-1", "connected", "enabled", edids[0]);
    // An "unknown" status counts as not connected: the output has no monitor, yet "enabled" still
    // attaches it to the desktop.
    tree.connector("card1-VGA-1", "unknown", "enabled");
    // Entries beside the connectors that aren't ones.
    QVERIFY(QDir(tree.root()).mkpath("renderD128"));
    // Near misses of the cardN-NAME pattern: no connector name here, then a card number that isn't
    // one, then no number at all.
    QVERIFY(QDir(tree.root()).mkpath("card0-"));
    QVERIFY(QDir(tree.root()).mkpath("cardX-DP-1"));
    QVERIFY(QDir(tree.root()).mkpath("card-DP-1"));
    tree.write("version", "drm 1.1.0 20060810\n");

    const DeviceModel model = readDrmSysfs(tree.rootPath());
    QVERIFY(model.deviceSetAvailable);
    QCOMPARE(model.outputs.size(), std::size_t(6));

    // Sorted by card first, then by name with digits compared as numbers, so DP-2 comes before
    // DP-10. VGA-1 precedes eDP-1, though created after it, as capitals sort before small letters.
    const char *names[] = {"DP-1", "DP-2", "DP-10", "HDMI-A-1", "VGA-1", "eDP-1"};
    const char *adapters[] = {"amdgpu", "amdgpu", "amdgpu", "amdgpu", "DRM card1", "DRM card1"};
    // The flags follow "enabled", not "connected": HDMI-A-1 has a monitor but is disabled, so it
    // gets 0. The first enabled output is also the primary one.
    const DWORD flags[] = {DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE,
                           0,
                           0,
                           0,
                           DISPLAY_DEVICE_ATTACHED_TO_DESKTOP,
                           DISPLAY_DEVICE_ATTACHED_TO_DESKTOP};
    const std::size_t monitors[] = {1, 0, 0, 1, 0, 1};
    for (int i = 0; i < 6; ++i) {
        const DisplayOutput &output = model.outputs[i];
        QCOMPARE(output.deviceName, std::string(names[i]));
        QCOMPARE(output.deviceString, std::string(adapters[i]));
        QCOMPARE(output.stateFlags, flags[i]);
        QCOMPARE(output.monitors.size(), monitors[i]);
    }

    const DisplayMonitor &dp1 = model.outputs[0].monitors[0];
    QCOMPARE(dp1.deviceName, std::string("DP-1\\Monitor0"));
    QCOMPARE(dp1.deviceString, std::string("Generic PnP Monitor"));
    QCOMPARE(dp1.stateFlags, DISPLAY_DEVICE_ACTIVE | DISPLAY_DEVICE_ATTACHED);
    QCOMPARE(dp1.deviceId, deviceId(pnpIdOf(edids[0]), 0));
    const DisplayMonitor &hdmi = model.outputs[3].monitors[0];
    QCOMPARE(hdmi.stateFlags, DISPLAY_DEVICE_ATTACHED);
    // A device instance per connector entry, connected or not, so that a monitor that goes
    // leaves the others' driver keys as they were.
    QCOMPARE(hdmi.deviceId, deviceId(pnpIdOf(edids[1]), 3));
    // eDP-1 is the sixth entry, so its instance is 5. It shows the same EDID as DP-1, and only
    // this number keeps the two IDs apart.
    QCOMPARE(model.outputs[5].monitors[0].deviceId, deviceId(pnpIdOf(edids[0]), 5));

    // The device list skips connectors without a monitor, while the driver keys count every
    // connector: position 1 in the list is instance 3.
    QCOMPARE(model.monitorDevices.size(), std::size_t(3));
    const std::vector<QByteArray> expected = {edids[0], edids[1], edids[0]};
    const int connectorEntries[] = {0, 3, 5};
    for (std::size_t i = 0; i < 3; ++i) {
        const MonitorDevice &device = model.monitorDevices[i];
        // Each connector's device its own driver key, the one its monitor's DeviceID ends in.
        QCOMPARE(device.driver, driverKey(connectorEntries[i]));
        QCOMPARE(device.description, std::string("Generic PnP Monitor"));
        QCOMPARE(device.values.size(), std::size_t(1));
        QCOMPARE(device.values[0].name, std::string("EDID"));
        QVERIFY(device.values[0].data == bytesOf(expected[i]));
    }
}

// Each row makes card0-HDMI-A-1 connected and enabled, with an edid that can't serve.
void TestDrmSysfs::brokenEdid_data()
{
    // The kind picks the branch in brokenEdid(). "missing" has no branch there, as the file is
    // already removed before the branches are tried.
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("empty") << "empty";
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("wrong header") << "header";
    QTest::newRow("directory") << "directory";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("link loop") << "loop";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("huge") << "huge";
}

// Whatever is wrong with the edid, the result is the same: the monitor stays, as
// "Default_Monitor", and its device has no EDID value, so no record is collected for it.
void TestDrmSysfs::brokenEdid()
{
    QFETCH(QString, kind);
    DrmTree tree;
    tree.connector("card0-HDMI-A-1", "connected", "enabled");
    const QString edid = tree.path("card0-HDMI-A-1/edid");
    QVERIFY(QFile::remove(edid));
    if (kind == "empty") {
        tree.write("card0-HDMI-A-1/edid", {});
    } else if (kind == "truncated") {
        // One byte short of the 128 bytes of an EDID base block.
        tree.write("card0-HDMI-A-1/edid", samsungEdid().left(127));
    } else if (kind == "header") {
        QByteArray bytes = samsungEdid();
        // An EDID starts with a fixed header whose first byte is 0, so this one change spoils it
        // while the size stays right.
        bytes[0] = 1;
        tree.write("card0-HDMI-A-1/edid", bytes);
    } else if (kind == "directory") {
        QVERIFY(QDir().mkpath(edid));
    } else if (kind == "dangling") {
        QVERIFY(QFile::link("nowhere", edid));
    } else if (kind == "loop") {
        // A link to itself, which the system refuses to follow.
        QVERIFY(QFile::link("edid", edid));
    } else if (kind == "fifo") {
        // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the
        // test instead of failing it.
        QCOMPARE(::mkfifo(QFile::encodeName(edid).constData(), 0600), 0);
    } else if (kind == "huge") {
        // A good block with 1 MiB of zeros after it: the file is refused as a whole, not cut down
        // to the part that would decode.
        tree.write("card0-HDMI-A-1/edid", samsungEdid() + QByteArray(1 << 20, '\0'));
    }

    const DeviceModel model = readDrmSysfs(tree.rootPath());
    QCOMPARE(model.outputs.size(), std::size_t(1));
    QCOMPARE(model.outputs[0].monitors.size(), std::size_t(1));
    const DisplayMonitor &monitor = model.outputs[0].monitors[0];
    QCOMPARE(monitor.deviceId, deviceId("Default_Monitor", 0));
    QCOMPARE(monitor.deviceString, std::string("Generic Non-PnP Monitor"));
    QCOMPARE(model.monitorDevices.size(), std::size_t(1));
    QVERIFY(model.monitorDevices[0].values.empty());

    setDeviceModel(model);
    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));
    // Collecting succeeds with nothing to collect; a monitor without an EDID is no error.
    QCOMPARE(database.size(), std::size_t(0));
    QVERIFY(!database.lookup(findMonitorPnpId("HDMI-A-1")).valid);
}

void TestDrmSysfs::badEntries()
{
    DrmTree tree;
    // A connector that is a link to its device folder, as in /sys/class/drm.
    QVERIFY(QDir(tree.root()).mkpath("devices/card0/card0-DP-1"));
    tree.write("devices/card0/card0-DP-1/status", "connected\n");
    tree.write("devices/card0/card0-DP-1/enabled", "enabled\n");
    tree.write("devices/card0/card0-DP-1/edid", samsungEdid());
    // The link's target is relative, so it resolves from the tree's root, where the link lies.
    QVERIFY(QFile::link("devices/card0/card0-DP-1", tree.path("card0-DP-1")));
    // Connector entries that lead nowhere or are no folders.
    QVERIFY(QFile::link("card0-DP-2", tree.path("card0-DP-2")));
    // These two links point at each other, where DP-2 above points at itself.
    QVERIFY(QFile::link("card0-DP-3", tree.path("card0-DP-4")));
    QVERIFY(QFile::link("card0-DP-4", tree.path("card0-DP-3")));
    tree.write("card0-DP-5", "connected\n");
    // Attributes that are no text that the kernel writes.
    tree.connector("card0-DP-6", "connected", "enabled", samsungEdid());
    // The status file makes way for a folder of the same name, which can be opened but not read as
    // text.
    QVERIFY(QFile::remove(tree.path("card0-DP-6/status")));
    QVERIFY(QDir().mkpath(tree.path("card0-DP-6/status")));
    // Over a hundred characters: the text is refused, not trimmed to the "connected" it starts
    // with.
    tree.connector("card0-DP-7", QByteArray("connected") + QByteArray(100, ' '), "enabled");
    tree.connector("card0-DP-8", "connected", QByteArray(1 << 16, 'e'));
    // The comparison is case-sensitive, so this is not "connected".
    tree.connector("card0-DP-9", "Connected", "enabled");
    // A card whose driver link is a loop.
    QVERIFY(QDir(tree.root()).mkpath("card0/device"));
    QVERIFY(QFile::link("driver", tree.path("card0/device/driver")));

    const DeviceModel model = readDrmSysfs(tree.rootPath());
    // DP-1, reached through its link, and DP-6 to DP-9. DP-2 to DP-5 lead to no folder and give no
    // output.
    QCOMPARE(model.outputs.size(), std::size_t(5));
    QCOMPARE(model.outputs[0].deviceName, std::string("DP-1"));
    QCOMPARE(model.outputs[0].deviceString, std::string("DRM card0"));
    QCOMPARE(model.outputs[0].monitors.size(), std::size_t(1));
    QCOMPARE(model.outputs[0].monitors[0].deviceId, deviceId("SAM04EA", 0));
    // DP-6 and DP-7 have no readable status, DP-9 an unknown one: not connected. DP-8 has no
    // readable enabled: its monitor is attached but not active.
    const char *names[] = {"DP-6", "DP-7", "DP-8", "DP-9"};
    const std::size_t monitors[] = {0, 0, 1, 0};
    for (int i = 1; i < 5; ++i) {
        QCOMPARE(model.outputs[i].deviceName, std::string(names[i - 1]));
        QCOMPARE(model.outputs[i].monitors.size(), monitors[i - 1]);
    }
    // DP-6 has no readable status but a good "enabled", and the two are judged apart: on the
    // desktop, with no monitor.
    QCOMPARE(model.outputs[1].stateFlags, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP);
    QCOMPARE(model.outputs[3].stateFlags, 0u);
    QCOMPARE(model.outputs[3].monitors[0].stateFlags, DISPLAY_DEVICE_ATTACHED);
    // Entries that give no output use up no instance number: DP-1 is 0, DP-6 to DP-8 are 1 to 3.
    // DP-8 was given no EDID, hence the default ID.
    QCOMPARE(model.outputs[3].monitors[0].deviceId, deviceId("Default_Monitor", 3));
    QCOMPARE(model.monitorDevices.size(), std::size_t(2));

    // A root that doesn't exist gives an empty model instead of an error.
    QVERIFY(readDrmSysfs(tree.rootPath() + "/missing").outputs.empty());
    QVERIFY(readDrmSysfs(tree.rootPath() + "/version").outputs.empty());
}

// The model keeps every connector and its full name; the limits of 31 characters and of the
// caller's array apply only later, when the display devices are enumerated.
void TestDrmSysfs::manyLongConnectors()
{
    DrmTree tree;
    const QString longName = "card0-" + QString(200, 'C');
    tree.connector(longName, "connected", "enabled", samsungEdid());
    for (int i = 1; i <= 63; ++i)
        tree.connector(QStringLiteral("card0-DP-%1").arg(i), "connected", "enabled",
                       edidBlock(0x10AC, static_cast<std::uint16_t>(i)));

    const DeviceModel model = readDrmSysfs(tree.rootPath());
    QCOMPARE(model.outputs.size(), std::size_t(64));
    // The long name comes first because 'C' sorts before the 'D' of DP-1 to DP-63.
    QCOMPARE(model.outputs[0].deviceName, std::string(200, 'C'));
    QCOMPARE(model.outputs[1].deviceName, std::string("DP-1"));
    QCOMPARE(model.outputs[63].deviceName, std::string("DP-63"));
    QCOMPARE(model.monitorDevices.size(), std::size_t(64));

    setDeviceModel(model);
    DisplayDeviceRecord records[12] = {};
    // The array bounds the result: 12 of the 64 outputs are written, and 12 is returned.
    QCOMPARE(enumerateDisplayDevices(records, 12), std::size_t(12));
    QCOMPARE(QByteArray(records[0].displayName), QByteArray(31, 'C'));
    // The monitor is named after its output, as in "DP-11\Monitor0". Here the 200 characters
    // before the backslash already pass the limit, so nothing is left for the monitor's part.
    QCOMPARE(QByteArray(records[0].monitorName), QByteArray());
    QCOMPARE(QByteArray(records[0].pnpId), QByteArray("SAM04EA"));
    QCOMPARE(QByteArray(records[11].displayName), QByteArray("DP-11"));
    QCOMPARE(QByteArray(records[11].monitorName), QByteArray("Monitor0"));
    // The shortened name is all a caller can see, so it must find the monitor too.
    QCOMPARE(findMonitorPnpId(std::string(31, 'C').c_str()), std::string("SAM04EA"));

    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));
    // Each connector has a product code of its own, so no two records fall together, and the 12
    // above is no limit here.
    QCOMPARE(database.size(), std::size_t(64));
}

void TestDrmSysfs::chainFindsMonitorByConnectorName()
{
    const QList<QByteArray> edids = twoMonitorEdids();
    DrmTree tree;
    tree.card("card0", "i915");
    tree.connector("card0-eDP-1", "connected", "enabled", edids[0]);
    tree.connector("card0-DP-1", "connected", "enabled", edids[1]);
    tree.connector("card0-DP-2", "connected", "enabled", edids[1]);
    tree.connector("card0-HDMI-A-1", "connected", "disabled", edids[0]);
    tree.connector("card0-HDMI-A-2", "disconnected", "disabled", edids[0]);
    qputenv("TESSELLON_DRM_ROOT", tree.root().toLocal8Bit());
    // The reset comes after the variable is set; from here on the look-ups take their model from
    // this tree, with no setDeviceModel() call.
    resetDeviceModel();

    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));
    // Records are kept per PnP ID, not per connector: the four connected monitors are of two
    // models.
    QCOMPARE(database.size(), std::size_t(2));

    for (const char *name : {"eDP-1", "DP-1", "DP-2"}) {
        QFile file(tree.path(QStringLiteral("card0-%1/edid").arg(name)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray edid = file.readAll();
        MonitorRecord expected = {};
        QVERIFY(decodeEdid(edidData(edid), static_cast<std::size_t>(edid.size()), expected));
        // The description comes from the monitor device, not from the EDID, so the decoder doesn't
        // fill it and it has to be added for the comparison.
        std::strcpy(expected.windowsDescription, "Generic PnP Monitor");

        const std::string pnpId = findMonitorPnpId(name);
        QCOMPARE(pnpId, pnpIdOf(edid));
        // Compares every byte, the unused ends of the text fields included, which is why
        // `expected` starts zeroed.
        QVERIFY2(std::memcmp(&database.lookup(pnpId), &expected, sizeof expected) == 0, name);
    }
    // Attached but not active, disconnected, and Windows' kind of name.
    QCOMPARE(findMonitorPnpId("HDMI-A-1"), std::string());
    QCOMPARE(findMonitorPnpId("HDMI-A-2"), std::string());
    QCOMPARE(findMonitorPnpId("\\\\.\\DISPLAY1"), std::string());
}

// Two connectors of one name, each with its own unit of one model: each is an output of its own,
// with its own device, and a screen gets the monitor of its own connector or, where the names
// can't tell which, none; never the other unit's serial number.
void TestDrmSysfs::twoCardsOneConnectorName_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("names");  // the outputs' DeviceNames, in the tree's order
    QTest::addColumn<bool>("told");          // whether each is found under its own name
    QTest::addColumn<QString>("sharedName"); // what a screen named after the connector reads

    QTest::newRow("card0-HDMI-A-1, card1-HDMI-A-1")
        << QStringList{"card0-HDMI-A-1", "card1-HDMI-A-1"}
        << QStringList{"card0-HDMI-A-1", "card1-HDMI-A-1"} << true << "HDMI-A-1";
    QTest::newRow("card00-DP-1, card99-DP-1")
        << QStringList{"card00-DP-1", "card99-DP-1"} << QStringList{"card00-DP-1", "card99-DP-1"}
        << true << "DP-1";
    // 35 characters, so the "A" or "B" added below is the 36th and lost within 31. With "card0-"
    // or "card1-" in front, the fifth character already tells the entries apart.
    const QString longName = "DP-1-" + QString(30, 'x');
    QTest::newRow("two cards, names equal in their first 31 characters")
        << QStringList{"card0-" + longName + "A", "card1-" + longName + "B"}
        << QStringList{"card0-" + longName + "A", "card1-" + longName + "B"} << true
        << longName.left(31);
    // Not even the entries differ within DeviceName.
    QTest::newRow("one card, names equal in their first 31 characters")
        << QStringList{"card0-" + longName + "A", "card0-" + longName + "B"}
        << QStringList{"card0-" + longName + "A", "card0-" + longName + "B"} << false
        << longName.left(31);
}

void TestDrmSysfs::twoCardsOneConnectorName()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, names);
    QFETCH(bool, told);
    QFETCH(QString, sharedName);
    const QByteArray serials[] = {"CN0A123", "CN0B456"};
    DrmTree tree;
    for (int i = 0; i < 2; ++i)
        tree.connector(entries[i], "connected", "enabled",
                       monitorEdid(0x10AC, 0xA0C4, "DELL U2410", serials[i]));

    const DeviceModel model = readDrmSysfs(tree.rootPath());
    QCOMPARE(model.outputs.size(), std::size_t(2));
    QCOMPARE(model.monitorDevices.size(), std::size_t(2));
    // Both monitors have the PnP ID DELA0C4, so the driver key is all that links each output to
    // its own unit and serial number.
    QVERIFY(model.monitorDevices[0].driver != model.monitorDevices[1].driver);
    for (int i = 0; i < 2; ++i) {
        const DisplayOutput &output = model.outputs[std::size_t(i)];
        QCOMPARE(QString::fromStdString(output.deviceName), names[i]);
        QCOMPARE(output.monitors.size(), std::size_t(1));
        QCOMPARE(output.monitors[0].deviceName, output.deviceName + "\\Monitor0");
        QCOMPARE(output.monitors[0].deviceId,
                 "MONITOR\\DELA0C4\\" + model.monitorDevices[std::size_t(i)].driver);
    }

    setDeviceModel(model);
    const MonitorSnapshot snapshot = takeMonitorSnapshot();
    for (int i = 0; i < 2; ++i) {
        // Cut to the 31 characters that a DeviceName holds, as a look-up by the full entry name
        // could not match a longer one.
        const std::string name = names[i].left(31).toStdString();
        const auto found = find(snapshot, name, MonitorMatch::Device);
        if (!told) {
            // Where both outputs shorten to one name, the look-up must find nothing rather than
            // pick one of the two units.
            QVERIFY2(!found, name.c_str());
            continue;
        }
        QVERIFY2(found, name.c_str());
        QCOMPARE(QByteArray(found->entry.record.serialText), serials[i]);
    }
    // The bare connector name fits both outputs, so it finds neither, even by PnP ID, which is the
    // same for both.
    for (MonitorMatch match : {MonitorMatch::Device, MonitorMatch::PnpId})
        QVERIFY(!find(snapshot, sharedName.toStdString(), match));
}

void TestDrmSysfs::treeIsReadAfresh()
{
    DrmTree tree;
    tree.connector("card0-DP-1", "disconnected", "disabled", samsungEdid());
    qputenv("TESSELLON_DRM_ROOT", tree.root().toLocal8Bit());
    resetDeviceModel();

    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));
    // The edid file is there all along, but the status decides: a disconnected connector has no
    // monitor to collect.
    QCOMPARE(database.size(), std::size_t(0));
    QCOMPARE(findMonitorPnpId("DP-1"), std::string());

    tree.write("card0-DP-1/status", "connected\n");
    tree.write("card0-DP-1/enabled", "enabled\n");
    // No reset since the files changed, so the look-up itself must have read the tree again.
    QCOMPARE(findMonitorPnpId("DP-1"), std::string("SAM04EA"));
    QVERIFY(collectMonitorRecords(database));
    QVERIFY(database.lookup("SAM04EA").valid);

    // A model that a test sets is not replaced by the tree.
    setDeviceModel({});
    // The variable still names a tree with DP-1 connected, so the empty result can only come from
    // the empty model just set.
    QCOMPARE(findMonitorPnpId("DP-1"), std::string());
}

QTEST_GUILESS_MAIN(TestDrmSysfs)
#include "tst_drmsysfs.moc"
