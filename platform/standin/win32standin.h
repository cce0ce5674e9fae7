// SPDX-License-Identifier: MIT
#pragma once

// A stand-in for the few Win32 declarations that the monitor identification uses, for
// platforms without Windows. Names, types, sizes and values follow the Windows SDK (setupapi.h,
// winreg.h, wingdi.h, winuser.h, dwmapi.h) so that the same code compiles against either; the
// functions answer from the device model of the machine in machine.h, and tell it of each call.
// They have C linkage, as the SDK declares them.

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using CHAR = char;
using UINT = unsigned int;
using UINT32 = std::uint32_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using HRESULT = std::int32_t;
using REGSAM = DWORD;
using PVOID = void *;
using HANDLE = void *;
using PBYTE = BYTE *;
using LPBYTE = BYTE *;
using PDWORD = DWORD *;
using LPDWORD = DWORD *;
using LPSTR = char *;
using PCSTR = const char *;
using LPCSTR = const char *;
using WORD = std::uint16_t;
using SHORT = std::int16_t;
// The system's WCHAR is 16 bits; the stand-in's is the platform's wide character, which is what
// the callers' std::wstring holds on either.
using WCHAR = wchar_t;
using LPCWSTR = const WCHAR *;

struct HKEY__;
using HKEY = HKEY__ *;
struct HWND__;
using HWND = HWND__ *;
using HDEVINFO = PVOID;

#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

struct GUID
{
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};

// {4D36E96E-E325-11CE-BFC1-08002BE10318}, the monitor device setup class.
inline constexpr GUID GUID_DEVCLASS_MONITOR = {
    0x4d36e96e, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

// Error codes (winerror.h).
inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
inline constexpr LONG ERROR_INVALID_USER_BUFFER = 1784;
// HRESULTs (winerror.h).
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
inline constexpr HRESULT DWM_E_COMPOSITIONDISABLED = static_cast<HRESULT>(0x80263001);

// The calling thread's last error (errhandlingapi.h), which the setupapi calls set when they
// fail.
extern "C" {
DWORD GetLastError();
void SetLastError(DWORD dwErrCode);
}

// Registry value types (winnt.h).
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;

// Device installation functions (setupapi.h).
inline constexpr DWORD DIGCF_PRESENT = 0x00000002;
inline constexpr DWORD DICS_FLAG_GLOBAL = 0x00000001;
inline constexpr DWORD DIREG_DEV = 0x00000001;
inline constexpr DWORD SPDRP_DEVICEDESC = 0x00000000;
inline constexpr DWORD SPDRP_DRIVER = 0x00000009;
inline constexpr REGSAM KEY_READ = 0x20019;

struct SP_DEVINFO_DATA
{
    DWORD cbSize;
    GUID ClassGuid;
    DWORD DevInst;
    ULONG_PTR Reserved;
};
using PSP_DEVINFO_DATA = SP_DEVINFO_DATA *;

extern "C" {
HDEVINFO SetupDiGetClassDevsExA(const GUID *ClassGuid, PCSTR Enumerator, HWND hwndParent,
                                DWORD Flags, HDEVINFO DeviceInfoSet, PCSTR MachineName,
                                PVOID Reserved);
BOOL SetupDiEnumDeviceInfo(HDEVINFO DeviceInfoSet, DWORD MemberIndex,
                           PSP_DEVINFO_DATA DeviceInfoData);
HKEY SetupDiOpenDevRegKey(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD Scope,
                          DWORD HwProfile, DWORD KeyType, REGSAM samDesired);
BOOL SetupDiGetDeviceRegistryPropertyA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                       DWORD Property, PDWORD PropertyRegDataType,
                                       PBYTE PropertyBuffer, DWORD PropertyBufferSize,
                                       PDWORD RequiredSize);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet);
}

// Registry functions (winreg.h).
extern "C" {
LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                   LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
LONG RegCloseKey(HKEY hKey);
}

