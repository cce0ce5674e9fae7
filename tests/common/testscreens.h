#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QRect>
#include <QScreen>
#include <QSizeF>
#include <QString>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

// A screen that the window system never had: what Qt reports for it is fixed by the test.
struct TestScreenSpec
{
    QString name;
    QRect geometry;
    QSizeF physicalSize = {527.0, 296.0};
    qreal refreshRate = 60.0;
    int depth = 24;
    Qt::ScreenOrientation orientation = Qt::LandscapeOrientation;
};

class TestPlatformScreen : public QPlatformScreen
{
public:
    explicit TestPlatformScreen(TestScreenSpec spec) : m_spec(std::move(spec)) {}

    QRect geometry() const override { return m_spec.geometry; }
    void setGeometry(QRect geometry) { m_spec.geometry = geometry; }
    int depth() const override { return m_spec.depth; }
    QImage::Format format() const override { return QImage::Format_RGB32; }
    QSizeF physicalSize() const override { return m_spec.physicalSize; }
    qreal refreshRate() const override { return m_spec.refreshRate; }
    Qt::ScreenOrientation orientation() const override { return m_spec.orientation; }
    QString name() const override { return m_spec.name; }

private:
    TestScreenSpec m_spec;
};

// Adds and removes screens through Qt's window-system interface, as a platform plug-in does
// when monitors come and go.
namespace testscreens {

inline QScreen *add(const TestScreenSpec &spec)
{
    auto *platformScreen = new TestPlatformScreen(spec);
    QWindowSystemInterface::handleScreenAdded(platformScreen);
    return platformScreen->screen();
}

// Qt deletes the QScreen and its platform screen.
inline void remove(QScreen *screen)
{
    QWindowSystemInterface::handleScreenRemoved(screen->handle());
}

// A new resolution or position, as the window system reports it.
inline void changeGeometry(QScreen *screen, QRect geometry)
{
    static_cast<TestPlatformScreen *>(screen->handle())->setGeometry(geometry);
    QWindowSystemInterface::handleScreenGeometryChange(screen, geometry, geometry);
    QWindowSystemInterface::flushWindowSystemEvents();
}

// Leaves the application with no screens at all, the platform's own included.
inline void removeAll()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        remove(screen);
}

// The application's screens are exactly these, in this order.
inline QList<QScreen *> replaceAll(const QList<TestScreenSpec> &specs)
{
    removeAll();
    QList<QScreen *> screens;
    for (const TestScreenSpec &spec : specs)
        screens.append(add(spec));
    return screens;
}

} // namespace testscreens
