#pragma once

// A DRM sysfs tree in a temporary folder, as the Win32 stand-in reads it (TESSELLON_DRM_ROOT),
// for tests that plug monitors in, swap and unplug them between steps. The stand-in reads the
// tree afresh on every enumeration, so a change shows at once.

#include "edidblock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>

class DrmTree
{
public:
    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }

    // card0-`connector`, enabled and connected to a monitor with this EDID block.
    bool plug(const QString &connector, const QByteArray &edid)
    {
        return QDir(root()).mkpath(entry(connector)) && write(connector, "status", "connected\n") &&
               write(connector, "enabled", "enabled\n") && write(connector, "edid", edid);
    }

    // The same with a monitor of this manufacturer ID (EDID bytes 8-9), product code and name.
    bool plug(const QString &connector, std::uint16_t manufacturer, std::uint16_t product,
              const QByteArray &model)
    {
        return plug(connector, monitorEdid(manufacturer, product, model));
    }

    // The connector stays, without a monitor.
    bool unplug(const QString &connector)
    {
        return QDir(root()).mkpath(entry(connector)) &&
               write(connector, "status", "disconnected\n") &&
               write(connector, "enabled", "disabled\n") && write(connector, "edid", {});
    }

    // No connector at all.
    bool clear() { return QDir(root()).removeRecursively() && QDir().mkpath(root()); }

private:
    static QString entry(const QString &connector) { return QStringLiteral("card0-") + connector; }

    bool write(const QString &connector, const char *attribute, const QByteArray &bytes)
    {
        QFile file(root() + '/' + entry(connector) + '/' + QLatin1String(attribute));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes) == bytes.size();
    }

    QTemporaryDir m_dir;
};
