#pragma once

// Screens that a test adds to the running QGuiApplication through Qt's window-system
// interface, so that real QScreen objects carry the names a test needs, under any platform
// plug-in (the test runs use offscreen). Link Qt5::GuiPrivate for the QPA headers.

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QString>

#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

class TestPlatformScreen : public QPlatformScreen
{
public:
    TestPlatformScreen(const QString &name, const QRect &geometry)
        : m_name(name), m_geometry(geometry)
    {}

    QRect geometry() const override { return m_geometry; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_ARGB32_Premultiplied; }
    QString name() const override { return m_name; }

private:
    QString m_name;
    QRect m_geometry;
};

// Adds a screen named `name` and returns its QScreen, which QGuiApplication::screens() now
// lists (last, unless `primary`).
inline QScreen *addTestScreen(const QString &name, const QRect &geometry = QRect(0, 0, 1920, 1080),
                              bool primary = false)
{
    auto *platformScreen = new TestPlatformScreen(name, geometry);
    QWindowSystemInterface::handleScreenAdded(platformScreen, primary);
    return platformScreen->screen();
}

// Takes a screen that addTestScreen added away again; Qt deletes it and its QScreen.
inline void removeTestScreen(QScreen *screen)
{
    QWindowSystemInterface::handleScreenRemoved(screen->handle());
}
