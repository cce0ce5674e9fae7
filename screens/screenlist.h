// SPDX-License-Identifier: MIT
#pragma once

#include "screenfollower.h"

#include <QGuiApplication>
#include <QList>
#include <QQmlListProperty>
#include <QScreen>

#include <algorithm>
#include <memory>

// A ScreenFollower over screens of the type `S` (LiveScreen or a subclass): one for every
// screen Qt lists, in Qt's order, made when Qt adds it; a screen that Qt removes leaves the
// list. A version's ScreenInfo derives from it and declares `screens`, read through screens().
template <class S> class ScreenList : public ScreenFollower
{
public:
    // Read-only for QML: the list is Qt's.
    QQmlListProperty<S> screens() { return QQmlListProperty<S>(this, this, &count, &at); }

    // The listed screen of `qtScreen`, handed to QML as screens() hands it; null when none is.
    S *listed(const QScreen *qtScreen)
    {
        if (!qtScreen)
            return nullptr;
        const auto held = std::find_if(m_screens.cbegin(), m_screens.cend(),
                                       [qtScreen](S *s) { return s->screen() == qtScreen; });
        if (held == m_screens.cend())
            return nullptr;
        handOut(*held);
        return *held;
    }

protected:
    explicit ScreenList(IdentificationSettings settings) : ScreenFollower(settings)
    {
        // An engine may run under a mere QCoreApplication, which has no screens to follow.
        if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            const auto take = [this] { takeScreens(true); };
            connect(application, &QGuiApplication::screenAdded, this, take);
            connect(application, &QGuiApplication::screenRemoved, this, take);
            connect(application, &QGuiApplication::primaryScreenChanged, this, take);
        }
        takeScreens(false);
    }

private:
    static ScreenList *owner(QQmlListProperty<S> *list)
    {
        return static_cast<ScreenList *>(list->data);
    }

    static int count(QQmlListProperty<S> *list) { return owner(list)->m_screens.size(); }

    static S *at(QQmlListProperty<S> *list, int index)
    {
        ScreenList *self = owner(list);
        if (index < 0 || index >= self->m_screens.size())
            return nullptr;
        S *screen = self->m_screens.at(index);
        self->handOut(screen);
        return screen;
    }

    // Takes Qt's list of screens, unless it is the list already held (removing the primary
    // screen signals twice).
    void takeScreens(bool announce)
    {
        QList<S *> screens;
        for (QScreen *qtScreen : QGuiApplication::screens()) {
            // A QScreen that Qt has deleted reads null here, so a new QScreen at the same address
            // gets a screen of its own.
            const auto held = std::find_if(m_screens.cbegin(), m_screens.cend(),
                                           [qtScreen](S *s) { return s->screen() == qtScreen; });
            screens.append(held != m_screens.cend() ? *held : make(qtScreen));
        }
        if (announce && screens == m_screens)
            return;
        QList<LiveScreen *> left;
        for (S *screen : qAsConst(m_screens)) {
            if (!screens.contains(screen))
                left.append(screen);
        }
        m_screens = screens;
        QList<LiveScreen *> listed;
        for (S *screen : qAsConst(m_screens))
            listed.append(screen);
        follow(listed, left, announce);
    }

    S *make(QScreen *qtScreen)
    {
        auto screen = std::make_unique<S>(qtScreen, makerNames());
        S *made = screen.get();
        adopt(std::move(screen));
        return made;
    }

    QList<S *> m_screens; // Qt's screens now, in Qt's order
};
