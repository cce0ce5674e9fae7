// SPDX-License-Identifier: MIT
#pragma once

#include "livescreen.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QRect>
#include <QSize>

#include <memory>
#include <vector>

// ScreenInfo as version 1.1 of the module shows it: the same three properties as ScreenInfo
// 1.0, each with a change signal. `screens` follows Qt's list of screens: a LiveScreen for
// every screen Qt adds, in Qt's order, and a screen that Qt removes leaves the list. On every
// change of the list the screens are identified again and the compositor's refresh rate is
// read again; `desktopRect` follows the screens' geometries as well. Version 1.2's
// DeviceScreenInfo is the same over screens of its own type.
class LiveScreenInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<LiveScreen> screens READ screens NOTIFY screensChanged)
    Q_PROPERTY(QRect desktopRect READ desktopRect NOTIFY desktopRectChanged)
    Q_PROPERTY(QSize refreshRate READ refreshRate NOTIFY refreshRateChanged)

public:
    LiveScreenInfo();
    ~LiveScreenInfo() override;

    // Read-only for QML: the list is Qt's.
    QQmlListProperty<LiveScreen> screens();
    QRect desktopRect() const { return m_desktopRect; }
    QSize refreshRate() const { return m_refreshRate; }

signals:
    void screensChanged();
    void desktopRectChanged();
    void refreshRateChanged();

protected:
    using ScreenMaker = std::unique_ptr<LiveScreen> (*)(QScreen *);
    // Over screens that `makeScreen` makes: a maker rather than a virtual function, since the
    // constructor makes the first ones.
    explicit LiveScreenInfo(ScreenMaker makeScreen);

    // The list now, for a subclass's own list property.
    int listedCount() const { return m_screens.size(); }
    LiveScreen *listedAt(int index) const;

private:
    static int screenCount(QQmlListProperty<LiveScreen> *list);
    static LiveScreen *screenAt(QQmlListProperty<LiveScreen> *list, int index);

    // Takes Qt's list of screens; false when it is the list already held.
    bool takeScreens();
    void followScreens();
    // Indexes, monitors, the desktop rectangle and the compositor's rate, after a change.
    void updateAll();
    void updateDesktopRect();
    LiveScreen *makeScreen(QScreen *screen);

    const ScreenMaker m_makeScreen;
    QList<LiveScreen *> m_screens; // Qt's screens now, in Qt's order
    QRect m_desktopRect;
    QSize m_refreshRate = {-1, -1};
    // Every LiveScreen made, listed or left: QML may still hold one that left, so each lives
    // until this object goes.
    std::vector<std::unique_ptr<LiveScreen>> m_ownedScreens;
};
