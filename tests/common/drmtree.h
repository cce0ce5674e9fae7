// SPDX-License-Identifier: MIT
#pragma once

// DRM sysfs trees that tests build in a temporary folder, laid out as the kernel lays out
// /sys/class/drm.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <string>

// A DRM sysfs tree in a temporary folder.
class DrmTree
{
public:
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
        QVERIFY(QDir(root()).mkpath(entry));
        write(entry + "/status", status + '\n');
        write(entry + "/enabled", enabled + '\n');
        write(entry + "/edid", edid);
    }

    void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(root() + '/' + path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    QString path(const QString &relative) const { return root() + '/' + relative; }

private:
    QTemporaryDir m_dir;
};
