// SPDX-License-Identifier: MIT
#include "testdevicemodel.h"

#include "displaydevices.h"

#include <QtTest>

#include <cstring>

using namespace tessellon;
using namespace testmodel;

// Checks how display devices become fixed-size records, and how the monitor shown on a named
// output is found among them. The first tests build raw device structures with `displayDevice` and
// convert them directly. The later ones install a `DeviceModel` and run the enumeration or the
// look-up, which read that shared model, so it must be set before the call and is reset after
// every test. Data rows carry whole models, which is why the type is declared to Qt's meta-type
// system here. Many expectations concern the last byte of a field or the last record of a buffer,
// so the lengths in the rows are exact.
Q_DECLARE_METATYPE(tessellon::standin::DeviceModel)

namespace {

// `text` into the field as raw bytes, cut to the field: a text as long as the field has no
// NUL, as a careless window system could leave it.
template <std::size_t N> void setRaw(CHAR (&field)[N], const QByteArray &text)
{
    // Zeroing first gives a shorter text its NUL and a clean tail; a text of N bytes or more
    // overwrites all of it and leaves no terminator. In a 32-byte field, 31 characters end in a
    // NUL and 32 do not.
    std::memset(field, 0, N);
    std::memcpy(field, text.constData(), std::min<std::size_t>(N, text.size()));
}

// Builds the structure as a window system would fill it in, with `cb` set to its size. Without an
// `id`, DeviceID is all zeros, which reads as an empty text.
DISPLAY_DEVICEA displayDevice(const QByteArray &name, const QByteArray &string, DWORD flags,
                              const QByteArray &id = {})
{
    DISPLAY_DEVICEA device = {};
    device.cb = sizeof device;
    setRaw(device.DeviceName, name);
    setRaw(device.DeviceString, string);
    device.StateFlags = flags;
    setRaw(device.DeviceID, id);
    return device;
}

// An active monitor carries the attached bit too, so the tests can tell code that asks for the
// active bit from code that is content with an attached monitor.
constexpr DWORD Active = DISPLAY_DEVICE_ACTIVE | DISPLAY_DEVICE_ATTACHED;
constexpr DWORD Attached = DISPLAY_DEVICE_ATTACHED;

} // namespace

class TestDisplayDevices : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and after each data row, so a model set by one
    // row can't answer the look-ups of the next. The call counts are not reset here; a test that
    // reads them clears them itself.
    void cleanup() { resetDeviceModel(); }

    void recordOfOutputAndMonitor();
    void recordOfOutputAlone();
    void recordFields_data();
    void recordFields();
    void idWithGarbageAfterItsEnd();
    void enumeratesOutputsThenTheirMonitors();
    void unwrittenDeviceIdIsEmpty();
    void capacity_data();
    void capacity();
    void lookup_data();
    void lookup();
    void everyOutputIsLookedAt();
    void enumerationEndsAtItsLimit();
};

// The monitor's device name repeats the output's name and a backslash before its own part: from
// `\\.\DISPLAY1\Monitor0` the record keeps `Monitor0`. The two sets of state flags are kept apart
// and unchanged.
void TestDisplayDevices::recordOfOutputAndMonitor()
{
    // This local, like `monitor` below it, hides the model builder of the same name that the
    // enumeration tests call.
    const DISPLAY_DEVICEA output = displayDevice("\\\\.\\DISPLAY1", "Radeon RX 580", 0x5);
    const DISPLAY_DEVICEA monitor =
        displayDevice("\\\\.\\DISPLAY1\\Monitor0", "Generic PnP Monitor", Active,
                      monitorDeviceId("SAM04EA", 1).c_str());
    const DisplayDeviceRecord record = makeDisplayDeviceRecord(output, &monitor);
    QCOMPARE(QByteArray(record.pnpId), QByteArray("SAM04EA"));
    QCOMPARE(QByteArray(record.displayName), QByteArray("\\\\.\\DISPLAY1"));
    QCOMPARE(QByteArray(record.monitorName), QByteArray("Monitor0"));
    QCOMPARE(QByteArray(record.displayString), QByteArray("Radeon RX 580"));
    QCOMPARE(QByteArray(record.monitorString), QByteArray("Generic PnP Monitor"));
    QCOMPARE(record.displayFlags, 0x5u);
    QCOMPARE(record.monitorFlags, Active);
}

