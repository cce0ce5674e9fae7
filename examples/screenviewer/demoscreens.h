#pragma once

#include <QImage>
#include <QList>
#include <QRect>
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

// Adds a DemoScreen for every connected output under `drmRoot` with a readable EDID block,
// side by side from the left, and returns their names. With `replace`, the platform's own
// screens are removed afterwards (only where no window depends on them: offscreen, minimal).
QStringList addDemoScreens(const QString &drmRoot, bool replace);
