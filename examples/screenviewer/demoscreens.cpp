// SPDX-License-Identifier: MIT
#include "demoscreens.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>

namespace {

// The preferred timing: the first detailed timing descriptor of the EDID base block (bytes
// 54-71): pixel clock in 10 kHz, active and blanking pixels and lines, image size in mm.
bool readNativeMode(const QByteArray &edid, DemoMonitor *monitor)
{
    if (edid.size() < 128 || !edid.startsWith(QByteArray("\x00\xff\xff\xff\xff\xff\xff\x00", 8)))
        return false;
    const auto byte = [&edid](int i) { return static_cast<unsigned>(static_cast<uchar>(edid[i])); };
    const unsigned clock = byte(54) | byte(55) << 8;
    if (clock == 0)
        return false;
    const unsigned width = byte(56) | (byte(58) >> 4) << 8;
    const unsigned hblank = byte(57) | (byte(58) & 0x0f) << 8;
    const unsigned height = byte(59) | (byte(61) >> 4) << 8;
    const unsigned vblank = byte(60) | (byte(61) & 0x0f) << 8;
    const unsigned widthMm = byte(66) | (byte(68) >> 4) << 8;
    const unsigned heightMm = byte(67) | (byte(68) & 0x0f) << 8;
    if (width == 0 || height == 0)
        return false;
    monitor->size = QSize(int(width), int(height));
    monitor->physicalSize = QSizeF(widthMm, heightMm);
    monitor->refreshRate = clock * 10000.0 / ((width + hblank) * (height + vblank));
    return true;
}

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(32 * 1024) : QByteArray();
}

} // namespace

DemoScreen::DemoScreen(QString name, QRect geometry, QSizeF physicalSize, qreal refreshRate)
    : m_name(std::move(name)), m_geometry(geometry), m_physicalSize(physicalSize),
      m_refreshRate(refreshRate)
{}

QList<DemoMonitor> readDemoMonitors(const QString &drmRoot)
{
    QStringList entries = QDir(drmRoot).entryList({QStringLiteral("card*-*")}, QDir::Dirs);
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(entries.begin(), entries.end(), collator);

    QList<DemoMonitor> monitors;
    for (const QString &entry : entries) {
        const QString directory = drmRoot + QLatin1Char('/') + entry;
        if (readSmallFile(directory + QStringLiteral("/status")).trimmed() != "connected")
            continue;
        DemoMonitor monitor;
        if (!readNativeMode(readSmallFile(directory + QStringLiteral("/edid")), &monitor))
            continue;
        monitor.name = entry.mid(entry.indexOf(QLatin1Char('-')) + 1);
        monitors.append(monitor);
    }
    return monitors;
}

DemoScreens::DemoScreens(const QList<DemoMonitor> &monitors, bool replace)
{
    const QList<QScreen *> platformScreens = QGuiApplication::screens();
    // Beside the platform's own screens when they stay.
    QRect platformDesktop;
    for (const QScreen *screen : platformScreens)
        platformDesktop = platformDesktop.united(screen->geometry());
    int x = replace || platformDesktop.isNull() ? 0 : platformDesktop.right() + 1;
    bool primary = replace;
    for (const DemoMonitor &monitor : monitors) {
        // Side by side, tops aligned, like a row of monitors on a desk.
        auto *screen = new DemoScreen(monitor.name, QRect(QPoint(x, 0), monitor.size),
                                      monitor.physicalSize, monitor.refreshRate);
        QWindowSystemInterface::handleScreenAdded(screen, primary);
        m_screens.append(screen);
        primary = false;
        x += monitor.size.width();
    }
    if (replace && !monitors.isEmpty()) {
        for (QScreen *screen : platformScreens)
            QWindowSystemInterface::handleScreenRemoved(screen->handle());
    }
}

DemoScreens::~DemoScreens()
{
    // Last added, first removed; Qt deletes each.
    for (auto it = m_screens.crbegin(); it != m_screens.crend(); ++it)
        QWindowSystemInterface::handleScreenRemoved(*it);
}
