// SPDX-License-Identifier: MIT
#include "displaymode.h"

#include "displaydevicename.h"
#include "win32.h"

#include <string>

namespace {

// Far beyond any display's mode; a driver's larger figures are taken for none.
constexpr DWORD LargestModeSide = 1 << 16;

bool plausible(DWORD pixels)
{
    // Zero fails too, and the upper bound keeps the later casts to int in range.
    return pixels > 0 && pixels <= LargestModeSide;
}

} // namespace

QSize currentDisplayMode(const QScreen &screen)
{
    const std::wstring device = displayDeviceName(screen);
    if (device.empty())
        return {};
    DEVMODEW mode = {};
    // The call requires the structure's size to be set beforehand.
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsW(device.c_str(), ENUM_CURRENT_SETTINGS, &mode))
        return {};
    const DWORD both = DM_PELSWIDTH | DM_PELSHEIGHT;
    // dmFields says which members were filled in; if either side lacks its flag, the whole size
    // counts as unknown.
    if ((mode.dmFields & both) != both || !plausible(mode.dmPelsWidth) ||
        !plausible(mode.dmPelsHeight))
        return {};
    return QSize(static_cast<int>(mode.dmPelsWidth), static_cast<int>(mode.dmPelsHeight));
}
