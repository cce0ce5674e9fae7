// SPDX-License-Identifier: MIT
#pragma once

// Screens that a test adds to the running QGuiApplication through Qt's window-system
// interface, so that real QScreen objects carry the names, geometries and other facts a test
// needs, under any platform plug-in (the test runs use offscreen). Link Qt5::GuiPrivate (or
// Qt6::GuiPrivate) for the QPA headers.

#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QRect>
#include <QScreen>
#include <QSizeF>
#include <QString>

#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

#include <utility>

// What Qt reports for a test screen.
struct TestScreenSetup
{
    QString name;
    QRect geometry = QRect(0, 0, 1920, 1080);
    QSizeF physicalSize = {527.0, 296.0};
    qreal refreshRate = 60.0;
    int depth = 32;
    Qt::ScreenOrientation orientation = Qt::LandscapeOrientation;
    // Device pixels per QML pixel: 1.5 shows a 3840 x 2160 monitor at 150 % with a geometry of
    // 2560 x 1440, as Windows' display settings do.
    qreal devicePixelRatio = 1.0;
    // The logical dots per inch the platform reports, 144 for a monitor at 150 % on Windows, from
    // which Qt 6 takes its scale factor; 0 leaves Qt's own, from the geometry and physical size.
    qreal logicalDpi = 0.0;
};

namespace testscreens {

// A test screen of this name and geometry, with the other facts as TestScreenSetup has them.
inline TestScreenSetup setup(const QString &name, QRect geometry)
{
    TestScreenSetup screen;
    screen.name = name;
    screen.geometry = geometry;
    return screen;
}

} // namespace testscreens

class TestPlatformScreen : public QPlatformScreen
{
public:
    explicit TestPlatformScreen(TestScreenSetup setup) : m_setup(std::move(setup)) {}

    QRect geometry() const override { return m_setup.geometry; }
    void setGeometry(QRect geometry) { m_setup.geometry = geometry; }
    // Qt reads these again when the window system reports a change (of the mode, or the rate).
    void setPhysicalSize(QSizeF size) { m_setup.physicalSize = size; }
    void setRefreshRate(qreal rate) { m_setup.refreshRate = rate; }
    int depth() const override { return m_setup.depth; }
    QImage::Format format() const override { return QImage::Format_ARGB32_Premultiplied; }
    QSizeF physicalSize() const override { return m_setup.physicalSize; }
    qreal refreshRate() const override { return m_setup.refreshRate; }
    Qt::ScreenOrientation orientation() const override { return m_setup.orientation; }
    qreal devicePixelRatio() const override { return m_setup.devicePixelRatio; }
    QDpi logicalDpi() const override
    {
        return m_setup.logicalDpi > 0 ? QDpi(m_setup.logicalDpi, m_setup.logicalDpi)
                                      : QPlatformScreen::logicalDpi();
    }
    QString name() const override { return m_setup.name; }

private:
    TestScreenSetup m_setup;
};

// Adds a screen and returns its QScreen, which QGuiApplication::screens() now lists (last,
// unless `primary`).
inline QScreen *addTestScreen(const TestScreenSetup &setup, bool primary = false)
{
    auto *platformScreen = new TestPlatformScreen(setup);
    QWindowSystemInterface::handleScreenAdded(platformScreen, primary);
    return platformScreen->screen();
}

inline QScreen *addTestScreen(const QString &name, const QRect &geometry = QRect(0, 0, 1920, 1080),
                              bool primary = false)
{
    return addTestScreen(testscreens::setup(name, geometry), primary);
}

// Takes a screen away again, as a platform plug-in does when a monitor goes; Qt deletes it
// and its QScreen.
inline void removeTestScreen(QScreen *screen)
{
    QWindowSystemInterface::handleScreenRemoved(screen->handle());
}

namespace testscreens {

inline QScreen *add(const TestScreenSetup &setup)
{
    return addTestScreen(setup);
}

inline void remove(QScreen *screen)
{
    removeTestScreen(screen);
}

// A new resolution or position of a test screen, as the window system reports it.
inline void changeGeometry(QScreen *screen, QRect geometry)
{
    static_cast<TestPlatformScreen *>(screen->handle())->setGeometry(geometry);
    QWindowSystemInterface::handleScreenGeometryChange(screen, geometry, geometry);
    QWindowSystemInterface::flushWindowSystemEvents();
}

// Leaves the application with no screens at all, the platform's own included. Tests call it
// at the end too: Qt does not delete screens that no platform plug-in removed. Qt 6's platform
// plug-ins remove their own screens at exit, and would find them deleted: there the tests run
// on an offscreen platform that has none (tests/common/offscreen-no-screens.json), and only the
// tests' own screens are removed.
inline void removeAll()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        if (!dynamic_cast<TestPlatformScreen *>(screen->handle()))
            continue;
#endif
        removeTestScreen(screen);
    }
}

// The application's screens are exactly these, in this order.
inline QList<QScreen *> replaceAll(const QList<TestScreenSetup> &setups)
{
    removeAll();
    QList<QScreen *> screens;
    for (const TestScreenSetup &setup : setups)
        screens.append(add(setup));
    return screens;
}

} // namespace testscreens
