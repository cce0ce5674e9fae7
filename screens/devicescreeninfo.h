// SPDX-License-Identifier: MIT
#pragma once

#include "devicescreen.h"
#include "screenlist.h"

#include <QQmlListProperty>

// ScreenInfo as version 1.2 of the module shows it: 1.1's, over DeviceScreens.
class DeviceScreenInfo : public ScreenList<DeviceScreen>
{
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<DeviceScreen> screens READ screens NOTIFY screensChanged)

public:
    explicit DeviceScreenInfo(IdentificationSettings settings) : ScreenList(settings) {}
};
