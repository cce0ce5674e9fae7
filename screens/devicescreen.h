// SPDX-License-Identifier: MIT
#pragma once

#include "livescreen.h"

#include <QString>

// A screen as version 1.2 of the module shows it: a LiveScreen of 1.1 with the facts that tell
// one monitor from another, `serialNumber`, `pnpId`, `manufactureYear` and `manufactureWeek`.
// A monitor found by its PnP ID only (not by its own device) has no serial number, year or
// week: they would be another unit's. Created by DeviceScreenInfo; QML can read it but not
// create it.
class DeviceScreen : public LiveScreen
{
    Q_OBJECT
    Q_PROPERTY(QString serialNumber READ serialNumber NOTIFY serialNumberChanged)
    Q_PROPERTY(QString pnpId READ pnpId NOTIFY pnpIdChanged)
    Q_PROPERTY(int manufactureYear READ manufactureYear NOTIFY manufactureYearChanged)
    Q_PROPERTY(int manufactureWeek READ manufactureWeek NOTIFY manufactureWeekChanged)

public:
    using LiveScreen::LiveScreen;

    // The serial number descriptor's text, cleaned as QML texts are; without one the EDID's
    // 32-bit serial number in decimal, unless it is 0; else "".
    QString serialNumber() const;
    // "SAM04EA"; "" when unidentified.
    QString pnpId() const;
    // As the EDID gives them; a week of 0 or 255 (none, or the year is a model year) reads 0.
    // Both 0 when unidentified.
    int manufactureYear() const;
    int manufactureWeek() const;

signals:
    void serialNumberChanged();
    void pnpIdChanged();
    void manufactureYearChanged();
    void manufactureWeekChanged();
};
