// SPDX-License-Identifier: MIT
#pragma once

#include "physicalscreen.h"
#include "physicalscreeninfo.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

class QQuickItem;
class QWindow;

// The attached property of version 1.4, `WindowScreen.screen`: on an Item or a Window, the
// Screen that the engine's ScreenInfo lists for the screen its window is on, the very object of
// ScreenInfo.screens; null while the item has no window, and on any other object. It follows
// Qt's own signals: the window moving to another screen, the item moving into another window
// (or out of every window), and the ScreenInfo's list changing. It turns null only once the
// event loop has run on without a screen, never for a moment in between (an item moved from one
// window to another leaves the first before it joins the second).
class WindowScreen : public QObject
{
    Q_OBJECT
    Q_PROPERTY(PhysicalScreen *screen READ screen NOTIFY screenChanged)
    QML_ATTACHED(WindowScreen)

public:
    // `attachee` is what QML attached it to; `info` the engine's ScreenInfo, which lists the
    // screens (null: the screen is always null).
    WindowScreen(QObject *attachee, PhysicalScreenInfo *info);

    PhysicalScreen *screen() const { return m_screen; }

    // QML's entry: the ScreenInfo is the one that the engine of `attachee` has for the type
    // registered by setScreenInfoType().
    static WindowScreen *qmlAttachedProperties(QObject *attachee);
    // The QML type id of the ScreenInfo singleton whose screens WindowScreen names; the plug-in
    // sets it where it registers the types.
    static void setScreenInfoType(int typeId);

signals:
    void screenChanged();

private:
    void followWindow(QWindow *window);
    // Reads the window's screen in the list again.
    void update();
    // The listed Screen of the window's screen, null without one.
    PhysicalScreen *listedScreen() const;
    void show(PhysicalScreen *screen);

    QPointer<PhysicalScreenInfo> m_info;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_windowScreen;
    QPointer<PhysicalScreen> m_screen;
    bool m_nonePending = false; // a queued update() may show none
};
