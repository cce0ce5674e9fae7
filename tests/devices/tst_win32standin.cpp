// SPDX-License-Identifier: MIT
// The Win32 contracts that the stand-in keeps: capacities in, sizes out, and the failures
// where Windows fails.

#include "testdevicemodel.h"

#include <QtTest>

#include <cstddef>
#include <cstring>
#include <string>

using namespace testmodel;

// Drives the Win32 device, registry and display calls against small device models that the tests
// build themselves, and checks results, sizes and error codes. A test installs its model with
// setDeviceModel(), then follows the path that a caller takes: a device set, a device record from
// it, and a key or property of that device, or else outputs, their monitors and their modes. The
// model and the call counts are shared by the whole program, so they are reset around every test.
// Structure sizes and buffer capacities have to be filled in before a call, since the calls judge
// the caller's memory by them.
Q_DECLARE_METATYPE(std::wstring)

namespace {

// Opens the set of present monitors through the same call a real caller would use. Failure gives
// INVALID_HANDLE_VALUE, not null, and the caller has to destroy a set that did open.
HDEVINFO monitorSet()
{
    return SetupDiGetClassDevsExA(&GUID_DEVCLASS_MONITOR, nullptr, nullptr, DIGCF_PRESENT, nullptr,
                                  nullptr, nullptr);
}

// SetupDiEnumDeviceInfo refuses a record whose cbSize isn't the structure's size, so each record
// starts here, zeroed and with its size set.
SP_DEVINFO_DATA deviceInfo()
{
    SP_DEVINFO_DATA data = {};
    data.cbSize = sizeof data;
    return data;
}

// Asks for the device's own hardware key (DIREG_DEV), not its driver's key. The data has to come
// from a successful enumeration of this set, and the caller closes the key.
HKEY openKey(HDEVINFO set, SP_DEVINFO_DATA &data)
{
    return SetupDiOpenDevRegKey(set, &data, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
}

// SetupDiOpenDevRegKey reports failure with INVALID_HANDLE_VALUE, unlike calls that return a null
// key, so results are compared with this.
const HKEY InvalidKey = reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);

// Counts by asking for index 0, 1, 2 and so on until a call fails. With two devices, indexes 0 and
// 1 succeed, 2 fails, and the count is 2. The reason for the failure isn't looked at, so a bad set
// also counts as 0.
int deviceCount(HDEVINFO set)
{
    SP_DEVINFO_DATA data = deviceInfo();
    int count = 0;
    while (SetupDiEnumDeviceInfo(set, count, &data))
        ++count;
    return count;
}

} // namespace

// Qt Test finds the private slots by name and runs them as tests. A slot ending in _data fills the
// table for the slot of the same name without the ending, which then runs once per row.
class TestWin32Standin : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so the exact counts compared below cover one run
    // alone.
    void init() { callCounts() = {}; }
    // Runs even after a failed check has left the test early, so one test's model can't reach the
    // next.
    void cleanup() { resetDeviceModel(); }

    void deviceSetLifetime();
    void deviceSetIsASnapshot();
    void deviceSetFailures();
    void deviceListEnd_data();
    void deviceListEnd();
    void registryValues();
    void registryValueErrors();
    void keyOutlivesItsSet();
    void description();
    void driverKey();
    void outputsAndMonitors();
    void structureSizeIsHonoured();
    void outputEnumerationTakesTheModelAfresh();
    void currentMode_data();
    void currentMode();
    void currentModeStructureSize();
};