// A null monitor is a valid argument and stands for an output with nothing connected: the monitor
// texts, the PnP ID and the driver key stay empty and the monitor flags are 0.
void TestDisplayDevices::recordOfOutputAlone()
{
    const DISPLAY_DEVICEA output = displayDevice("\\\\.\\DISPLAY2", "Radeon RX 580", 0x1);
    const DisplayDeviceRecord record = makeDisplayDeviceRecord(output, nullptr);
    DisplayDeviceRecord expected = {};
    std::strcpy(expected.displayName, "\\\\.\\DISPLAY2");
    std::strcpy(expected.displayString, "Radeon RX 580");
    expected.displayFlags = 0x1;
    // Comparing bytes rather than texts also demands that the tails behind the terminators are
    // zero. Stale bytes there would go unnoticed in a text comparison but break the byte
    // comparisons of whole records further down.
    QVERIFY(std::memcmp(&record, &expected, sizeof record) == 0);
}

// Texts that don't fit their fields, and device IDs of every length.
void TestDisplayDevices::recordFields_data()
{
    // The first five columns are what goes into the two devices, the last six what the record must
    // hold. Rows are streamed in this order.
    QTest::addColumn<QByteArray>("outputName");
    QTest::addColumn<QByteArray>("outputString");
    QTest::addColumn<QByteArray>("monitorName");
    QTest::addColumn<QByteArray>("monitorString");
    QTest::addColumn<QByteArray>("deviceId");
    QTest::addColumn<QByteArray>("displayName");
    QTest::addColumn<QByteArray>("displayString");
    QTest::addColumn<QByteArray>("monitorNameField");
    QTest::addColumn<QByteArray>("monitorStringField");
    QTest::addColumn<QByteArray>("pnpId");
    QTest::addColumn<QByteArray>("driverKey");

    const QByteArray out = "\\\\.\\DISPLAY1";
    const QByteArray mon = out + "\\Monitor0";
    const QByteArray id = monitorDeviceId("DELA0C4").c_str();
    // `monitorDeviceId` called without an index gives an ID that ends in the key of index 0, so
    // rows using `id` expect this key.
    const QByteArray key = driverKey(0).c_str();
    const QByteArray forty = "NVIDIA GeForce RTX 3080 Laptop GPU 16 GB";
    // Guards the row below against an edit of the literal: the cut to 31 characters means
    // something only while the text is longer than that.
    QCOMPARE(forty.size(), 40);

    QTest::newRow("40-character DeviceString cut to 31")
        << out << forty << mon << QByteArray("m") << id << out << forty.left(31)
        << QByteArray("Monitor0") << QByteArray("m") << QByteArray("DELA0C4") << key;
    // The PnP ID starts at offset 8, behind `MONITOR\`. Of 14 characters 6 remain, and with no
    // second backslash there is no driver key.
    QTest::newRow("DeviceID of 14 characters")
        << out << QByteArray() << mon << QByteArray() << QByteArray("MONITOR\\DELA0C") << out
        << QByteArray() << QByteArray("Monitor0") << QByteArray() << QByteArray("DELA0C")
        << QByteArray();
    QTest::newRow("DeviceID of 9 characters")
        << out << QByteArray() << mon << QByteArray() << QByteArray("MONITOR\\D") << out
        << QByteArray() << QByteArray("Monitor0") << QByteArray() << QByteArray("D")
        << QByteArray();
    // The ID ends exactly where the PnP ID would begin, so the result is empty.
    QTest::newRow("DeviceID of 8 characters")
        << out << QByteArray() << mon << QByteArray() << QByteArray("MONITOR\\") << out
        << QByteArray() << QByteArray("Monitor0") << QByteArray() << QByteArray() << QByteArray();
    // Shorter than the prefix: offset 8 lies beyond the end of the text, and the length has to be
    // known before anything is taken from there.
    QTest::newRow("DeviceID of 3 characters")
        << out << QByteArray() << mon << QByteArray() << QByteArray("MON") << out << QByteArray()
        << QByteArray("Monitor0") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("empty DeviceID")
        << out << QByteArray() << mon << QByteArray() << QByteArray() << out << QByteArray()
        << QByteArray("Monitor0") << QByteArray() << QByteArray() << QByteArray();
    // The whole of every field, without a NUL: each record text keeps its own last byte NUL.
    const QByteArray full32(32, 'N');
    // The output's name takes up its whole field, so no room is left for a monitor name behind it.
    // The PnP ID is seven `I`s although the ID doesn't begin with `MONITOR\`: it is taken by
    // position. Without a backslash the driver key stays empty.
    QTest::newRow("unterminated fields")
        << full32 << QByteArray(128, 'S') << QByteArray(32, 'M') << QByteArray(128, 'T')
        << QByteArray(128, 'I') << QByteArray(31, 'N') << QByteArray(31, 'S') << QByteArray()
        << QByteArray(127, 'T') << QByteArray(7, 'I') << QByteArray();
    // 31 characters and the backslash fill the 32 bytes of the monitor's DeviceName. Its own part
    // would start at index 32, one past the field, so the name must come out empty without a read
    // there.
    QTest::newRow("output name of 31 characters leaves no monitor name")
        << QByteArray(31, 'n') << QByteArray() << QByteArray(31, 'n') + '\\' << QByteArray() << id
        << QByteArray(31, 'n') << QByteArray() << QByteArray() << QByteArray()
        << QByteArray("DELA0C4") << key;
    // `A\` and 30 characters make 32 bytes with no NUL, so the copy has to stop at the end of the
    // source field. The 30 characters then fit the record with a terminator.
    QTest::newRow("monitor name filling its field")
        << QByteArray("A") << QByteArray() << QByteArray("A\\") + QByteArray(30, 'm')
        << QByteArray() << id << QByteArray("A") << QByteArray() << QByteArray(30, 'm')
        << QByteArray() << QByteArray("DELA0C4") << key;
    // The PnP part is longer than seven characters and is cut to `Default`, but the driver key
    // still starts behind the next backslash. A key taken from the fixed offset 16, which suits
    // seven-character IDs, would begin with `Monitor\` here.
    QTest::newRow("Wine's monitor without EDID")
        << out << QByteArray() << mon << QByteArray()
        << QByteArray("MONITOR\\Default_Monitor\\{4D36E96E-E325-11CE-BFC1-08002BE10318}\\0000")
        << out << QByteArray() << QByteArray("Monitor0") << QByteArray() << QByteArray("Default")
        << QByteArray("{4D36E96E-E325-11CE-BFC1-08002BE10318}\\0000");
    // 8 + 7 + 1 = 16 characters: the backslash that introduces the key is there, but nothing
    // follows it, which gives an empty key.
    QTest::newRow("DeviceID ending after the PnP ID's backslash")
        << out << QByteArray() << mon << QByteArray() << QByteArray("MONITOR\\DELA0C4\\") << out
        << QByteArray() << QByteArray("Monitor0") << QByteArray() << QByteArray("DELA0C4")
        << QByteArray();
    // 16 characters and 112 more fill the 128 bytes of DeviceID, so the key ends with the field
    // and not at a NUL. All 112 fit the record's field.
    QTest::newRow("driver key to the end of an unterminated DeviceID")
        << out << QByteArray() << mon << QByteArray()
        << QByteArray("MONITOR\\DELA0C4\\") + QByteArray(112, 'k') << out << QByteArray()
        << QByteArray("Monitor0") << QByteArray() << QByteArray("DELA0C4") << QByteArray(112, 'k');
}

