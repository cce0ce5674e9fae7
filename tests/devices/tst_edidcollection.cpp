// SPDX-License-Identifier: MIT
#include "testdevicemodel.h"

#include "edid.h"
#include "edidcollection.h"

#include <QtTest>

#include <cstring>

using namespace tessellon;
using namespace testmodel;

Q_DECLARE_METATYPE(tessellon::standin::MonitorDevice)

namespace {

// Makes the expected record the way the collection should: decode the block, then add the device's
// description. The decoder's result is ignored, so the block passed must be a sound one.
MonitorRecord decoded(const QByteArray &edid, const char *description)
{
    MonitorRecord record = {};
    decodeEdid(edidData(edid), static_cast<std::size_t>(edid.size()), record);
    // Copies one byte less than the field holds. The record was zeroed, so a longer description is
    // cut and still ends in a null.
    std::strncpy(record.windowsDescription, description, sizeof record.windowsDescription - 1);
    return record;
}

bool sameRecord(const MonitorRecord &a, const MonitorRecord &b)
{
    // Compares whole objects, including the bytes behind the end of each text, so a record with
    // leftovers from another monitor counts as different.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// An EDID value of `size` bytes: the Samsung base block followed by zeros, which keep the
// checksum, so that only the size decides.
QByteArray samsungEdidOfSize(int size)
{
    // The size must be no smaller than the Samsung block's own; the rows pass 256, 2048 and 2049.
    return samsungEdid() + QByteArray(size - samsungEdid().size(), '\0');
}

} // namespace

class TestEdidCollection : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and each data row, so a count covers the calls of
    // one test alone.
    void init() { callCounts() = {}; }
    void cleanup() { resetDeviceModel(); }

    void noMonitorIsSuccess();
    void unavailableDeviceSetLeavesDatabaseUntouched();
    void deviceListBrokenMidwayKeepsWhatWasRead();
    void storesDecodedRecordWithDescription();
    void edidValue_data();
    void edidValue();
    void valuesAfterEdidAreNotRead();
    void description_data();
    void description();
    void brokenMonitorChangesNoEarlierRecord();
    void twoMonitorsOfOneModelLaterWins();
    void collectingTwiceReplacesAndKeeps();
    void releasesEveryKeyAndTheSet();
    void devicesKeepTheirDriverKeys();
};

void TestEdidCollection::noMonitorIsSuccess()
{
    setDeviceModel({});
    MonitorDatabase database;
    // An empty list is a normal end: true here means that the walk got through, not that it found
    // something.
    QVERIFY(collectMonitorRecords(database));
    QCOMPARE(database.size(), std::size_t(0));
}

void TestEdidCollection::unavailableDeviceSetLeavesDatabaseUntouched()
{
    DeviceModel model;
    model.deviceSetAvailable = false;
    // The device is sound, so its absence from the database can only come from the device set that
    // can't be had.
    model.monitorDevices = {monitorDevice(samsungEdid())};
    setDeviceModel(model);

    MonitorDatabase database;
    MonitorRecord earlier = {};
    std::strcpy(earlier.modelName, "Earlier");
    database.store("ABC0001", earlier);

    QVERIFY(!collectMonitorRecords(database));
    QCOMPARE(database.size(), std::size_t(1));
    QVERIFY(sameRecord(database.lookup("ABC0001"), earlier));
    // No set was handed out, so there is none to destroy.
    QCOMPARE(callCounts().destroyDeviceInfoList, 0);
}

void TestEdidCollection::deviceListBrokenMidwayKeepsWhatWasRead()
{
    DeviceModel model{true, {monitorDevice(samsungEdid(), "Samsung SyncMaster")}, {}};
    // The list ends with this error in place of the usual end of items. The walk must tell the two
    // apart: it returns false here, yet the record read before the break stays stored.
    model.deviceListEnd = ERROR_NOT_ENOUGH_MEMORY;
    setDeviceModel(model);

    MonitorDatabase database;
    QVERIFY(!collectMonitorRecords(database));
    QCOMPARE(database.size(), std::size_t(1));
    QVERIFY(sameRecord(database.lookup("SAM04EA"), decoded(samsungEdid(), "Samsung SyncMaster")));
    // The set was obtained, so it is released once even though the walk failed.
    QCOMPARE(callCounts().destroyDeviceInfoList, 1);
}

void TestEdidCollection::storesDecodedRecordWithDescription()
{
    setDeviceModel({true, {monitorDevice(samsungEdid(), "Samsung SyncMaster")}, {}});
    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));
    QCOMPARE(database.size(), std::size_t(1));
    QVERIFY(sameRecord(database.lookup("SAM04EA"), decoded(samsungEdid(), "Samsung SyncMaster")));
}