void TestWin32Standin::deviceSetLifetime()
{
    // Two equal devices stay two entries: the set is addressed by index, and nothing merges
    // monitors with the same EDID.
    setDeviceModel({true, {monitorDevice(samsungEdid()), monitorDevice(samsungEdid())}, {}});
    const HDEVINFO set = monitorSet();
    QVERIFY(set != INVALID_HANDLE_VALUE);
    QCOMPARE(callCounts().getClassDevs, 1);

    SP_DEVINFO_DATA data = deviceInfo();
    QVERIFY(SetupDiEnumDeviceInfo(set, 1, &data));
    QVERIFY(!SetupDiEnumDeviceInfo(set, 2, &data));
    // Index 0 was valid a moment ago, so only the wrong cbSize can make this call fail.
    data.cbSize = 0;
    QVERIFY(!SetupDiEnumDeviceInfo(set, 0, &data));

    QVERIFY(SetupDiDestroyDeviceInfoList(set));
    // Releasing the set a second time fails. The count of 1 at the end shows that only the
    // successful release is counted.
    QVERIFY(!SetupDiDestroyDeviceInfoList(set));
    // The record gets its proper size back, so the failure that follows is due to the released set
    // and not to cbSize.
    data = deviceInfo();
    QVERIFY(!SetupDiEnumDeviceInfo(set, 0, &data));
    QCOMPARE(callCounts().destroyDeviceInfoList, 1);
}

void TestWin32Standin::deviceSetIsASnapshot()
{
    setDeviceModel({true, {monitorDevice(samsungEdid())}, {}});
    const HDEVINFO first = monitorSet();
    // The model changes while the first set is still open. That set goes on listing one device and
    // only the new one lists two, so a set holds what the model had when it was opened.
    setDeviceModel({true, {monitorDevice(samsungEdid()), monitorDevice(samsungEdid())}, {}});
    const HDEVINFO second = monitorSet();
    QCOMPARE(deviceCount(first), 1);
    QCOMPARE(deviceCount(second), 2);
    SetupDiDestroyDeviceInfoList(first);
    SetupDiDestroyDeviceInfoList(second);
}

void TestWin32Standin::deviceSetFailures()
{
    // The first field decides whether a device set can be opened at all. With false, the call
    // fails even though the model has a monitor.
    setDeviceModel({false, {monitorDevice(samsungEdid())}, {}});
    QCOMPARE(monitorSet(), INVALID_HANDLE_VALUE);

    setDeviceModel({true, {monitorDevice(samsungEdid())}, {}});
    // A class other than monitors. Asking for it is no error: the set opens and is empty, which
    // callers have to tell apart from INVALID_HANDLE_VALUE.
    const GUID otherClass = {
        0x4d36e968, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};
    const HDEVINFO other = SetupDiGetClassDevsExA(&otherClass, nullptr, nullptr, DIGCF_PRESENT,
                                                  nullptr, nullptr, nullptr);
    QVERIFY(other != INVALID_HANDLE_VALUE);
    QCOMPARE(deviceCount(other), 0);
    SetupDiDestroyDeviceInfoList(other);

    // The last but one argument names another computer, and a name there makes the call fail.
    // monitorSet() passes null for the local one.
    QCOMPARE(SetupDiGetClassDevsExA(&GUID_DEVCLASS_MONITOR, nullptr, nullptr, DIGCF_PRESENT,
                                    nullptr, "\\\\elsewhere", nullptr),
             INVALID_HANDLE_VALUE);
    QVERIFY(!SetupDiDestroyDeviceInfoList(INVALID_HANDLE_VALUE));

    // A device may be listed and still refuse its registry key, so a caller has to check the key
    // separately from the enumeration.
    MonitorDevice closed = monitorDevice(samsungEdid());
    closed.keyOpens = false;
    setDeviceModel({true, {closed}, {}});
    const HDEVINFO set = monitorSet();
    SP_DEVINFO_DATA data = deviceInfo();
    QVERIFY(SetupDiEnumDeviceInfo(set, 0, &data));
    QCOMPARE(openKey(set, data), InvalidKey);
    SetupDiDestroyDeviceInfoList(set);
}

