// SPDX-License-Identifier: MIT
// The device installation functions (setupapi) and the registry functions (advapi32) of the
// stand-in, over the monitor devices of the device model. A device information set holds its
// own copy of the devices, as a Windows set is a snapshot taken when it is obtained; a key
// holds its own copy of the values. Handles are checked against the live ones, so a stale or
// foreign handle fails as Windows fails it instead of being dereferenced.

#include "machine.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <set>

struct HKEY__
{
    std::vector<tessellon::standin::RegistryValue> values;
    LONG enumError;
};

namespace tessellon::standin {

namespace {

struct InfoSet
{
    std::vector<MonitorDevice> devices;
    DWORD listEnd; // the last error past the last device
};

std::mutex registryMutex;
std::set<InfoSet *> liveSets; // guarded by registryMutex
std::set<HKEY> liveKeys;      // guarded by registryMutex

bool operator==(const GUID &a, const GUID &b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

InfoSet *liveSet(HDEVINFO handle)
{
    const auto found = liveSets.find(static_cast<InfoSet *>(handle));
    return found == liveSets.end() ? nullptr : *found;
}

// The device that SetupDiEnumDeviceInfo put into `data`. DevInst carries its position in
// the set plus one (device instance handles are never 0).
const MonitorDevice *deviceOf(HDEVINFO handle, const SP_DEVINFO_DATA *data)
{
    const InfoSet *set = liveSet(handle);
    if (!set || !data || data->cbSize != sizeof(SP_DEVINFO_DATA) || data->DevInst == 0 ||
        data->DevInst > set->devices.size())
        return nullptr;
    return &set->devices[data->DevInst - 1];
}

HKEY invalidKey()
{
    return reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
}

} // namespace

} // namespace tessellon::standin

using namespace tessellon::standin;

HDEVINFO SetupDiGetClassDevsExA(const GUID *ClassGuid, PCSTR, HWND, DWORD, HDEVINFO DeviceInfoSet,
                                PCSTR MachineName, PVOID Reserved)
{
    machine().answered(Win32Call::GetClassDevs);
    // Adding to an existing set and remote machines are not modelled.
    if (!ClassGuid || DeviceInfoSet || (MachineName && *MachineName) || Reserved)
        return INVALID_HANDLE_VALUE;
    DeviceModel model = machine().registryDeviceModel();
    if (!model.deviceSetAvailable)
        return INVALID_HANDLE_VALUE;
    // The model knows monitors only, all of them present: any other class is empty.
    auto set = std::make_unique<InfoSet>();
    set->listEnd = ERROR_NO_MORE_ITEMS;
    if (*ClassGuid == GUID_DEVCLASS_MONITOR) {
        set->devices = std::move(model.monitorDevices);
        set->listEnd = model.deviceListEnd;
    }
    const std::lock_guard lock(registryMutex);
    liveSets.insert(set.get());
    return set.release();
}

BOOL SetupDiEnumDeviceInfo(HDEVINFO DeviceInfoSet, DWORD MemberIndex,
                           PSP_DEVINFO_DATA DeviceInfoData)
{
    const std::lock_guard lock(registryMutex);
    const auto *set = liveSet(DeviceInfoSet);
    if (!set) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!DeviceInfoData || DeviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return FALSE;
    }
    if (MemberIndex >= set->devices.size()) {
        SetLastError(set->listEnd);
        return FALSE;
    }
    DeviceInfoData->ClassGuid = GUID_DEVCLASS_MONITOR;
    DeviceInfoData->DevInst = MemberIndex + 1;
    DeviceInfoData->Reserved = 0;
    return TRUE;
}

HKEY SetupDiOpenDevRegKey(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD Scope,
                          DWORD, DWORD KeyType, REGSAM)
{
    const std::lock_guard lock(registryMutex);
    const MonitorDevice *device = deviceOf(DeviceInfoSet, DeviceInfoData);
    // Only the global hardware key is modelled; it is read-only whatever access is asked.
    if (!device || Scope != DICS_FLAG_GLOBAL || KeyType != DIREG_DEV || !device->keyOpens)
        return invalidKey();
    auto key = std::make_unique<HKEY__>(HKEY__{device->values, device->enumError});
    liveKeys.insert(key.get());
    machine().answered(Win32Call::OpenDevRegKey);
    return key.release();
}

BOOL SetupDiGetDeviceRegistryPropertyA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                       DWORD Property, PDWORD PropertyRegDataType,
                                       PBYTE PropertyBuffer, DWORD PropertyBufferSize,
                                       PDWORD RequiredSize)
{
    const std::lock_guard lock(registryMutex);
    const MonitorDevice *device = deviceOf(DeviceInfoSet, DeviceInfoData);
    if (!device)
        return FALSE;
    const std::string *text = nullptr;
    if (Property == SPDRP_DEVICEDESC && device->hasDescription)
        text = &device->description;
    else if (Property == SPDRP_DRIVER && !device->driver.empty())
        text = &device->driver;
    if (!text)
        return FALSE;
    // A REG_SZ property: its size counts the terminating NUL.
    const std::size_t needed = text->size() + 1;
    if (RequiredSize)
        *RequiredSize = static_cast<DWORD>(needed);
    if (PropertyRegDataType)
        *PropertyRegDataType = REG_SZ;
    if (!PropertyBuffer || PropertyBufferSize < needed)
        return FALSE;
    std::memcpy(PropertyBuffer, text->c_str(), needed);
    return TRUE;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet)
{
    const std::lock_guard lock(registryMutex);
    InfoSet *set = liveSet(DeviceInfoSet);
    if (!set)
        return FALSE;
    liveSets.erase(set);
    delete set;
    machine().answered(Win32Call::DestroyDeviceInfoList);
    return TRUE;
}

LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                   LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    machine().answered(Win32Call::RegEnumValue);
    const std::lock_guard lock(registryMutex);
    if (liveKeys.count(hKey) == 0)
        return ERROR_INVALID_HANDLE;
    if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    if (hKey->enumError != ERROR_SUCCESS)
        return hKey->enumError;
    if (dwIndex >= hKey->values.size())
        return ERROR_NO_MORE_ITEMS;
    const RegistryValue &value = hKey->values[dwIndex];
    if (value.error != ERROR_SUCCESS)
        return value.error;

    // The name's capacity counts its NUL, the length returned does not. Nothing is written
    // beyond a buffer: what does not fit is not copied, and its full size is reported.
    const bool nameFits = value.name.size() < *lpcchValueName;
    if (nameFits)
        std::memcpy(lpValueName, value.name.c_str(), value.name.size() + 1);
    *lpcchValueName = static_cast<DWORD>(value.name.size());

    const bool dataFits = !lpData || value.data.size() <= *lpcbData;
    if (lpData && dataFits && !value.data.empty())
        std::memcpy(lpData, value.data.data(), value.data.size());
    if (lpcbData)
        *lpcbData = static_cast<DWORD>(value.data.size());
    if (lpType)
        *lpType = REG_BINARY;
    return nameFits && dataFits ? ERROR_SUCCESS : ERROR_MORE_DATA;
}

LONG RegCloseKey(HKEY hKey)
{
    const std::lock_guard lock(registryMutex);
    if (liveKeys.erase(hKey) == 0)
        return ERROR_INVALID_HANDLE;
    delete hKey;
    machine().answered(Win32Call::RegCloseKey);
    return ERROR_SUCCESS;
}
