// SPDX-License-Identifier: MIT
#pragma once

#include "devicescreen.h"
#include "livescreeninfo.h"

#include <QQmlListProperty>

// ScreenInfo as version 1.2 of the module shows it: LiveScreenInfo of 1.1 over DeviceScreens.
class DeviceScreenInfo : public LiveScreenInfo
{
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<DeviceScreen> screens READ deviceScreens NOTIFY screensChanged)

public:
    DeviceScreenInfo();

    // Read-only for QML: the list is Qt's.
    QQmlListProperty<DeviceScreen> deviceScreens();

private:
    static int deviceScreenCount(QQmlListProperty<DeviceScreen> *list);
    static DeviceScreen *deviceScreenAt(QQmlListProperty<DeviceScreen> *list, int index);
};