// What GetLastError() says after SetupDiEnumDeviceInfo fails: the end of the list, or the
// error of a list that broke midway, as a model may ask for.
void TestWin32Standin::deviceListEnd_data()
{
    // The values of each row below follow the order of these columns. The DWORD casts matter
    // because Qt Test checks that a value's type is exactly that of its column.
    QTest::addColumn<DWORD>("listEnd");
    QTest::addColumn<bool>("staleHandle");
    QTest::addColumn<DWORD>("cbSize");
    QTest::addColumn<DWORD>("error");

    const DWORD size = sizeof(SP_DEVINFO_DATA);
    QTest::newRow("past the last device")
        << DWORD(ERROR_NO_MORE_ITEMS) << false << size << DWORD(ERROR_NO_MORE_ITEMS);
    QTest::newRow("a list that broke midway")
        << DWORD(ERROR_NOT_ENOUGH_MEMORY) << false << size << DWORD(ERROR_NOT_ENOUGH_MEMORY);
    // The set's own end would give ERROR_NO_MORE_ITEMS here as well, so this row shows that a
    // stale handle is reported ahead of the end of the list.
    QTest::newRow("a released set")
        << DWORD(ERROR_NO_MORE_ITEMS) << true << size << DWORD(ERROR_INVALID_HANDLE);
    // The size is checked before the index: index 2 is past the end, yet the error is about the
    // record.
    QTest::newRow("a record of another size")
        << DWORD(ERROR_NO_MORE_ITEMS) << false << DWORD(size - 4)
        << DWORD(ERROR_INVALID_USER_BUFFER);
}

void TestWin32Standin::deviceListEnd()
{
    QFETCH(DWORD, listEnd);
    QFETCH(bool, staleHandle);
    QFETCH(DWORD, cbSize);
    QFETCH(DWORD, error);

    DeviceModel model{true, {monitorDevice(samsungEdid()), monitorDevice(samsungEdid())}, {}};
    // Sets the error that the enumeration leaves once the devices run out, whether a normal end or
    // a failure midway.
    model.deviceListEnd = listEnd;
    setDeviceModel(model);
    const HDEVINFO set = monitorSet();
    SP_DEVINFO_DATA data = deviceInfo();
    // The devices before the end are there whatever ends the list.
    QVERIFY(SetupDiEnumDeviceInfo(set, 1, &data));
    if (staleHandle)
        SetupDiDestroyDeviceInfoList(set);
    data.cbSize = cbSize;
    // Clears the error of earlier calls, so the value compared below can only come from the
    // failing enumeration.
    SetLastError(ERROR_SUCCESS);
    // The model has two devices, so index 2 is the first one past them.
    QVERIFY(!SetupDiEnumDeviceInfo(set, 2, &data));
    QCOMPARE(GetLastError(), error);
    if (!staleHandle)
        SetupDiDestroyDeviceInfoList(set);
}