// Display devices (wingdi.h, winuser.h).
inline constexpr DWORD DISPLAY_DEVICE_ATTACHED_TO_DESKTOP = 0x00000001;
inline constexpr DWORD DISPLAY_DEVICE_MULTI_DRIVER = 0x00000002;
inline constexpr DWORD DISPLAY_DEVICE_PRIMARY_DEVICE = 0x00000004;
inline constexpr DWORD DISPLAY_DEVICE_MIRRORING_DRIVER = 0x00000008;
inline constexpr DWORD DISPLAY_DEVICE_VGA_COMPATIBLE = 0x00000010;
inline constexpr DWORD DISPLAY_DEVICE_REMOVABLE = 0x00000020;
inline constexpr DWORD DISPLAY_DEVICE_TS_COMPATIBLE = 0x00200000;
inline constexpr DWORD DISPLAY_DEVICE_DISCONNECT = 0x02000000;
inline constexpr DWORD DISPLAY_DEVICE_REMOTE = 0x04000000;
inline constexpr DWORD DISPLAY_DEVICE_MODESPRUNED = 0x08000000;
// Monitor state flags.
inline constexpr DWORD DISPLAY_DEVICE_ACTIVE = 0x00000001;
inline constexpr DWORD DISPLAY_DEVICE_ATTACHED = 0x00000002;

struct DISPLAY_DEVICEA
{
    DWORD cb;
    CHAR DeviceName[32];
    CHAR DeviceString[128];
    DWORD StateFlags;
    CHAR DeviceID[128];
    CHAR DeviceKey[128];
};
using PDISPLAY_DEVICEA = DISPLAY_DEVICEA *;

extern "C" {
BOOL EnumDisplayDevicesA(LPCSTR lpDevice, DWORD iDevNum, PDISPLAY_DEVICEA lpDisplayDevice,
                         DWORD dwFlags);
}

// Display settings (wingdi.h, winuser.h). DEVMODEW with its display members; the printer
// members of its unions are left out.
inline constexpr DWORD ENUM_CURRENT_SETTINGS = static_cast<DWORD>(-1);
inline constexpr DWORD ENUM_REGISTRY_SETTINGS = static_cast<DWORD>(-2);
inline constexpr DWORD DM_POSITION = 0x00000020;
inline constexpr DWORD DM_DISPLAYORIENTATION = 0x00000080;
inline constexpr DWORD DM_BITSPERPEL = 0x00040000;
inline constexpr DWORD DM_PELSWIDTH = 0x00080000;
inline constexpr DWORD DM_PELSHEIGHT = 0x00100000;
inline constexpr DWORD DM_DISPLAYFLAGS = 0x00200000;
inline constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;
inline constexpr DWORD DMDO_DEFAULT = 0;

struct POINTL
{
    LONG x;
    LONG y;
};

struct DEVMODEW
{
    WCHAR dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    POINTL dmPosition;
    DWORD dmDisplayOrientation;
    DWORD dmDisplayFixedOutput;
    SHORT dmColor;
    SHORT dmDuplex;
    SHORT dmYResolution;
    SHORT dmTTOption;
    SHORT dmCollate;
    WCHAR dmFormName[32];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};

extern "C" {
BOOL EnumDisplaySettingsW(LPCWSTR lpszDeviceName, DWORD iModeNum, DEVMODEW *lpDevMode);
}

// Desktop Window Manager (dwmapi.h). Only the refresh rate is read; the record keeps the
// system's packed size of 292 bytes.
#pragma pack(push, 1)
struct UNSIGNED_RATIO
{
    UINT32 uiNumerator;
    UINT32 uiDenominator;
};

struct DWM_TIMING_INFO
{
    UINT32 cbSize;
    UNSIGNED_RATIO rateRefresh;
    BYTE otherTimings[280];
};
#pragma pack(pop)
static_assert(sizeof(DWM_TIMING_INFO) == 292);

extern "C" {
HRESULT DwmGetCompositionTimingInfo(HWND hwnd, DWM_TIMING_INFO *pTimingInfo);
}