void TestDisplayDevices::recordFields()
{
    QFETCH(QByteArray, outputName);
    QFETCH(QByteArray, outputString);
    QFETCH(QByteArray, monitorName);
    QFETCH(QByteArray, monitorString);
    QFETCH(QByteArray, deviceId);

    const DISPLAY_DEVICEA output = displayDevice(outputName, outputString, 0);
    const DISPLAY_DEVICEA monitor = displayDevice(monitorName, monitorString, Active, deviceId);
    const DisplayDeviceRecord record = makeDisplayDeviceRecord(output, &monitor);

    QTEST(QByteArray(record.displayName), "displayName");
    QTEST(QByteArray(record.displayString), "displayString");
    QTEST(QByteArray(record.monitorName), "monitorNameField");
    QTEST(QByteArray(record.monitorString), "monitorStringField");
    QTEST(QByteArray(record.pnpId), "pnpId");
    QTEST(QByteArray(record.driverKey), "driverKey");
    // A text comparison can run on into the next field if a terminator is missing. These checks
    // pin a NUL to the last byte of each field, which limits the texts to 31, 127 or 7 characters.
    QCOMPARE(record.displayName[31], '\0');
    QCOMPARE(record.displayString[31], '\0');
    QCOMPARE(record.monitorName[31], '\0');
    QCOMPARE(record.monitorString[127], '\0');
    QCOMPARE(record.pnpId[7], '\0');
    QCOMPARE(record.driverKey[127], '\0');
}