void TestWin32Standin::registryValues()
{
    MonitorDevice device;
    // One value with 128 bytes of data and one with none, to cover both a full copy and an empty
    // result.
    device.values = {value("EDID", samsungEdid()), value("Empty")};
    setDeviceModel({true, {device}, {}});
    const HDEVINFO set = monitorSet();
    SP_DEVINFO_DATA data = deviceInfo();
    QVERIFY(SetupDiEnumDeviceInfo(set, 0, &data));
    const HKEY key = openKey(set, data);
    QVERIFY(key && key != InvalidKey);

    char name[16];
    BYTE bytes[256];
    // Both lengths go in as capacities and come back as actual lengths. The name's returned length
    // leaves out the NUL: 16 goes in and 4 comes back for "EDID". They therefore have to be set
    // again before each call that needs the full buffer.
    DWORD nameLength = sizeof name;
    DWORD size = sizeof bytes;
    DWORD type = 0;
    QCOMPARE(RegEnumValueA(key, 0, name, &nameLength, nullptr, &type, bytes, &size), ERROR_SUCCESS);
    QCOMPARE(QByteArray(name), QByteArray("EDID"));
    QCOMPARE(nameLength, 4u);
    QCOMPARE(size, 128u);
    QCOMPARE(type, REG_BINARY);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(bytes), 128), samsungEdid());

    // The name's capacity counts its NUL.
    std::memset(name, 'x', sizeof name);
    // "EDID" needs 5 bytes with its NUL, so 4 is one too few. The call fails and the x-filled
    // buffer stays as it was, with no cut name in it.
    nameLength = 4;
    size = sizeof bytes;
    QCOMPARE(RegEnumValueA(key, 0, name, &nameLength, nullptr, nullptr, bytes, &size),
             ERROR_MORE_DATA);
    QCOMPARE(nameLength, 4u);
    QCOMPARE(name[0], 'x');

    // Data that doesn't fit: its full size, nothing copied.
    std::memset(bytes, 0xEE, sizeof bytes);
    nameLength = sizeof name;
    // One byte short of the 128 that the value holds. The returned size tells the caller how large
    // a buffer to bring for a second try.
    size = 127;
    QCOMPARE(RegEnumValueA(key, 0, name, &nameLength, nullptr, nullptr, bytes, &size),
             ERROR_MORE_DATA);
    QCOMPARE(size, 128u);
    QCOMPARE(bytes[0], BYTE(0xEE));

    // No data buffer: the size alone.
    size = 0;
    nameLength = sizeof name;
    // Without a buffer, a capacity of 0 is a question about the size and succeeds. With a buffer,
    // too small a capacity gives ERROR_MORE_DATA.
    QCOMPARE(RegEnumValueA(key, 0, name, &nameLength, nullptr, nullptr, nullptr, &size),
             ERROR_SUCCESS);
    QCOMPARE(size, 128u);

    nameLength = sizeof name;
    size = sizeof bytes;
    // A value without data is still a value: the call succeeds, the size is 0, and the enumeration
    // goes on to the next index.
    QCOMPARE(RegEnumValueA(key, 1, name, &nameLength, nullptr, nullptr, bytes, &size),
             ERROR_SUCCESS);
    QCOMPARE(QByteArray(name), QByteArray("Empty"));
    QCOMPARE(size, 0u);
    nameLength = sizeof name;
    QCOMPARE(RegEnumValueA(key, 2, name, &nameLength, nullptr, nullptr, bytes, &size),
             ERROR_NO_MORE_ITEMS);

    QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);
    // A closed key is known to be closed: both a second close and a read report
    // ERROR_INVALID_HANDLE.
    QCOMPARE(RegCloseKey(key), ERROR_INVALID_HANDLE);
    nameLength = sizeof name;
    QCOMPARE(RegEnumValueA(key, 0, name, &nameLength, nullptr, nullptr, bytes, &size),
             ERROR_INVALID_HANDLE);
    SetupDiDestroyDeviceInfoList(set);
}

void TestWin32Standin::registryValueErrors()
{
    MonitorDevice device;
    // The error belongs to the first value alone. Index 0 is denied and index 1 still reads, so a
    // caller may step over a value that it can't read.
    device.values = {value("Denied", "x", ERROR_ACCESS_DENIED), value("EDID", samsungEdid())};
    MonitorDevice broken = device;
    // Here the error belongs to the whole key, and each index asked for below gives it.
    broken.enumError = ERROR_FILE_NOT_FOUND;
    setDeviceModel({true, {device, broken}, {}});
    const HDEVINFO set = monitorSet();
    SP_DEVINFO_DATA data = deviceInfo();
    char name[16];
    DWORD nameLength = sizeof name;
    DWORD reserved = 0;

    QVERIFY(SetupDiEnumDeviceInfo(set, 0, &data));
    HKEY key = openKey(set, data);
    QCOMPARE(RegEnumValueA(key, 0, name, &nameLength, nullptr, nullptr, nullptr, nullptr),
             ERROR_ACCESS_DENIED);
    QCOMPARE(RegEnumValueA(key, 1, name, &nameLength, nullptr, nullptr, nullptr, nullptr),
             ERROR_SUCCESS);
    // The reserved argument has to be null. The name's length is 4 after the last success, too
    // small for "EDID" and its NUL, yet the error is about the parameter, so that is checked
    // first.
    QCOMPARE(RegEnumValueA(key, 1, name, &nameLength, &reserved, nullptr, nullptr, nullptr),
             ERROR_INVALID_PARAMETER);
    RegCloseKey(key);

    QVERIFY(SetupDiEnumDeviceInfo(set, 1, &data));
    key = openKey(set, data);
    // Indexes 0 and 1 have values, 2 and 3 don't, and the error is the same for all four.
    // ERROR_NO_MORE_ITEMS doesn't come, so a loop that waits for that code alone wouldn't end on
    // such a key.
    for (DWORD index = 0; index < 4; ++index) {
        nameLength = sizeof name;
        QCOMPARE(RegEnumValueA(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr),
                 ERROR_FILE_NOT_FOUND);
    }
    RegCloseKey(key);
    SetupDiDestroyDeviceInfoList(set);
    // Two keys were opened and two closed. Equal counts are how a leaked key would show.
    QCOMPARE(callCounts().openDevRegKey, callCounts().regCloseKey);
}

