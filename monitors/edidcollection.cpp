// SPDX-License-Identifier: MIT
#include "edidcollection.h"

#include "edid.h"
#include "edidblocks.h"
#include "pnpid.h"
#include "win32handles.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace tessellon {

namespace {

constexpr DWORD NameCapacity = 1024; // value names, and the device description
constexpr DWORD DataCapacity = 2048; // value data: 16 EDID blocks
constexpr std::size_t DescriptionLimit = sizeof(MonitorRecord::windowsDescription) - 1;
// A driver key is a class GUID and a four-digit instance; room for far longer ones.
constexpr std::size_t DriverKeyCapacity = 256;

// Registry errors in a row after which a key's values are given up: a key that fails at
// every index would otherwise never let go.
constexpr int ErrorsInARowLimit = 16;
// Values after which the search is given up, far more than a monitor's hardware key holds.
constexpr DWORD MaxValues = 4096;

// The "EDID" value's bytes as they were read into the value-data buffer, and what they gave.
struct EdidBytes
{
    const BYTE *bytes;
    DWORD size;
    EdidStatus status;
};

// Why `size` bytes that were read whole don't decode, or that they do.
EdidStatus statusOf(const BYTE *bytes, DWORD size)
{
    if (size < EdidBlockSize)
        return EdidStatus::Short;
    if (std::memcmp(bytes, EdidHeader, sizeof EdidHeader) != 0)
        return EdidStatus::NoHeader;
    return blockChecksumIsZero(bytes) ? EdidStatus::Decoded : EdidStatus::WrongChecksum;
}

// Searches the key's values for the one named exactly "EDID" and decodes it into `record`.
// Returns the value's size in bytes when it was found and decoded, else 0, and in `status` what
// the value gave. The search ends at ERROR_NO_MORE_ITEMS; a value that fails with another error
// is passed over.
//
// A value whose data did not fit (ERROR_MORE_DATA with a size above the buffer) ends the
// search undecoded: Windows leaves the buffer's contents undefined then, and the decoder
// must see only bytes that were read. A key that reports ERROR_MORE_DATA at every index,
// past its last value too, would hold the search for ever: it ends after MaxValues values.
DWORD decodeEdidValue(HKEY key, char (&name)[NameCapacity], BYTE (&data)[DataCapacity],
                      MonitorRecord &record, EdidStatus &status)
{
    status = EdidStatus::Missing;
    int errorsInARow = 0;
    for (DWORD index = 0; index < MaxValues && errorsInARow < ErrorsInARowLimit; ++index) {
        DWORD nameLength = NameCapacity;
        DWORD dataSize = DataCapacity;
        const LONG result =
            RegEnumValueA(key, index, name, &nameLength, nullptr, nullptr, data, &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            return 0;
        if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) {
            ++errorsInARow;
            continue;
        }
        errorsInARow = 0;
        // Exactly "EDID": letter case counts, and nothing may follow, not even after a NUL
        // (a registry value name is counted, not NUL-terminated). The length is the one
        // reported, so a name that didn't fit, and left the buffer as it was, never matches.
        if (nameLength != 4 || std::memcmp(name, "EDID", 4) != 0)
            continue;
        if (result != ERROR_SUCCESS || dataSize > DataCapacity) {
            status = EdidStatus::TooLarge;
            return 0;
        }
        status = statusOf(data, dataSize);
        return decodeEdid(data, dataSize, record) ? dataSize : 0;
    }
    return 0;
}

// Walks the present monitor devices and hands each one to `visit(decoded, edid, set, device)`:
// for a device whose "EDID" value decodes, the record with the device's description and the
// value's bytes as read; for any other, null and no bytes. False when the set of monitor devices
// can't be obtained or its list ends with an error.
template <class Visit> bool walkMonitorDevices(Visit &&visit)
{
    // Released on every way out, an allocation failure included.
    const DeviceInfoSet owned(SetupDiGetClassDevsExA(&GUID_DEVCLASS_MONITOR, nullptr, nullptr,
                                                     DIGCF_PRESENT, nullptr, nullptr, nullptr));
    if (!owned)
        return false;
    const HDEVINFO set = owned.get();

    SP_DEVINFO_DATA device = {};
    device.cbSize = sizeof device;
    MonitorRecord record = {};
    char name[NameCapacity];
    BYTE data[DataCapacity];
    for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &device); ++index) {
        RegistryKey key(
            SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ));
        if (!key) {
            visit(nullptr, EdidBytes{data, 0, EdidStatus::Missing}, set, device);
            continue;
        }
        std::memset(name, 0, sizeof name);
        std::memset(data, 0, sizeof data);
        EdidStatus status = EdidStatus::Missing;
        const DWORD edidSize = decodeEdidValue(key.get(), name, data, record, status);
        // Closed before the device's description is read, as soon as its values are.
        key.reset();

        // The description's size counts its NUL: up to 62 characters arrive with it, a
        // longer one is cut to 63 and ended by the field's last byte, which the decoder zeroed.
        DWORD descriptionSize = 0;
        if (SetupDiGetDeviceRegistryPropertyA(set, &device, SPDRP_DEVICEDESC, nullptr,
                                              reinterpret_cast<PBYTE>(name), NameCapacity,
                                              &descriptionSize))
            std::memcpy(record.windowsDescription, name,
                        std::min<std::size_t>(descriptionSize, DescriptionLimit));

        visit(edidSize != 0 ? &record : nullptr, EdidBytes{data, edidSize, status}, set, device);
    }
    // The walk ends past the last device; any other error leaves devices unread, and the
    // records read so far stay. Nothing runs between the failed call and this read.
    return GetLastError() == ERROR_NO_MORE_ITEMS;
}

// The device's driver key, "{4d36e96e-e325-11ce-bfc1-08002be10318}\0001", or "" when it can't
// be read. Only what the call reports as written is taken, and never past the buffer's NUL.
std::string driverKeyOf(HDEVINFO set, SP_DEVINFO_DATA &device)
{
    char key[DriverKeyCapacity] = {};
    DWORD size = 0;
    if (!SetupDiGetDeviceRegistryPropertyA(set, &device, SPDRP_DRIVER, nullptr,
                                           reinterpret_cast<PBYTE>(key), sizeof key - 1, &size))
        return {};
    return std::string(key,
                       std::find(key, key + std::min<std::size_t>(size, sizeof key - 1), '\0'));
}

} // namespace

bool collectMonitorRecords(MonitorDatabase &database)
{
    return walkMonitorDevices(
        [&](const MonitorRecord *decoded, EdidBytes, HDEVINFO, SP_DEVINFO_DATA &) {
            if (decoded)
                database.store(pnpIdOf(*decoded), *decoded);
        });
}

bool collectMonitorEntries(std::vector<MonitorEntry> &entries)
{
    return walkMonitorDevices(
        [&](const MonitorRecord *decoded, EdidBytes edid, HDEVINFO set, SP_DEVINFO_DATA &device) {
            MonitorEntry entry{driverKeyOf(set, device),
                               decoded ? pnpIdOf(*decoded) : "",
                               decoded ? *decoded : MonitorRecord{},
                               std::vector<std::uint8_t>(edid.bytes, edid.bytes + edid.size),
                               PhysicalFacts{},
                               edid.status};
            // The record came from these bytes, so their base block has passed its checks
            // once already.
            if (decoded)
                fillPhysicalFacts(edid.bytes, edid.size, entry.physical);
            entries.push_back(std::move(entry));
        });
}

} // namespace tessellon
