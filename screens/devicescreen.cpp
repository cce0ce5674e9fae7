// SPDX-License-Identifier: MIT
#include "devicescreen.h"

#include "monitoridentity.h"

QString DeviceScreen::serialNumber() const
{
    // Worked out from monitor() at each call and not kept here, so the four getters follow
    // whichever monitor it currently gives.
    return monitor() ? QString::fromStdString(tessellon::serialNumberOf(monitor()->entry.record))
                     : QString();
}

QString DeviceScreen::pnpId() const
{
    return monitor() ? QString::fromStdString(monitor()->entry.pnpId) : QString();
}

int DeviceScreen::manufactureYear() const
{
    return monitor() ? monitor()->entry.record.manufactureYear : 0;
}

int DeviceScreen::manufactureWeek() const
{
    // Unlike the year, the week isn't passed on raw: its field may hold 255, which is no week.
    return monitor() ? tessellon::manufactureWeekOf(monitor()->entry.record) : 0;
}
