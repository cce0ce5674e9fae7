// SPDX-License-Identifier: MIT
#pragma once

#include "livescreen.h"
#include "screenlist.h"

#include <QQmlListProperty>

// ScreenInfo as version 1.1 of the module shows it: the same three properties as ScreenInfo
// 1.0, each with a change signal. `screens` follows Qt's list of screens; on every change of the
// list the screens are identified again and the compositor's refresh rate is read again;
// `desktopRect` follows the screens' geometries as well.
class LiveScreenInfo : public ScreenList<LiveScreen>
{
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<LiveScreen> screens READ screens NOTIFY screensChanged)

public:
    explicit LiveScreenInfo(IdentificationSettings settings) : ScreenList(settings) {}
};
