// SPDX-License-Identifier: MIT
// EnumDisplaySettingsW of the stand-in: the current mode of a display output of the device
// model, which is read afresh for each call, as the mode may change at any time.

#include "machine.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace tessellon::standin {

namespace {

// What the caller's structure must hold for the members written: DEVMODEW up to the display
// frequency, the size the first display settings of Windows NT had.
constexpr std::size_t SmallestDevMode = offsetof(DEVMODEW, dmICMMethod);

// Device names are ASCII; a wide name matches the output's name character by character.
bool sameName(LPCWSTR wide, const std::string &name)
{
    for (const char c : name) {
        if (*wide == 0 || *wide != static_cast<WCHAR>(static_cast<unsigned char>(c)))
            return false;
        ++wide;
    }
    return *wide == 0;
}

// The output that `name` names, the primary one when it is null; none when no output or more
// than one answers to it (two cards with a connector of one name), rather than a wrong one.
const DisplayOutput *findOutput(const DeviceModel &model, LPCWSTR name)
{
    const DisplayOutput *found = nullptr;
    for (const DisplayOutput &output : model.outputs) {
        const bool named = name ? sameName(name, output.deviceName)
                                : (output.stateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0;
        if (!named)
            continue;
        if (found)
            return nullptr;
        found = &output;
    }
    return found;
}

} // namespace

} // namespace tessellon::standin

using namespace tessellon::standin;

// Only the current (or the registry's) mode is known: the model lists no other modes.
BOOL EnumDisplaySettingsW(LPCWSTR lpszDeviceName, DWORD iModeNum, DEVMODEW *lpDevMode)
{
    machine().answered(Win32Call::EnumDisplaySettings);
    if (!lpDevMode || lpDevMode->dmSize < SmallestDevMode)
        return FALSE;
    if (iModeNum != ENUM_CURRENT_SETTINGS && iModeNum != ENUM_REGISTRY_SETTINGS)
        return FALSE;
    const DeviceModel model = machine().deviceModel();
    const DisplayOutput *output = findOutput(model, lpszDeviceName);
    if (!output || !output->currentMode)
        return FALSE;

    const WORD size = lpDevMode->dmSize;
    std::memset(lpDevMode, 0, std::min<std::size_t>(size, sizeof(DEVMODEW)));
    lpDevMode->dmSize = size;
    lpDevMode->dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    lpDevMode->dmPelsWidth = output->currentMode->width;
    lpDevMode->dmPelsHeight = output->currentMode->height;
    lpDevMode->dmDisplayFrequency = output->currentMode->frequency;
    return TRUE;
}
