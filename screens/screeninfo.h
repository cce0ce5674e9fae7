// SPDX-License-Identifier: MIT
#pragma once

#include "qmllistindex.h"
#include "screen.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QRect>
#include <QSize>

#include <memory>
#include <vector>

// What QML reaches through the ScreenInfo singleton: a Screen for every screen the application
// had when the engine first used it, the rectangle they cover together and the compositor's
// refresh rate as numerator/denominator. All of it is fixed at construction.
class ScreenInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<Screen> screens READ screens CONSTANT)
    Q_PROPERTY(QRect desktopRect READ desktopRect CONSTANT)
    Q_PROPERTY(QSize refreshRate READ refreshRate CONSTANT)

public:
    ScreenInfo();
    ~ScreenInfo() override;

    // QML may clear the list and append to it. Neither changes who owns a Screen: this object
    // deletes exactly the Screens its constructor made, whatever the list holds by then, and
    // a Screen appended from elsewhere is never deleted here (and reads null once it is gone).
    QQmlListProperty<Screen> screens();
    QRect desktopRect() const { return m_desktopRect; }
    QSize refreshRate() const { return m_refreshRate; }

private:
    static void appendScreen(QQmlListProperty<Screen> *list, Screen *screen);
    static QmlListIndex screenCount(QQmlListProperty<Screen> *list);
    static Screen *screenAt(QQmlListProperty<Screen> *list, QmlListIndex index);
    static void clearScreens(QQmlListProperty<Screen> *list);

    QList<QPointer<Screen>> m_screens;
    QRect m_desktopRect;
    QSize m_refreshRate;
    std::vector<std::unique_ptr<Screen>> m_ownedScreens;
};
