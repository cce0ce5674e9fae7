// SPDX-License-Identifier: MIT
#pragma once

#include "displaychangenotices.h"
#include "identificationsettings.h"
#include "livescreen.h"
#include "monitorsnapshot.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <memory>
#include <vector>

// What the ScreenInfo of every live version (1.1 and later) does, whatever its screens' type
// (ScreenList makes them): `desktopRect` and `refreshRate` with their change signals,
// identifyAgain(), the monitor snapshot that the screens are identified in, and the screens'
// lives. QML never names it, but its tooling shows it (plugins.qmltypes) as the prototype of
// those ScreenInfo types, hence its name. It holds its own snapshot and its own
// display notices: nothing here is shared between two of them.
//
// Besides every change of Qt's screens, each burst of the window system's display notices
// (DisplayChangeNotices) has the screens identified again: Qt 5 signals no monitor swapped on
// an output at the same mode. A new monitor's EDID may reach the registry a moment after its
// notice, while the registry still holds the old monitor's, so every screen is read again
// RereadAfterMs after the burst's identification, whatever it found, then not until the next
// notice or change. A read that finds what a screen shows signals nothing.
//
// A screen lives while it is listed; once it has left, it stays valid for whoever still holds
// it, and is freed when nothing does: at once when QML never had it, else by the JavaScript
// engine's garbage collector once no reference remains, at the latest with this object.
class LiveScreenInfoBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QRect desktopRect READ desktopRect NOTIFY desktopRectChanged)
    Q_PROPERTY(QSize refreshRate READ refreshRate NOTIFY refreshRateChanged)

public:
    ~LiveScreenInfoBase() override;

    QRect desktopRect() const { return m_desktopRect; }
    QSize refreshRate() const { return m_refreshRate; }

    // Takes a new monitor snapshot and identifies every listed screen in it again, as on every
    // change of Qt's screens: for a change that Qt doesn't signal, such as another monitor on
    // the same output (connect the window system's display notices here). Each screen signals
    // only the facts that changed. An incomplete walk of the devices keeps the monitors that the
    // previous snapshot had. GUI thread; QML may call it, for a change that sends no notice.
    Q_INVOKABLE void identifyAgain();

    // The notices this object identifies again on; anything that learns of a display change by
    // other means may hand it on there, and so may tests.
    DisplayChangeNotices &displayChangeNotices() { return m_notices; }

    // The waits before each read again after a burst's identification, each counted from that
    // identification.
    static constexpr int RereadAfterMs[] = {1000, 3000};

signals:
    void screensChanged();
    void desktopRectChanged();
    void refreshRateChanged();

protected:
    explicit LiveScreenInfoBase(IdentificationSettings settings);

    tessellon::MakerNames makerNames() const { return m_settings.names; }
    // Takes ownership of a screen made for the list.
    void adopt(std::unique_ptr<LiveScreen> screen);
    // QML reads `screen` through the list: once it leaves, QML may still hold it.
    void handOut(LiveScreen *screen);
    // The list is now `listed`, in Qt's order, and `left` have left it: they read empty from now
    // on. Identifies the screens, and emits screensChanged() when `announce`.
    void follow(const QList<LiveScreen *> &listed, const QList<LiveScreen *> &left, bool announce);

private:
    struct Owned
    {
        std::unique_ptr<LiveScreen> screen;
        bool handedOut = false;
    };

    void identifyOnNotices();
    void reread();
    // Starts the wait for read again `m_rereads`, if one is left.
    void scheduleReread();
    void release(LiveScreen *screen);
    void updateDesktopRect();
    void updateRefreshRate();

    const IdentificationSettings m_settings;
    tessellon::MonitorSnapshot m_snapshot;
    QList<LiveScreen *> m_listed;
    std::vector<Owned> m_owned;            // every listed screen
    std::vector<LiveScreen *> m_handedOff; // left, owned by the JavaScript engine, alive
    QRect m_desktopRect;
    QSize m_refreshRate = {-1, -1};
    DisplayChangeNotices m_notices;
    QTimer m_reread;
    int m_rereads = 0; // reads again made since the last burst of notices
};