// The values of one monitor's hardware key, and whether its record is stored.
void TestEdidCollection::edidValue_data()
{
    QTest::addColumn<MonitorDevice>("device");
    QTest::addColumn<bool>("stored");

    // Builds a device with exactly these values. A non-success enumError makes the enumeration of
    // its values fail at whatever index is asked for.
    const auto device = [](std::vector<RegistryValue> values, LONG enumError = ERROR_SUCCESS) {
        MonitorDevice device;
        device.values = std::move(values);
        device.enumError = enumError;
        return device;
    };
    const QByteArray edid = samsungEdid();

    QTest::newRow("no values") << device({}) << false;
    // The name has to be "EDID" exactly: other letter case, a longer or shorter name and a leading
    // blank are passed over, although the data under them is sound.
    QTest::newRow("lower case") << device({value("edid", edid)}) << false;
    QTest::newRow("mixed case") << device({value("Edid", edid)}) << false;
    QTest::newRow("longer name") << device({value("EDID2", edid)}) << false;
    QTest::newRow("shorter name") << device({value("EDI", edid)}) << false;
    QTest::newRow("leading blank") << device({value(" EDID", edid)}) << false;
    QTest::newRow("among others") << device({value("edid", edid), value("EDID_OVERRIDE", edid),
                                             value("EDID", edid), value("Mode", "x")})
                                  << true;
    QByteArray wrongChecksum = edid;
    // Byte 127 makes the block's 128 bytes add up to a multiple of 256; one more puts the sum off
    // by one.
    wrongChecksum[127] = static_cast<char>(wrongChecksum[127] + 1);
    QTest::newRow("wrong checksum") << device({value("EDID", wrongChecksum)}) << false;
    QTest::newRow("shorter than a block") << device({value("EDID", edid.left(100))}) << false;
    QTest::newRow("empty data") << device({value("EDID")}) << false;
    QTest::newRow("with an extension block")
        << device({value("EDID", samsungEdidOfSize(256))}) << true;
    QTest::newRow("2048 bytes, the buffer's size")
        << device({value("EDID", samsungEdidOfSize(2048))}) << true;
    // The registry reports ERROR_MORE_DATA and leaves the buffer undefined: not decoded.
    QTest::newRow("2049 bytes") << device({value("EDID", samsungEdidOfSize(2049))}) << false;
    // The data is larger than the 2048-byte buffer. That costs this value alone; the walk goes on
    // to the next index.
    QTest::newRow("a large value before it")
        << device({value("Big", QByteArray(4096, 'x')), value("EDID", edid)}) << true;
    // The value has sound EDID data, but its name can't be read whole. It is skipped like the
    // large one, and the value after it is still found.
    QTest::newRow("a name longer than its buffer before it")
        << device({value(std::string(1500, 'N'), edid), value("EDID", edid)}) << true;
    QTest::newRow("a failing value before it")
        << device({value("Broken", {}, ERROR_ACCESS_DENIED), value("EDID", edid)}) << true;
    QTest::newRow("a failing EDID value")
        << device({value("EDID", edid, ERROR_ACCESS_DENIED)}) << false;
    // No index reports the end of the values, so a walk that just skips failing ones would not
    // stop; it has to give up by itself.
    QTest::newRow("an error at every index")
        << device({value("EDID", edid)}, ERROR_ACCESS_DENIED) << false;
}

void TestEdidCollection::edidValue()
{
    QFETCH(MonitorDevice, device);
    QFETCH(bool, stored);

    // A sound monitor after it shows that the run goes on past whatever this one does.
    const QByteArray dell = edidBlock(0x10AC, 0xA0C4, "DELL U2410");
    setDeviceModel({true, {device, monitorDevice(dell)}, {}});

    MonitorDatabase database;
    // True in each row: a monitor whose EDID can't be used is skipped and is no failure of the
    // collection.
    QVERIFY(collectMonitorRecords(database));
    QCOMPARE(database.lookup("SAM04EA").valid, stored);
    QVERIFY(database.lookup("DELA0C4").valid);
    // Two with both models, one with the Dell alone.
    QCOMPARE(database.size(), std::size_t(stored ? 2 : 1));
}

void TestEdidCollection::valuesAfterEdidAreNotRead()
{
    MonitorDevice device;
    device.values = {value("Other", "x"), value("EDID", samsungEdid()), value("After", "y"),
                     value("Later", "z")};
    setDeviceModel({true, {device}, {}});

    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));
    QVERIFY(database.lookup("SAM04EA").valid);
    // "Other" at index 0 and "EDID" at index 1 make two calls. A third would mean that the walk
    // went on past the value it was looking for.
    QCOMPARE(callCounts().regEnumValue, 2);
}