// Differs from the three-character row above in what lies behind the text: there zeros, here `X`.
// Code that went to offset 8 without regard to the end would return seven `X`s.
void TestDisplayDevices::idWithGarbageAfterItsEnd()
{
    const DISPLAY_DEVICEA output = displayDevice("\\\\.\\DISPLAY1", "", 0);
    DISPLAY_DEVICEA monitor = displayDevice("\\\\.\\DISPLAY1\\Monitor0", "", Active);
    std::memset(monitor.DeviceID, 'X', sizeof monitor.DeviceID);
    // Four bytes, so that the literal's NUL is copied too and ends the text at index 3.
    std::memcpy(monitor.DeviceID, "MON", 4);
    QCOMPARE(QByteArray(makeDisplayDeviceRecord(output, &monitor).pnpId), QByteArray());
}

// Outputs with two, no and one monitor give 2 + 1 + 1 records: an output is repeated for each of
// its monitors, and one without a monitor still gets a record of its own. Records follow the order
// of the model.
void TestDisplayDevices::enumeratesOutputsThenTheirMonitors()
{
    DeviceModel model;
    model.outputs = {output(displayName(1), {monitor(displayName(1), "SAM04EA", Active, 0),
                                             monitor(displayName(1), "DELA0C4", Attached, 1)}),
                     output(displayName(2), {}, 0),
                     output(displayName(3), {monitor(displayName(3), "ACR0001")})};
    setDeviceModel(model);

    DisplayDeviceRecord records[12] = {};
    QCOMPARE(enumerateDisplayDevices(records, 12), std::size_t(4));
    const char *names[] = {"\\\\.\\DISPLAY1", "\\\\.\\DISPLAY1", "\\\\.\\DISPLAY2",
                           "\\\\.\\DISPLAY3"};
    const char *monitors[] = {"Monitor0", "Monitor1", "", "Monitor0"};
    const char *ids[] = {"SAM04EA", "DELA0C4", "", "ACR0001"};
    const DWORD flags[] = {Active, Attached, 0, Active};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(QByteArray(records[i].displayName), QByteArray(names[i]));
        QCOMPARE(QByteArray(records[i].monitorName), QByteArray(monitors[i]));
        QCOMPARE(QByteArray(records[i].pnpId), QByteArray(ids[i]));
        QCOMPARE(records[i].monitorFlags, flags[i]);
    }
    QCOMPARE(QByteArray(records[2].monitorString), QByteArray());
    QCOMPARE(records[2].displayFlags, 0u);

    // The enumeration without a capacity lists the same records.
    const std::vector<DisplayDeviceRecord> all = enumerateDisplayDevices();
    QCOMPARE(all.size(), std::size_t(4));
    // Byte equality holds only if both forms of the enumeration clear the unused parts of their
    // records alike.
    QVERIFY(std::memcmp(all.data(), records, 4 * sizeof(DisplayDeviceRecord)) == 0);
}

