// SPDX-License-Identifier: MIT
#include "displaydevicename.h"

#include <QScreen>

std::wstring displayDeviceName(const QScreen &screen)
{
    // An empty name stays empty, which currentDisplayMode takes for no device.
    return screen.name().toStdWString();
}
