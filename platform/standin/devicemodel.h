// SPDX-License-Identifier: MIT
#pragma once

// The device model behind the Win32 stand-in: what the device registry and the window system
// would answer on a Windows machine. It comes from Linux's DRM sysfs, or in tests from a model
// that the test builds (machine.h).

#include "win32standin.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessellon::standin {

struct RegistryValue
{
    std::string name;
    std::vector<std::uint8_t> data; // reported as REG_BINARY
    // Anything but ERROR_SUCCESS: RegEnumValueA fails with this code at the value's index.
    LONG error = ERROR_SUCCESS;
};

// A present monitor device of the monitor setup class.
struct MonitorDevice
{
    std::vector<RegistryValue> values; // of its hardware key, in index order
    std::string description;           // SPDRP_DEVICEDESC
    // SPDRP_DRIVER, "{4d36e96e-e325-11ce-bfc1-08002be10318}\0001": the device's driver key,
    // which its monitor's DeviceID carries after the PnP ID. Empty: the property can't be read.
    std::string driver;
    bool keyOpens = true;       // false: SetupDiOpenDevRegKey fails
    bool hasDescription = true; // false: SetupDiGetDeviceRegistryPropertyA fails
    // Anything but ERROR_SUCCESS: every RegEnumValueA on the key fails with this code, at
    // every index, as a broken key would.
    LONG enumError = ERROR_SUCCESS;
};

struct DisplayMonitor
{
    std::string deviceName;   // e.g. "\\.\DISPLAY1\Monitor0"
    std::string deviceString; // e.g. "Generic PnP Monitor"
    DWORD stateFlags = 0;     // DISPLAY_DEVICE_ACTIVE | DISPLAY_DEVICE_ATTACHED
    std::string deviceId;     // MONITOR\SAM04EA\{4d36e96e-...}\0001
    // The EDID that the connector reports (DRM's edid file), empty when it has no usable one.
    // Windows' display devices carry none; the stand-in pairs X11 outputs with connectors on it.
    std::vector<std::uint8_t> edid;
    // False: the driver leaves DeviceID as the caller's structure had it, as some drivers do.
    bool writesDeviceId = true;
};

// The mode an output runs at, as EnumDisplaySettingsW gives it: the desktop's pixels, turned
// like the desktop.
struct DisplayMode
{
    DWORD width = 0;
    DWORD height = 0;
    DWORD frequency = 0; // Hz; 0 or 1: the hardware's default
};

struct DisplayOutput
{
    std::string deviceName;   // e.g. "\\.\DISPLAY1", or "HDMI-A-1" from DRM
    std::string deviceString; // the adapter's description
    DWORD stateFlags = 0;
    std::vector<DisplayMonitor> monitors;
    // None: EnumDisplaySettingsW can't tell, as for an output that shows nothing. A DRM tree
    // doesn't say which mode its connectors' CRTCs run at (their `modes` are what the monitor
    // offers), so the outputs read from one have none.
    std::optional<DisplayMode> currentMode = std::nullopt;
};

struct DeviceModel
{
    bool deviceSetAvailable = true; // false: SetupDiGetClassDevsExA fails
    std::vector<MonitorDevice> monitorDevices;
    std::vector<DisplayOutput> outputs;
    // The error that SetupDiEnumDeviceInfo fails with past the last monitor device, as
    // GetLastError() gives it; anything but ERROR_NO_MORE_ITEMS is a set that broke midway.
    DWORD deviceListEnd = ERROR_NO_MORE_ITEMS;
};

// The largest EDID that the stand-in reads, from DRM or from X11: 256 blocks of 128 bytes,
// far beyond any monitor.
inline constexpr std::size_t EdidReadLimit = 32 * 1024;

inline constexpr const char *DefaultDrmSysfsRoot = "/sys/class/drm";

// The DRM sysfs tree that the stand-in reads when no model is set: $TESSELLON_DRM_ROOT when
// it is set and not empty, else DefaultDrmSysfsRoot.
std::string drmSysfsRoot();

// The model of the DRM sysfs tree at `root` (normally /sys/class/drm). Never fails: what
// can't be read counts as absent.
DeviceModel readDrmSysfs(const std::string &root);

class RandrAnswers;

// The model of this machine's displays: the DRM sysfs tree at `root`, its outputs renamed
// after the X server's RandR outputs where they pair (randrnaming.h) when $DISPLAY names an X
// server, as `answers` has them. Without one, or when it doesn't answer in time, exactly
// readDrmSysfs(root).
DeviceModel readSystemDeviceModel(const std::string &root, RandrAnswers &answers);

} // namespace tessellon::standin
