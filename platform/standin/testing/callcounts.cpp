// SPDX-License-Identifier: MIT
// The counted calls: the link step sends every call of a wrapped function to __wrap_NAME here
// (tessellon_standin_testing's --wrap options), which counts it and calls the stand-in's own,
// __real_NAME.

#include "callcounts.h"

#include "win32.h"

#include <mutex>

namespace tessellon::standin {

namespace {

std::mutex countMutex;

} // namespace

// The reference is handed out without countMutex, so read or reset the counts only when no other
// thread is making counted calls.
CallCounts &callCounts()
{
    static CallCounts counts;
    return counts;
}

// The member pointer selects the field, so one locked increment serves every wrapper.
void countCall(int CallCounts::*call)
{
    const std::lock_guard lock(countMutex);
    ++(callCounts().*call);
}

} // namespace tessellon::standin

using tessellon::standin::CallCounts;
using tessellon::standin::countCall;

extern "C" {

// The linker resolves these names to the wrapped functions. With C linkage it doesn't compare
// parameters, so each declaration must match win32.h by hand.
HDEVINFO __real_SetupDiGetClassDevsExA(const GUID *, PCSTR, HWND, DWORD, HDEVINFO, PCSTR, PVOID);
HKEY __real_SetupDiOpenDevRegKey(HDEVINFO, PSP_DEVINFO_DATA, DWORD, DWORD, DWORD, REGSAM);
BOOL __real_SetupDiDestroyDeviceInfoList(HDEVINFO);
LONG __real_RegEnumValueA(HKEY, DWORD, LPSTR, LPDWORD, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
LONG __real_RegCloseKey(HKEY);
BOOL __real_EnumDisplayDevicesA(LPCSTR, DWORD, PDISPLAY_DEVICEA, DWORD);
BOOL __real_EnumDisplaySettingsW(LPCWSTR, DWORD, DEVMODEW *);

HDEVINFO __wrap_SetupDiGetClassDevsExA(const GUID *ClassGuid, PCSTR Enumerator, HWND hwndParent,
                                       DWORD Flags, HDEVINFO DeviceInfoSet, PCSTR MachineName,
                                       PVOID Reserved)
{
    countCall(&CallCounts::getClassDevs);
    return __real_SetupDiGetClassDevsExA(ClassGuid, Enumerator, hwndParent, Flags, DeviceInfoSet,
                                         MachineName, Reserved);
}

HKEY __wrap_SetupDiOpenDevRegKey(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                 DWORD Scope, DWORD HwProfile, DWORD KeyType, REGSAM samDesired)
{
    const HKEY key = __real_SetupDiOpenDevRegKey(DeviceInfoSet, DeviceInfoData, Scope, HwProfile,
                                                 KeyType, samDesired);
    // Failure is INVALID_HANDLE_VALUE here, not null; a null test would count failed opens.
    if (key != reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE))
        countCall(&CallCounts::openDevRegKey);
    return key;
}

BOOL __wrap_SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet)
{
    const BOOL destroyed = __real_SetupDiDestroyDeviceInfoList(DeviceInfoSet);
    if (destroyed)
        countCall(&CallCounts::destroyDeviceInfoList);
    return destroyed;
}

LONG __wrap_RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                          LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    // Counts the call that ends an enumeration too: reading three values up to ERROR_NO_MORE_ITEMS
    // adds four.
    countCall(&CallCounts::regEnumValue);
    return __real_RegEnumValueA(hKey, dwIndex, lpValueName, lpcchValueName, lpReserved, lpType,
                                lpData, lpcbData);
}

LONG __wrap_RegCloseKey(HKEY hKey)
{
    const LONG result = __real_RegCloseKey(hKey);
    // The result is an error code, so success is zero, unlike the BOOL results above.
    if (result == ERROR_SUCCESS)
        countCall(&CallCounts::regCloseKey);
    return result;
}

BOOL __wrap_EnumDisplayDevicesA(LPCSTR lpDevice, DWORD iDevNum, PDISPLAY_DEVICEA lpDisplayDevice,
                                DWORD dwFlags)
{
    countCall(&CallCounts::enumDisplayDevices);
    return __real_EnumDisplayDevicesA(lpDevice, iDevNum, lpDisplayDevice, dwFlags);
}

BOOL __wrap_EnumDisplaySettingsW(LPCWSTR lpszDeviceName, DWORD iModeNum, DEVMODEW *lpDevMode)
{
    // Counted before the query, so one that fails counts too.
    countCall(&CallCounts::enumDisplaySettings);
    return __real_EnumDisplaySettingsW(lpszDeviceName, iModeNum, lpDevMode);
}

} // extern "C"
