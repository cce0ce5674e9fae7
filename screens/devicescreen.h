// SPDX-License-Identifier: MIT
#pragma once

#include "livescreen.h"

#include <QString>

// A screen as version 1.2 of the module shows it: a LiveScreen of 1.1 whose monitor is found by
// the monitor device on the screen's output, so that two monitors of one model each show their
// own, with the facts that tell one monitor from another: `serialNumber`, `pnpId`,
// `manufactureYear`, `manufactureWeek`, settled with `model` whenever the screens are
// identified again. `manufacturer` is the maker's registered name (registeredmanufacturers.h).
// Created and owned by DeviceScreenInfo; QML can read it but not create it.
class DeviceScreen : public LiveScreen
{
    Q_OBJECT
    Q_PROPERTY(QString serialNumber READ serialNumber NOTIFY serialNumberChanged)
    Q_PROPERTY(QString pnpId READ pnpId NOTIFY pnpIdChanged)
    Q_PROPERTY(int manufactureYear READ manufactureYear NOTIFY manufactureYearChanged)
    Q_PROPERTY(int manufactureWeek READ manufactureWeek NOTIFY manufactureWeekChanged)

public:
    explicit DeviceScreen(QScreen *screen);

    // The serial number descriptor's text, cleaned as QML texts are; without one the EDID's
    // 32-bit serial number in decimal, unless it is 0; else "".
    QString serialNumber() const { return m_device.serialNumber; }
    // "SAM04EA"; "" when unidentified.
    QString pnpId() const { return m_device.pnpId; }
    // As the EDID gives them; a week of 0 or 255 (none, or the year is a model year) reads 0.
    // Both 0 when unidentified.
    int manufactureYear() const { return m_device.manufactureYear; }
    int manufactureWeek() const { return m_device.manufactureWeek; }

signals:
    void serialNumberChanged();
    void pnpIdChanged();
    void manufactureYearChanged();
    void manufactureWeekChanged();

protected:
    const tessellon::MonitorRecord &findMonitor(QScreen *screen,
                                                std::uint64_t screensChange) override;
    void showMonitor(const tessellon::MonitorRecord &record) override;

private:
    struct Device
    {
        QString serialNumber;
        QString pnpId;
        int manufactureYear = 0;
        int manufactureWeek = 0;
    };

    Device m_device;
};