// A driver that leaves the second monitor's DeviceID unwritten: that monitor has no PnP ID and
// no driver key, not the first one's.
void TestDisplayDevices::unwrittenDeviceIdIsEmpty()
{
    // The silent monitor comes second and is the active one, so an ID left over from the previous
    // call would show up both in its record and in the look-up.
    DisplayMonitor silent = monitor(displayName(1), "DELA0C4", Active, 1);
    silent.writesDeviceId = false;
    DeviceModel model;
    model.outputs = {
        output(displayName(1), {monitor(displayName(1), "SAM04EA", Attached, 0), silent})};
    setDeviceModel(model);

    const std::vector<DisplayDeviceRecord> records = enumerateDisplayDevices();
    QCOMPARE(records.size(), std::size_t(2));
    QCOMPARE(QByteArray(records[0].pnpId), QByteArray("SAM04EA"));
    QCOMPARE(QByteArray(records[1].monitorName), QByteArray("Monitor1"));
    QCOMPARE(QByteArray(records[1].pnpId), QByteArray());
    QCOMPARE(QByteArray(records[1].driverKey), QByteArray());
    // The active monitor has no PnP ID, so the answer is empty; the look-up must not fall back on
    // the ID of the monitor that is merely attached.
    QCOMPARE(findMonitorPnpId(displayName(1).c_str()), std::string());
}

// Each of the first twelve outputs yields one record, so the thirteenth is the first that doesn't
// fit into 12. The rows vary what that record is, because an output alone and a monitor are
// separate cases that both have to respect the capacity.
void TestDisplayDevices::capacity_data()
{
    QTest::addColumn<DeviceModel>("model");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("written");

    // Twelve outputs with a monitor each, then `last`.
    const auto twelveAnd = [](const DisplayOutput &last) {
        DeviceModel model;
        for (int i = 1; i <= 12; ++i)
            model.outputs.push_back(output(displayName(i), {monitor(displayName(i), "SAM04EA")}));
        model.outputs.push_back(last);
        return model;
    };
    const DeviceModel thirteenthMonitor =
        twelveAnd(output(displayName(13), {monitor(displayName(13), "DELA0C4")}));
    const DeviceModel thirteenthOutputAlone = twelveAnd(output(displayName(13)));
    DeviceModel twoMonitorsAcross = twelveAnd(output(displayName(13)));
    // Index 11 is DISPLAY12. Its second monitor becomes the thirteenth record and DISPLAY13 moves
    // to fourteenth place, so the limit falls in the middle of an output's monitors.
    twoMonitorsAcross.outputs[11].monitors.push_back(
        monitor(displayName(12), "DELA0C4", Active, 1));

    QTest::newRow("13th a monitor") << thirteenthMonitor << 12 << 12;
    QTest::newRow("13th an output alone") << thirteenthOutputAlone << 12 << 12;
    QTest::newRow("13th the second monitor of an output") << twoMonitorsAcross << 12 << 12;
    QTest::newRow("capacity 0") << thirteenthMonitor << 0 << 0;
    QTest::newRow("capacity 0 and an output alone")
        << DeviceModel{true, {}, {output(displayName(1))}} << 0 << 0;
    // 13 records in a room of 20: the count returned is the number written, not the capacity.
    QTest::newRow("room to spare") << thirteenthMonitor << 20 << 13;
    QTest::newRow("no outputs") << DeviceModel{} << 12 << 0;
}

