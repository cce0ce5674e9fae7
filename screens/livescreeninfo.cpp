// SPDX-License-Identifier: MIT
#include "livescreeninfo.h"

#include "compositionrefreshrate.h"
#include "identificationpass.h"
#include "screenlistchanges.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace {

const QList<LiveScreen *> &listed(QQmlListProperty<LiveScreen> *list)
{
    return *static_cast<const QList<LiveScreen *> *>(list->data);
}

std::unique_ptr<LiveScreen> makeLiveScreen(QScreen *screen)
{
    return std::make_unique<LiveScreen>(screen);
}

} // namespace

LiveScreenInfo::LiveScreenInfo() : LiveScreenInfo(makeLiveScreen) {}

LiveScreenInfo::LiveScreenInfo(ScreenMaker makeScreen) : QObject(nullptr), m_makeScreen(makeScreen)
{
    // Counting first, so that the count has taken in a change when followScreens() runs.
    tessellon::screenListChanges();
    // An engine may run under a mere QCoreApplication, which has no screens to follow.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::screenAdded, this, &LiveScreenInfo::followScreens);
        connect(application, &QGuiApplication::screenRemoved, this, &LiveScreenInfo::followScreens);
        connect(application, &QGuiApplication::primaryScreenChanged, this,
                &LiveScreenInfo::followScreens);
    }
    takeScreens();
    updateAll();
}

LiveScreenInfo::~LiveScreenInfo()
{
    // In the order they were made; the list goes first, so nothing points at a deleted one.
    m_screens.clear();
    for (std::unique_ptr<LiveScreen> &screen : m_ownedScreens)
        screen.reset();
}

QQmlListProperty<LiveScreen> LiveScreenInfo::screens()
{
    return QQmlListProperty<LiveScreen>(this, &m_screens, &LiveScreenInfo::screenCount,
                                        &LiveScreenInfo::screenAt);
}

int LiveScreenInfo::screenCount(QQmlListProperty<LiveScreen> *list)
{
    return listed(list).size();
}

LiveScreen *LiveScreenInfo::screenAt(QQmlListProperty<LiveScreen> *list, int index)
{
    const QList<LiveScreen *> &screens = listed(list);
    return index >= 0 && index < screens.size() ? screens.at(index) : nullptr;
}

LiveScreen *LiveScreenInfo::listedAt(int index) const
{
    return index >= 0 && index < m_screens.size() ? m_screens.at(index) : nullptr;
}

bool LiveScreenInfo::takeScreens()
{
    const QList<QScreen *> qtScreens = QGuiApplication::screens();
    QList<LiveScreen *> screens;
    screens.reserve(qtScreens.size());
    for (QScreen *qtScreen : qtScreens) {
        // A QScreen that Qt has deleted reads null here, so a new QScreen at the same address
        // gets a LiveScreen of its own.
        const auto held =
            std::find_if(m_screens.cbegin(), m_screens.cend(),
                         [qtScreen](LiveScreen *s) { return s->screen() == qtScreen; });
        screens.append(held != m_screens.cend() ? *held : makeScreen(qtScreen));
    }
    if (screens == m_screens)
        return false;
    const QList<LiveScreen *> before = std::exchange(m_screens, screens);
    for (LiveScreen *screen : before) {
        if (!m_screens.contains(screen))
            screen->leave();
    }
    return true;
}

void LiveScreenInfo::followScreens()
{
    if (!takeScreens())
        return;
    updateAll();
    emit screensChanged();
}

void LiveScreenInfo::updateAll()
{
    const std::uint64_t change = tessellon::screenListChanges();
    // A copy: the signals that these emit may reach code that changes the screens.
    const QList<LiveScreen *> screens = m_screens;
    const tessellon::IdentificationPass pass;
    for (int i = 0; i < screens.size(); ++i) {
        screens.at(i)->setIndex(i);
        screens.at(i)->identify(change);
    }
    updateDesktopRect();
    const QSize rate = tessellon::compositionRefreshRate();
    if (rate != m_refreshRate) {
        m_refreshRate = rate;
        emit refreshRateChanged();
    }
}

void LiveScreenInfo::updateDesktopRect()
{
    QRect desktop;
    for (const LiveScreen *screen : qAsConst(m_screens))
        desktop = desktop.united(screen->geometry());
    if (desktop == m_desktopRect)
        return;
    m_desktopRect = desktop;
    emit desktopRectChanged();
}

LiveScreen *LiveScreenInfo::makeScreen(QScreen *screen)
{
    m_ownedScreens.push_back(m_makeScreen(screen));
    LiveScreen *made = m_ownedScreens.back().get();
    // Reached from QML through a list property: the engine must never collect it.
    QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    connect(made, &LiveScreen::geometryChanged, this, &LiveScreenInfo::updateDesktopRect);
    return made;
}