void TestWin32Standin::keyOutlivesItsSet()
{
    setDeviceModel({true, {monitorDevice(samsungEdid())}, {}});
    const HDEVINFO set = monitorSet();
    SP_DEVINFO_DATA data = deviceInfo();
    QVERIFY(SetupDiEnumDeviceInfo(set, 0, &data));
    const HKEY key = openKey(set, data);
    // The set goes first and the key is used afterwards. The key has a lifetime of its own and
    // still needs its own RegCloseKey.
    SetupDiDestroyDeviceInfoList(set);

    char name[16];
    DWORD nameLength = sizeof name;
    QCOMPARE(RegEnumValueA(key, 0, name, &nameLength, nullptr, nullptr, nullptr, nullptr),
             ERROR_SUCCESS);
    QCOMPARE(QByteArray(name), QByteArray("EDID"));
    QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);
}

void TestWin32Standin::description()
{
    // The second device has no description, so reading it fails for that device while the first
    // one answers.
    MonitorDevice hidden = monitorDevice(samsungEdid());
    hidden.hasDescription = false;
    setDeviceModel({true, {monitorDevice(samsungEdid(), "Generic PnP Monitor"), hidden}, {}});
    const HDEVINFO set = monitorSet();
    SP_DEVINFO_DATA data = deviceInfo();
    QVERIFY(SetupDiEnumDeviceInfo(set, 0, &data));

    BYTE buffer[64];
    DWORD required = 0;
    DWORD type = 0;
    // "Generic PnP Monitor" has 19 characters: 20 bytes with the NUL.
    std::memset(buffer, 'x', sizeof buffer);
    // A capacity of 19 would hold the text but not its NUL. The call fails, writes nothing to the
    // buffer and reports the 20 bytes it needs.
    QVERIFY(!SetupDiGetDeviceRegistryPropertyA(set, &data, SPDRP_DEVICEDESC, nullptr, buffer, 19,
                                               &required));
    QCOMPARE(required, 20u);
    QCOMPARE(buffer[0], BYTE('x'));
    QVERIFY(SetupDiGetDeviceRegistryPropertyA(set, &data, SPDRP_DEVICEDESC, &type, buffer, 20,
                                              &required));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer)), QByteArray("Generic PnP Monitor"));
    QCOMPARE(type, REG_SZ);
    // The buffer is large enough here, so it is the property itself that is refused.
    QVERIFY(!SetupDiGetDeviceRegistryPropertyA(set, &data, 1, nullptr, buffer, sizeof buffer,
                                               &required));
    // No driver key in this model: SPDRP_DRIVER fails.
    QVERIFY(!SetupDiGetDeviceRegistryPropertyA(set, &data, SPDRP_DRIVER, nullptr, buffer,
                                               sizeof buffer, &required));

    QVERIFY(SetupDiEnumDeviceInfo(set, 1, &data));
    QVERIFY(!SetupDiGetDeviceRegistryPropertyA(set, &data, SPDRP_DEVICEDESC, nullptr, buffer,
                                               sizeof buffer, &required));
    SetupDiDestroyDeviceInfoList(set);
}

