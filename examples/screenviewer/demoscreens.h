// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <qpa/qplatformscreen.h>

// Simulated screens for the demo mode: one per connected output of a DRM sysfs tree, with the
// native mode and image size of the monitor's EDID, handed to Qt as a platform plug-in hands
// over the screens it finds.
class DemoScreen : public QPlatformScreen
{
public:
    DemoScreen(QString name, QRect geometry, QSizeF physicalSize, qreal refreshRate);

    QRect geometry() const override { return m_geometry; }
    int depth() const override { return 24; }
    QImage::Format format() const override { return QImage::Format_RGB32; }
    QSizeF physicalSize() const override { return m_physicalSize; }
    qreal refreshRate() const override { return m_refreshRate; }
    QString name() const override { return m_name; }

private:
    QString m_name;
    QRect m_geometry;
    QSizeF m_physicalSize;
    qreal m_refreshRate;
};

// A connected output of a DRM sysfs tree and the native mode of its monitor.
struct DemoMonitor
{
    QString name; // the connector's name, e.g. "HDMI-A-1"
    QSize size;
    QSizeF physicalSize;
    qreal refreshRate = 60.0;
};

// The connected outputs under `drmRoot` whose EDID block gives a native mode, in the order of
// their names. Reads files only, so it runs before the application object exists.
QList<DemoMonitor> readDemoMonitors(const QString &drmRoot);

// A DemoScreen for each of `monitors`, side by side from the left, for as long as the object
// lives: Qt leaves screens that no platform plug-in made to the one who added them. With
// `replace`, the platform's own screens are removed once the first is there: only for
// platforms whose screens no window depends on and that don't remove them again themselves
// when they close (offscreen, minimal).
class DemoScreens
{
public:
    DemoScreens(const QList<DemoMonitor> &monitors, bool replace);
    ~DemoScreens();
    Q_DISABLE_COPY(DemoScreens)

private:
    QList<DemoScreen *> m_screens;
};