void TestDisplayDevices::capacity()
{
    QFETCH(DeviceModel, model);
    QFETCH(int, capacity);
    QFETCH(int, written);
    setDeviceModel(model);

    // One record past the capacity, filled with a pattern that must survive.
    std::vector<DisplayDeviceRecord> records(capacity + 1);
    std::memset(records.data(), 0xA5, records.size() * sizeof(DisplayDeviceRecord));
    DisplayDeviceRecord pattern;
    std::memset(&pattern, 0xA5, sizeof pattern);

    QCOMPARE(enumerateDisplayDevices(records.data(), capacity), std::size_t(written));
    // Starts at the first record not written and includes the guard at index `capacity`. With 13
    // of 20 written it checks records 13 to 20, with 12 of 12 just record 12.
    for (int i = written; i <= capacity; ++i)
        QVERIFY(std::memcmp(&records[i], &pattern, sizeof pattern) == 0);
    if (written > 0)
        QCOMPARE(QByteArray(records[0].displayName), QByteArray(displayName(1).c_str()));
}

// The outputs these names refer to are set up in `lookup`; a row with an empty PnP ID expects that
// no active monitor is found. Names must match as a whole and in letter case, so a prefix, an
// added digit or a trailing blank finds nothing.
void TestDisplayDevices::lookup_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("pnpId");
    QTest::addColumn<QByteArray>("driverKey"); // of the monitor found: its index on the output

    QTest::newRow("active monitor") << QByteArray("\\\\.\\DISPLAY4") << QByteArray("SAM04EA")
                                    << QByteArray(driverKey(0).c_str());
    QTest::newRow("attached, not active")
        << QByteArray("\\\\.\\DISPLAY1") << QByteArray() << QByteArray();
    QTest::newRow("no monitor") << QByteArray("\\\\.\\DISPLAY2") << QByteArray() << QByteArray();
    // The monitor at index 0 is only attached and is passed over. Those at 1 and 2 are both
    // active, and the first of them wins, hence `ACR0001` and the key of index 1.
    QTest::newRow("second monitor active") << QByteArray("\\\\.\\DISPLAY3") << QByteArray("ACR0001")
                                           << QByteArray(driverKey(1).c_str());
    QTest::newRow("missing output")
        << QByteArray("\\\\.\\DISPLAY5") << QByteArray() << QByteArray();
    QTest::newRow("DISPLAY10") << QByteArray("\\\\.\\DISPLAY10") << QByteArray("DELA0C4")
                               << QByteArray(driverKey(0).c_str());
    QTest::newRow("prefix of DISPLAY10 and DISPLAY1x")
        << QByteArray("\\\\.\\DISPLAY") << QByteArray() << QByteArray();
    QTest::newRow("longer than DISPLAY10")
        << QByteArray("\\\\.\\DISPLAY100") << QByteArray() << QByteArray();
    QTest::newRow("DISPLAY4 with a trailing blank")
        << QByteArray("\\\\.\\DISPLAY4 ") << QByteArray() << QByteArray();
    QTest::newRow("letter case") << QByteArray("\\\\.\\display4") << QByteArray() << QByteArray();
    QTest::newRow("empty name") << QByteArray() << QByteArray() << QByteArray();
}

