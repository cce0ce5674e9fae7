// SPDX-License-Identifier: MIT
#pragma once

#include "physicalscreen.h"
#include "screenlist.h"

#include <QQmlListProperty>

// ScreenInfo as version 1.3 of the module shows it: 1.2's, over PhysicalScreens.
class PhysicalScreenInfo : public ScreenList<PhysicalScreen>
{
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<PhysicalScreen> screens READ screens NOTIFY screensChanged)

public:
    explicit PhysicalScreenInfo(IdentificationSettings settings) : ScreenList(settings) {}
};
