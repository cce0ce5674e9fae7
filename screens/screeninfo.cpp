// SPDX-License-Identifier: MIT
#include "screeninfo.h"

#include "compositionrefreshrate.h"
#include "screenidentification.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QScreen>

namespace {

// Builds the screens once and serves them to QML through list callbacks. m_ownedScreens keeps the
// Screens alive, while m_screens is the view that QML may change. The callbacks are static, so
// they find their ScreenInfo in list->object, which screens() sets to this.
ScreenInfo *owner(QQmlListProperty<Screen> *list)
{
    return static_cast<ScreenInfo *>(list->object);
}

} // namespace

ScreenInfo::ScreenInfo() : QObject(nullptr)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // One walk of the display devices for every screen: one exchange with the window system.
    const tessellon::ScreenIdentification identification;
    m_screens.reserve(screens.size());
    m_ownedScreens.reserve(static_cast<std::size_t>(screens.size()));
    for (int i = 0; i < screens.size(); ++i) {
        m_ownedScreens.push_back(
            std::make_unique<Screen>(screens.at(i), i, identification.identify(screens.at(i))));
        Screen *screen = m_ownedScreens.back().get();
        // Reached from QML through a list property: the engine must never collect it.
        QQmlEngine::setObjectOwnership(screen, QQmlEngine::CppOwnership);
        m_screens.append(screen);
        m_desktopRect = m_desktopRect.united(screen->geometry());
    }
    m_refreshRate = tessellon::compositionRefreshRate();
}

// The loop is needed because a vector's own destructor promises no order among its elements.
ScreenInfo::~ScreenInfo()
{
    // In the order the constructor made them.
    for (std::unique_ptr<Screen> &screen : m_ownedScreens)
        screen.reset();
}

QQmlListProperty<Screen> ScreenInfo::screens()
{
    return QQmlListProperty<Screen>(this, &m_screens, &ScreenInfo::appendScreen,
                                    &ScreenInfo::screenCount, &ScreenInfo::screenAt,
                                    &ScreenInfo::clearScreens);
}

void ScreenInfo::appendScreen(QQmlListProperty<Screen> *list, Screen *screen)
{
    owner(list)->m_screens.append(screen);
}

int ScreenInfo::screenCount(QQmlListProperty<Screen> *list)
{
    return owner(list)->m_screens.size();
}

Screen *ScreenInfo::screenAt(QQmlListProperty<Screen> *list, int index)
{
    const QList<QPointer<Screen>> &screens = owner(list)->m_screens;
    // Null stands both for an index out of range and for an entry whose Screen has been deleted.
    return index >= 0 && index < screens.size() ? screens.at(index).data() : nullptr;
}

void ScreenInfo::clearScreens(QQmlListProperty<Screen> *list)
{
    owner(list)->m_screens.clear();
}
