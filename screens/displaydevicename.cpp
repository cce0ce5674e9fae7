// SPDX-License-Identifier: MIT
#include "displaydevicename.h"

#include <QScreen>
#include <QString>
#include <QtGlobal>

#if defined(_WIN32) && QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include "win32.h"

#include <QPoint>
#include <QRect>

#include <iterator>
#endif

namespace tessellon {

std::string displayDeviceName(const QScreen &screen)
{
#if defined(_WIN32) && QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 names a screen after its monitor's friendly name, which two alike monitors share. Qt
    // scales a screen's size only and keeps its top-left in native pixels, and the process is
    // per-monitor DPI aware, so the monitor at that point is the screen's, at any scale.
    const QPoint topLeft = screen.geometry().topLeft();
    const HMONITOR monitor =
        MonitorFromPoint(POINT{topLeft.x(), topLeft.y()}, MONITOR_DEFAULTTONULL);
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return {};
    // A device name is ASCII; whatever is not reads as no device.
    info.szDevice[std::size(info.szDevice) - 1] = L'\0';
    const QString name = QString::fromWCharArray(info.szDevice);
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return {};
    }
    return name.toStdString();
#else
    return screen.name().toLatin1().toStdString();
#endif
}

} // namespace tessellon