void TestEdidCollection::description_data()
{
    QTest::addColumn<MonitorDevice>("device");
    QTest::addColumn<QByteArray>("expected");

    // 26 + 26 + 10 + 11 = 73 different characters, so a text cut at the wrong place or shifted by
    // one can't compare equal. The check below guards the length that the 70-character row relies
    // on.
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                "-+*/=<>()[]";
    QCOMPARE(letters.size(), std::size_t(73));
    const auto described = [](const std::string &description) {
        return monitorDevice(samsungEdid(), description);
    };
    MonitorDevice unreadable = described("Hidden");
    // The text is set but can't be read, so "Hidden" must not turn up in the record.
    unreadable.hasDescription = false;

    QTest::newRow("short") << described("Generic PnP Monitor") << QByteArray("Generic PnP Monitor");
    QTest::newRow("empty") << described("") << QByteArray();
    QTest::newRow("62 characters, kept whole")
        << described(letters.substr(0, 62)) << QByteArray(letters.c_str(), 62);
    // The field has 64 bytes: 63 characters and the final null are the most that fit.
    QTest::newRow("63 characters, kept whole")
        << described(letters.substr(0, 63)) << QByteArray(letters.c_str(), 63);
    QTest::newRow("70 characters, 63 kept")
        << described(letters.substr(0, 70)) << QByteArray(letters.c_str(), 63);
    // With its null the text takes 1024 bytes, just what the read buffer holds; it is read whole
    // and then cut to 63 for the record.
    QTest::newRow("1023 characters fill the buffer")
        << described(std::string(1023, 'd')) << QByteArray(63, 'd');
    // One character more needs 1025 bytes. The read fails, and the description stays empty instead
    // of holding a part of the text.
    QTest::newRow("1024 characters don't fit") << described(std::string(1024, 'd')) << QByteArray();
    QTest::newRow("unreadable") << unreadable << QByteArray();
}

void TestEdidCollection::description()
{
    QFETCH(MonitorDevice, device);
    QFETCH(QByteArray, expected);

    setDeviceModel({true, {device}, {}});
    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));
    const MonitorRecord &record = database.lookup("SAM04EA");
    // The record is stored even when the description is empty or can't be read; the EDID alone
    // decides that.
    QVERIFY(record.valid);
    QCOMPARE(QByteArray(record.windowsDescription), expected);
    // The field's last byte stays null also when the text was cut.
    QCOMPARE(record.windowsDescription[63], '\0');
}

void TestEdidCollection::brokenMonitorChangesNoEarlierRecord()
{
    QByteArray broken = samsungEdid();
    broken[127] = static_cast<char>(broken[127] + 1);
    // This device has a sound EDID, but its registry key doesn't open, so the EDID is out of
    // reach.
    MonitorDevice unopened = monitorDevice(samsungEdid(), "Unopened");
    unopened.keyOpens = false;
    // The three share one model, and a later record of a model replaces an earlier one. The order
    // matters: the two bad devices come after the good one, where storing an empty or partial
    // record would overwrite it.
    setDeviceModel(
        {true,
         {monitorDevice(samsungEdid(), "First"), monitorDevice(broken, "Broken"), unopened},
         {}});

    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));
    QCOMPARE(database.size(), std::size_t(1));
    QVERIFY(sameRecord(database.lookup("SAM04EA"), decoded(samsungEdid(), "First")));
}

void TestEdidCollection::twoMonitorsOfOneModelLaterWins()
{
    // Bytes 8 and 9 hold the maker, 0x4C2D, five bits a letter: 19, 1, 13 for S, A, M. Bytes 10
    // and 11 hold the product with the low byte first, 0x04EA. That makes the ID SAM04EA again,
    // and serial number 2 from byte 12 tells this monitor from the other.
    QByteArray right = EdidBlock()
                           .set({{8, 0x4C}, {9, 0x2D}, {10, 0xEA}, {11, 0x04}, {12, 0x02}})
                           .descriptor(0, 0xFC, "SyncMaster\n")
                           .bytes();
    setDeviceModel(
        {true, {monitorDevice(samsungEdid(), "Left"), monitorDevice(right, "Right")}, {}});

    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));
    QCOMPARE(database.size(), std::size_t(1));
    QVERIFY(sameRecord(database.lookup("SAM04EA"), decoded(right, "Right")));
    QCOMPARE(database.lookup("SAM04EA").serialNumber, 2u);
}

void TestEdidCollection::collectingTwiceReplacesAndKeeps()
{
    const QByteArray dell = edidBlock(0x10AC, 0xA0C4, "DELL U2410");
    setDeviceModel({true, {monitorDevice(samsungEdid(), "Before"), monitorDevice(dell)}, {}});
    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));
    QCOMPARE(database.size(), std::size_t(2));

    // The Dell is gone from the devices now. The second collection replaces the records it meets
    // and doesn't clear the rest, so the count stays at two.
    setDeviceModel({true, {monitorDevice(samsungEdid(), "After")}, {}});
    QVERIFY(collectMonitorRecords(database));
    QCOMPARE(database.size(), std::size_t(2));
    QCOMPARE(QByteArray(database.lookup("SAM04EA").windowsDescription), QByteArray("After"));
    // Here the description is the one that monitorDevice gives when called without a text.
    QVERIFY(sameRecord(database.lookup("DELA0C4"), decoded(dell, "Generic PnP Monitor")));
}