void TestWin32Standin::driverKey()
{
    MonitorDevice device = monitorDevice(samsungEdid());
    // The namespace is needed: inside this class the plain name driverKey means the test method.
    // The number 3 becomes the four-digit "0003" at the end of the key's name.
    device.driver = testmodel::driverKey(3);
    // The driver key has to be readable without a description, so neither property depends on the
    // other.
    device.hasDescription = false;
    setDeviceModel({true, {device}, {}});
    const HDEVINFO set = monitorSet();
    SP_DEVINFO_DATA data = deviceInfo();
    QVERIFY(SetupDiEnumDeviceInfo(set, 0, &data));

    BYTE buffer[64];
    DWORD required = 0;
    DWORD type = 0;
    const QByteArray expected = "{4d36e96e-e325-11ce-bfc1-08002be10318}\\0003";
    std::memset(buffer, 'x', sizeof buffer);
    // The text is 43 characters long, so a capacity of 43 lacks room for the NUL and 44 is
    // reported as required.
    QVERIFY(!SetupDiGetDeviceRegistryPropertyA(set, &data, SPDRP_DRIVER, nullptr, buffer,
                                               DWORD(expected.size()), &required));
    QCOMPARE(required, DWORD(expected.size() + 1));
    QCOMPARE(buffer[0], BYTE('x'));
    QVERIFY(SetupDiGetDeviceRegistryPropertyA(set, &data, SPDRP_DRIVER, &type, buffer,
                                              sizeof buffer, &required));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer)), expected);
    QCOMPARE(type, REG_SZ);
    SetupDiDestroyDeviceInfoList(set);
}

void TestWin32Standin::outputsAndMonitors()
{
    // Longer than DeviceName can hold, to show what happens to such a name in both directions.
    const std::string longName(40, 'L');
    DeviceModel model;
    model.outputs = {output(displayName(1), {monitor(displayName(1), "SAM04EA")}),
                     output(longName, {monitor(longName, "DELA0C4")})};
    setDeviceModel(model);

    DISPLAY_DEVICEA device = {};
    device.cb = sizeof device;
    // A null name lists the outputs by index. An output's name, as in the calls below, lists the
    // monitors on that output instead.
    QVERIFY(EnumDisplayDevicesA(nullptr, 0, &device, 0));
    QCOMPARE(QByteArray(device.DeviceName), QByteArray("\\\\.\\DISPLAY1"));
    QCOMPARE(QByteArray(device.DeviceString), QByteArray("Tessellon Test Adapter"));
    QCOMPARE(device.StateFlags, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP);
    QVERIFY(EnumDisplayDevicesA("\\\\.\\DISPLAY1", 0, &device, 0));
    QCOMPARE(QByteArray(device.DeviceName), QByteArray("\\\\.\\DISPLAY1\\Monitor0"));
    QCOMPARE(QByteArray(device.DeviceID), QByteArray(monitorDeviceId("SAM04EA").c_str()));
    QCOMPARE(device.StateFlags, DISPLAY_DEVICE_ACTIVE | DISPLAY_DEVICE_ATTACHED);
    QVERIFY(!EnumDisplayDevicesA("\\\\.\\DISPLAY1", 1, &device, 0));
    QVERIFY(!EnumDisplayDevicesA("\\\\.\\DISPLAY9", 0, &device, 0));

    // A name longer than the field is cut to 31 characters, and answers by that name.
    QVERIFY(EnumDisplayDevicesA(nullptr, 1, &device, 0));
    QCOMPARE(QByteArray(device.DeviceName), QByteArray(31, 'L'));
    // Copied because the next call takes the name as input and overwrites the same structure.
    const std::string cutName = device.DeviceName;
    QVERIFY(EnumDisplayDevicesA(cutName.c_str(), 0, &device, 0));
    // The monitor's name starts with the output's 40 letters, so cutting it to 31 removes the
    // "\\Monitor0" ending, and both names look the same.
    QCOMPARE(QByteArray(device.DeviceName), QByteArray(31, 'L'));
    QVERIFY(!EnumDisplayDevicesA(nullptr, 2, &device, 0));
    // Failed calls count too: four of the seven succeeded, and the three past the end or for an
    // unknown output didn't.
    QCOMPARE(callCounts().enumDisplayDevices, 7);
}