void TestDisplayDevices::lookup()
{
    QFETCH(QByteArray, name);

    DeviceModel model;
    // DISPLAY10 is listed before DISPLAY4, so the position in the list can't be mistaken for the
    // number in the name.
    model.outputs = {
        output(displayName(1), {monitor(displayName(1), "SAM05EA", Attached)}),
        output(displayName(2)),
        output(displayName(3), {monitor(displayName(3), "BNQ7F41", Attached, 0),
                                monitor(displayName(3), "ACR0001", Active, 1),
                                monitor(displayName(3), "ACR0002", Active, 2)}),
        output(displayName(10), {monitor(displayName(10), "DELA0C4")}),
        output(displayName(4), {monitor(displayName(4), "SAM04EA")}),
        // An output without a name must not answer the empty name.
        output("", {monitor("", "GSM5B7F")}),
    };
    setDeviceModel(model);

    QTEST(QByteArray::fromStdString(findMonitorPnpId(name.constData())), "pnpId");
    // The monitor device that the snapshot's look-up joins: the same record's driver key.
    QByteArray pnpId;
    QByteArray key;
    // Repeats the look-up by hand over the records, stopping at the first match as
    // `findMonitorPnpId` is expected to. Both ways are compared with the same column, so they must
    // agree. Without a match the two texts stay empty, as the negative rows expect.
    for (const DisplayDeviceRecord &record : enumerateDisplayDevices()) {
        if (showsActiveMonitor(record, name.constData())) {
            pnpId = record.pnpId;
            key = record.driverKey;
            break;
        }
    }
    QTEST(pnpId, "pnpId");
    QTEST(key, "driverKey");
}

// Two GPUs and a dock give a desktop more outputs than a fixed list would hold: every one is
// listed and looked at, the last one too.
void TestDisplayDevices::everyOutputIsLookedAt()
{
    DeviceModel model;
    // Outputs 1 to 39 give one record each, whether they have a monitor or, at multiples of 3,
    // none. The two monitors of output 40 bring the total to 41.
    for (int i = 1; i < 40; ++i) {
        if (i % 3 == 0)
            model.outputs.push_back(output(displayName(i)));
        else
            model.outputs.push_back(output(displayName(i), {monitor(displayName(i), "SAM05EA")}));
    }
    model.outputs.push_back(
        output(displayName(40), {monitor(displayName(40), "DELA0C4", Attached, 0),
                                 monitor(displayName(40), "SAM04EA", Active, 1)}));
    setDeviceModel(model);

    const std::vector<DisplayDeviceRecord> records = enumerateDisplayDevices();
    QCOMPARE(records.size(), std::size_t(41));
    QCOMPARE(QByteArray(records.back().displayName), QByteArray(displayName(40).c_str()));
    QCOMPARE(QByteArray(records.back().pnpId), QByteArray("SAM04EA"));
    // The first monitor of output 40 is only attached, so the right answer is in the very last
    // record. Output 13 has an active monitor, 39 is a multiple of 3 and has none, and 41 doesn't
    // exist.
    QCOMPARE(findMonitorPnpId(displayName(40).c_str()), std::string("SAM04EA"));
    QCOMPARE(findMonitorPnpId(displayName(13).c_str()), std::string("SAM05EA"));
    QCOMPARE(findMonitorPnpId(displayName(39).c_str()), std::string());
    QCOMPARE(findMonitorPnpId(displayName(41).c_str()), std::string());
}

// A window system that lists far more devices than any machine has can't hold the
// enumeration, nor grow its list without bound.
void TestDisplayDevices::enumerationEndsAtItsLimit()
{
    std::vector<DisplayMonitor> monitors;
    // `<=` makes one monitor more than the limit allows. The last one, at index
    // `DisplayDeviceLimit`, is then the only active one, so a look-up that finds it has gone past
    // the limit.
    for (std::size_t i = 0; i <= DisplayDeviceLimit; ++i)
        monitors.push_back(monitor(displayName(1), "SAM05EA", Attached, int(i)));
    monitors.back().stateFlags = Active;
    DeviceModel model;
    model.outputs = {output(displayName(1), monitors)};
    setDeviceModel(model);

    QCOMPARE(enumerateDisplayDevices().size(), DisplayDeviceLimit);
    // The enumeration above has already made calls; clearing the counts leaves those of the
    // look-up alone.
    callCounts() = {};
    QCOMPARE(findMonitorPnpId(displayName(1).c_str()), std::string());
    // The output, and its monitors up to the limit and one more.
    QVERIFY(callCounts().enumDisplayDevices <= int(DisplayDeviceLimit) + 2);
}

QTEST_GUILESS_MAIN(TestDisplayDevices)
#include "tst_displaydevices.moc"