void TestEdidCollection::releasesEveryKeyAndTheSet()
{
    MonitorDevice unopened = monitorDevice(samsungEdid());
    unopened.keyOpens = false;
    MonitorDevice failing = monitorDevice(samsungEdid());
    failing.enumError = ERROR_ACCESS_DENIED;
    MonitorDevice noEdid;
    noEdid.values = {value("Other")};
    // Four devices for four ways through the walk: a full read, a key that doesn't open, an
    // enumeration that fails, and values without an EDID.
    setDeviceModel({true, {monitorDevice(samsungEdid()), unopened, failing, noEdid}, {}});

    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));
    QCOMPARE(callCounts().getClassDevs, 1);
    QCOMPARE(callCounts().destroyDeviceInfoList, 1);
    // The sound device, the failing one and the one without an EDID have their keys opened;
    // `unopened` adds none. Each of the three must be closed whichever way its walk ended, hence
    // the equal count below.
    QCOMPARE(callCounts().openDevRegKey, 3);
    QCOMPARE(callCounts().regCloseKey, 3);
}

// The same walk, each device an entry of its own with its driver key and the EDID bytes as
// read: two monitors of one model stay apart. A device whose driver key can't be read (the key
// itself longer than any driver key, for one) has none; a device whose EDID fails keeps its key,
// with the empty record.
void TestEdidCollection::devicesKeepTheirDriverKeys()
{
    const QByteArray right =
        EdidBlock().set({{8, 0x4C}, {9, 0x2D}, {10, 0xEA}, {11, 0x04}, {12, 0x02}}).bytes();
    // The base block is followed by 128 bytes of filler. They don't keep the block from decoding,
    // and the entry must hold them unchanged.
    const QByteArray dell = edidBlock(0x10AC, 0xA0C4, "DELL U2410") + QByteArray(128, '\x7f');
    QByteArray broken = samsungEdid();
    broken[127] = char(broken[127] + 1);
    std::vector<MonitorDevice> devices = {monitorDevice(samsungEdid(), "Left"),
                                          monitorDevice(right, "Right"), monitorDevice(dell),
                                          monitorDevice(broken)};
    devices[0].driver = driverKey(0);
    devices[1].driver = driverKey(1);
    // The key that is too long stands on a sound device, so the loss of the driver key can be seen
    // apart from the EDID, which is still read.
    devices[2].driver = std::string(300, 'k');
    devices[3].driver = driverKey(3);
    setDeviceModel({true, devices, {}});

    std::vector<MonitorEntry> entries;
    QVERIFY(collectMonitorEntries(entries));
    // One entry per device, in the order of the list, with the broken one included; the database
    // below ends up with two records from the same four.
    QCOMPARE(entries.size(), std::size_t(4));
    QCOMPARE(entries[0].driverKey, driverKey(0));
    QCOMPARE(entries[0].pnpId, std::string("SAM04EA"));
    QVERIFY(sameRecord(entries[0].record, decoded(samsungEdid(), "Left")));
    QCOMPARE(entries[0].edid, bytesOf(samsungEdid()));
    QCOMPARE(entries[1].driverKey, driverKey(1));
    // "Left" and "Right" have the same PnP ID, but here neither replaces the other.
    QVERIFY(sameRecord(entries[1].record, decoded(right, "Right")));
    QCOMPARE(entries[2].driverKey, std::string());
    QCOMPARE(entries[2].pnpId, std::string("DELA0C4"));
    // The full 256 bytes come back, not just the block that was decoded.
    QCOMPARE(entries[2].edid, bytesOf(dell));
    QCOMPARE(entries[3].driverKey, driverKey(3));
    QCOMPARE(entries[3].pnpId, std::string());
    QVERIFY(sameRecord(entries[3].record, MonitorRecord{}));
    // The bytes of a block that doesn't decode are not kept, so a reader of entries won't find an
    // edid beside an empty record.
    QVERIFY(entries[3].edid.empty());

    // The 1.0 collection over the same devices keeps what it always stored.
    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));
    QCOMPARE(database.size(), std::size_t(2));
    // Keyed by PnP ID, the database keeps one Samsung, the later one, while the entries kept both.
    QVERIFY(sameRecord(database.lookup("SAM04EA"), decoded(right, "Right")));
}

QTEST_GUILESS_MAIN(TestEdidCollection)
#include "tst_edidcollection.moc"