void TestWin32Standin::structureSizeIsHonoured()
{
    DeviceModel model;
    model.outputs = {output(displayName(1), {monitor(displayName(1), "SAM04EA")})};
    setDeviceModel(model);

    // The early, smaller DISPLAY_DEVICEA ends before DeviceID: nothing is written there.
    DISPLAY_DEVICEA device;
    // The fill makes a stray write visible. It covers cb as well, so cb has to be set after it.
    std::memset(&device, 'x', sizeof device);
    device.cb = offsetof(DISPLAY_DEVICEA, DeviceID);
    QVERIFY(EnumDisplayDevicesA(nullptr, 0, &device, 0));
    QVERIFY(EnumDisplayDevicesA("\\\\.\\DISPLAY1", 0, &device, 0));
    QCOMPARE(QByteArray(device.DeviceName), QByteArray("\\\\.\\DISPLAY1\\Monitor0"));
    // The first byte past the stated size and the structure's last byte are both unchanged, after
    // an output and a monitor were written.
    QCOMPARE(device.DeviceID[0], 'x');
    QCOMPARE(device.DeviceKey[127], 'x');

    // One byte less than the early structure is too small to fill, so the call fails, as it does
    // for a null structure.
    device.cb = offsetof(DISPLAY_DEVICEA, DeviceID) - 1;
    QVERIFY(!EnumDisplayDevicesA(nullptr, 0, &device, 0));
    QVERIFY(!EnumDisplayDevicesA(nullptr, 0, nullptr, 0));
}

void TestWin32Standin::outputEnumerationTakesTheModelAfresh()
{
    DeviceModel first;
    first.outputs = {output("FIRST-1"), output("FIRST-2")};
    DeviceModel second;
    second.outputs = {output("SECOND-1"), output("SECOND-2")};
    setDeviceModel(first);

    DISPLAY_DEVICEA device = {};
    device.cb = sizeof device;
    // Index 0 with a null name is what starts an enumeration and takes the outputs of the model as
    // it is now.
    QVERIFY(EnumDisplayDevicesA(nullptr, 0, &device, 0));
    setDeviceModel(second);
    // The enumeration under way keeps its list ...
    QVERIFY(EnumDisplayDevicesA(nullptr, 1, &device, 0));
    QCOMPARE(QByteArray(device.DeviceName), QByteArray("FIRST-2"));
    // ... and the next one starts on the new model.
    QVERIFY(EnumDisplayDevicesA(nullptr, 0, &device, 0));
    QCOMPARE(QByteArray(device.DeviceName), QByteArray("SECOND-1"));
}

void TestWin32Standin::currentMode_data()
{
    // The name column can hold a std::wstring because of the Q_DECLARE_METATYPE at the top.
    QTest::addColumn<std::wstring>("name");
    QTest::addColumn<DWORD>("modeNumber");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QSize>("pixels");

    const QSize portrait(1080, 1920);
    QTest::newRow("named output") << std::wstring(L"DP-2") << ENUM_CURRENT_SETTINGS << true
                                  << portrait;
    QTest::newRow("registry's mode")
        << std::wstring(L"DP-2") << ENUM_REGISTRY_SETTINGS << true << portrait;
    // An empty name stands for a null pointer, which the test passes on in its place. The call
    // then answers for the output marked as primary.
    QTest::newRow("primary output, no name")
        << std::wstring() << ENUM_CURRENT_SETTINGS << true << QSize(3840, 2160);
    // Index 0 would be the first entry of a mode list. Only the current and the registry's mode
    // are answered.
    QTest::newRow("listed mode") << std::wstring(L"DP-2") << DWORD(0) << false << QSize();
    QTest::newRow("output without a mode")
        << std::wstring(L"HDMI-A-1") << ENUM_CURRENT_SETTINGS << false << QSize();
    QTest::newRow("unknown output")
        << std::wstring(L"DP-9") << ENUM_CURRENT_SETTINGS << false << QSize();
    // Names have to match whole: "DP-" begins several names and is none of them.
    QTest::newRow("prefix of a name")
        << std::wstring(L"DP-") << ENUM_CURRENT_SETTINGS << false << QSize();
    // Both outputs have a mode, but the name doesn't say which is meant, so the call fails and
    // doesn't pick the first.
    QTest::newRow("name of two outputs")
        << std::wstring(L"DP-3") << ENUM_CURRENT_SETTINGS << false << QSize();
}

