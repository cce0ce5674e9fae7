// SPDX-License-Identifier: MIT
#include "windowscreen.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWindow>

#include <utility>

namespace {

// Set once, where the types are registered: the type registry it names is the process's too.
int screenInfoType = -1;

} // namespace

WindowScreen::WindowScreen(QObject *attachee, PhysicalScreenInfo *info)
    : QObject(attachee), m_info(info)
{
    if (m_info)
        connect(m_info, &ScreenFollower::screensChanged, this, &WindowScreen::update);
    if (auto *item = qobject_cast<QQuickItem *>(attachee)) {
        connect(item, &QQuickItem::windowChanged, this,
                [this](QQuickWindow *window) { followWindow(window); });
        followWindow(item->window());
    } else if (auto *window = qobject_cast<QWindow *>(attachee)) {
        followWindow(window);
    }
}

WindowScreen *WindowScreen::qmlAttachedProperties(QObject *attachee)
{
    QQmlEngine *engine = qmlEngine(attachee);
    PhysicalScreenInfo *info = engine && screenInfoType >= 0
                                   ? engine->singletonInstance<PhysicalScreenInfo *>(screenInfoType)
                                   : nullptr;
    return new WindowScreen(attachee, info);
}

void WindowScreen::setScreenInfoType(int typeId)
{
    screenInfoType = typeId;
}

void WindowScreen::followWindow(QWindow *window)
{
    if (window != m_window) {
        disconnect(m_windowScreen);
        m_window = window;
        if (window)
            m_windowScreen = connect(window, &QWindow::screenChanged, this, &WindowScreen::update);
    }
    update();
}

void WindowScreen::update()
{
    if (PhysicalScreen *screen = listedScreen()) {
        m_nonePending = false;
        show(screen);
        return;
    }
    // Qt takes a screen out of its list before it moves that screen's windows to another, and an
    // item moving to another item leaves its window before it joins the next: none is shown
    // only if it is still none once Qt is done, so that a binding never reads null in between.
    if (std::exchange(m_nonePending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (std::exchange(m_nonePending, false))
                show(listedScreen());
        },
        Qt::QueuedConnection);
}

PhysicalScreen *WindowScreen::listedScreen() const
{
    return m_info && m_window ? m_info->listed(m_window->screen()) : nullptr;
}

void WindowScreen::show(PhysicalScreen *screen)
{
    if (screen == m_screen)
        return;
    m_screen = screen;
    emit screenChanged();
}
