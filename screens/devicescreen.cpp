// SPDX-License-Identifier: MIT
#include "devicescreen.h"

#include "qmltext.h"

QString DeviceScreen::serialNumber() const
{
    if (!monitor())
        return {};
    const tessellon::MonitorRecord &record = monitor()->entry.record;
    const QString text = tessellon::qmlText(record.serialText);
    if (!text.isEmpty() || record.serialNumber == 0)
        return text;
    return QString::number(record.serialNumber);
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
    const int week = monitor() ? monitor()->entry.record.manufactureWeek : 0;
    return week == 255 ? 0 : week;
}