// The mode of the output that the name gives, never of another one.
void TestWin32Standin::currentMode()
{
    QFETCH(std::wstring, name);
    QFETCH(DWORD, modeNumber);
    QFETCH(bool, found);
    QFETCH(QSize, pixels);

    DeviceModel model;
    // The modes set below differ in size from output to output, so an answer taken from the wrong
    // one shows up in the pixels. The third output gets none, for the row without a mode.
    model.outputs = {output("eDP-1", {}, DISPLAY_DEVICE_PRIMARY_DEVICE), output("DP-2"),
                     output("HDMI-A-1"), output("DP-3"), output("DP-3")};
    model.outputs[0].currentMode = DisplayMode{3840, 2160, 60};
    model.outputs[1].currentMode = DisplayMode{1080, 1920, 144};
    model.outputs[3].currentMode = DisplayMode{1920, 1080, 60};
    model.outputs[4].currentMode = DisplayMode{2560, 1440, 60};
    setDeviceModel(model);

    DEVMODEW mode;
    // Fields that the call leaves alone keep this fill and fail the checks below. The two size
    // fields are set afterwards because the call reads them.
    std::memset(&mode, 'x', sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmDriverExtra = 0;
    QCOMPARE(bool(EnumDisplaySettingsW(name.empty() ? nullptr : name.c_str(), modeNumber, &mode)),
             found);
    QCOMPARE(callCounts().enumDisplaySettings, 1);
    // A failed call promises nothing about the structure, so there is no more to compare.
    if (!found)
        return;
    QCOMPARE(mode.dmSize, WORD(sizeof mode));
    // dmFields says which members are valid. Only these two flags are required, and others may be
    // set beside them.
    QCOMPARE(mode.dmFields & (DM_PELSWIDTH | DM_PELSHEIGHT), DM_PELSWIDTH | DM_PELSHEIGHT);
    QCOMPARE(QSize(int(mode.dmPelsWidth), int(mode.dmPelsHeight)), pixels);
    // A portrait mode comes with its sides already exchanged, 1080 by 1920, and the default
    // orientation. A caller mustn't turn it again.
    QCOMPARE(mode.dmDisplayOrientation, DMDO_DEFAULT);
}

// Nothing is written past the caller's structure, and one too small for the mode is refused.
void TestWin32Standin::currentModeStructureSize()
{
    DeviceModel model;
    model.outputs = {output("DP-1")};
    model.outputs[0].currentMode = DisplayMode{2880, 1800, 120};
    setDeviceModel(model);

    DEVMODEW mode;
    std::memset(&mode, 'x', sizeof mode);
    // The stated size ends right after dmDisplayFrequency, the last member that the mode needs, so
    // the call succeeds with this shorter structure.
    mode.dmSize = offsetof(DEVMODEW, dmICMMethod);
    QVERIFY(EnumDisplaySettingsW(L"DP-1", ENUM_CURRENT_SETTINGS, &mode));
    QCOMPARE(mode.dmPelsWidth, DWORD(2880));
    QCOMPARE(mode.dmDisplayFrequency, DWORD(120));
    QCOMPARE(reinterpret_cast<const char *>(&mode.dmICMMethod)[0], 'x');
    QCOMPARE(reinterpret_cast<const char *>(&mode)[sizeof mode - 1], 'x');

    // One byte less would cut off the end of dmDisplayFrequency, so the call fails and doesn't
    // give half an answer.
    mode.dmSize = offsetof(DEVMODEW, dmICMMethod) - 1;
    QVERIFY(!EnumDisplaySettingsW(L"DP-1", ENUM_CURRENT_SETTINGS, &mode));
    QVERIFY(!EnumDisplaySettingsW(L"DP-1", ENUM_CURRENT_SETTINGS, nullptr));
}

// Runs on a plain QCoreApplication, so no display is needed. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestWin32Standin)
#include "tst_win32standin.moc"
