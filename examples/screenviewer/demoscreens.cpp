// SPDX-License-Identifier: MIT
#include "demoscreens.h"

#include "detailedtiming.h"
#include "edidblocks.h"
#include "linuxstandin.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The preferred timing: the first detailed timing descriptor of the EDID base block (bytes
// 54-71), as the monitor core decodes it. Only the header is checked, not the checksum: a block
// that the plug-in refuses still makes a screen, shown as one without a valid EDID.
bool readNativeMode(const QByteArray &edid, DemoMonitor *monitor)
{
    constexpr int PreferredTimingOffset = 54;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(edid.constData());
    if (std::size_t(edid.size()) < tessellon::EdidBlockSize ||
        std::memcmp(bytes, tessellon::EdidHeader, sizeof tessellon::EdidHeader) != 0)
        return false;
    tessellon::NativeMode mode;
    tessellon::Extent imageSizeMm;
    if (!tessellon::decodeDetailedTiming(bytes + PreferredTimingOffset, mode, imageSizeMm) ||
        mode.nativeResolution.width == 0 || mode.nativeResolution.height == 0)
        return false;
    monitor->size = QSize(mode.nativeResolution.width, mode.nativeResolution.height);
    monitor->physicalSize = QSizeF(imageSizeMm.width, imageSizeMm.height);
    monitor->refreshRate = mode.nativeRefreshRate;
    return true;
}

// A file of the demo tree, whole, or nothing past the limit. The tree is anyone's: off Windows a
// connector's file may be a FIFO or a link to a device, read as the stand-in reads its DRM tree,
// which opens regular files only and never blocks.
QByteArray readSmallFile(const QString &path)
{
    constexpr std::size_t Limit = 32 * 1024;
#ifdef Q_OS_WIN
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(Limit) : QByteArray();
#else
    const std::optional<std::vector<std::uint8_t>> bytes =
        tessellon::standin::readRegularFile(QFile::encodeName(path).toStdString(), Limit);
    return bytes ? QByteArray(reinterpret_cast<const char *>(bytes->data()), int(bytes->size()))
                 : QByteArray();
#endif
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
