// SPDX-License-Identifier: MIT
#pragma once

// DRM sysfs trees that tests build in a temporary folder, laid out as the kernel lays out
// /sys/class/drm. The stand-in reads the tree afresh on every enumeration, so tests that plug
// monitors in, swap and unplug them between steps (TESSELLON_DRM_ROOT naming the tree) see a
// change at once.

#include "edidblock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <string>

// A DRM sysfs tree in a temporary folder.
class DrmTree
{
public:
    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }
    std::string rootPath() const { return m_dir.path().toStdString(); }

    // A card whose device/driver link names `driver`, as the kernel lays it out.
    void card(const QString &card, const QString &driver)
    {
        QVERIFY(QDir(root()).mkpath(card + "/device"));
        QVERIFY(QDir(root()).mkpath("bus/pci/drivers/" + driver));
        QVERIFY(
            QFile::link("../../bus/pci/drivers/" + driver, root() + '/' + card + "/device/driver"));
    }

    void connector(const QString &entry, const QByteArray &status, const QByteArray &enabled,
                   const QByteArray &edid = {})
    {
        QVERIFY(writeConnector(entry, status, enabled, edid));
    }

    void write(const QString &path, const QByteArray &bytes) { QVERIFY(writeFile(path, bytes)); }

    QString path(const QString &relative) const { return root() + '/' + relative; }

    // The steps of a machine whose monitors come and go, on connectors of card0. These say
    // whether they succeeded rather than fail a test, so that code outside a test function
    // (a helper that QML calls) can use them too.

    // card0-`connector`, enabled and connected to a monitor with this EDID block.
    bool plug(const QString &connector, const QByteArray &edid)
    {
        return writeConnector("card0-" + connector, "connected", "enabled", edid);
    }

    // The same with a monitor of this manufacturer ID (EDID bytes 8-9), product code and name,
    // and serial number (monitorEdid()).
    bool plug(const QString &connector, std::uint16_t manufacturer, std::uint16_t product,
              const QByteArray &model, const QByteArray &serialText = "H9XS912345",
              std::uint32_t serialNumber = 0)
    {
        return plug(connector, monitorEdid(manufacturer, product, model, serialText, serialNumber));
    }

    // The connector entry `entry` of any card ("card1-HDMI-A-1"), as plug() makes card0's.
    bool plugEntry(const QString &entry, const QByteArray &edid)
    {
        return writeConnector(entry, "connected", "enabled", edid);
    }

    // The connector stays, without a monitor.
    bool unplug(const QString &connector)
    {
        return writeConnector("card0-" + connector, "disconnected", "disabled", {});
    }

    // No connector at all.
    bool clear() { return QDir(root()).removeRecursively() && QDir().mkpath(root()); }

private:
    bool writeFile(const QString &relative, const QByteArray &bytes)
    {
        QFile file(path(relative));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes) == bytes.size();
    }

    // The connector entry `entry` with its status, enabled and edid files, as the kernel
    // writes them: the texts end with a line feed.
    bool writeConnector(const QString &entry, const QByteArray &status, const QByteArray &enabled,
                        const QByteArray &edid)
    {
        return QDir(root()).mkpath(entry) && writeFile(entry + "/status", status + '\n') &&
               writeFile(entry + "/enabled", enabled + '\n') && writeFile(entry + "/edid", edid);
    }

    QTemporaryDir m_dir;
};
