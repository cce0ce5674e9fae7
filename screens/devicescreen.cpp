// SPDX-License-Identifier: MIT
#include "devicescreen.h"

#include "qmltext.h"
#include "registeredmanufacturers.h"
#include "screenidentification.h"

#include <utility>

namespace {

QString serialNumberOf(const tessellon::MonitorRecord &record)
{
    const QString text = tessellon::qmlText(record.serialText);
    if (!text.isEmpty() || record.serialNumber == 0)
        return text;
    return QString::number(record.serialNumber);
}

} // namespace

DeviceScreen::DeviceScreen(QScreen *screen) : LiveScreen(screen) {}

const tessellon::MonitorRecord &DeviceScreen::findMonitor(QScreen *screen,
                                                          std::uint64_t screensChange)
{
    return tessellon::identifyCurrentMonitorDevice(screen, screensChange);
}

void DeviceScreen::showMonitor(const tessellon::MonitorRecord &record)
{
    Device device;
    if (record.valid) {
        device.serialNumber = serialNumberOf(record);
        device.pnpId =
            QString::fromLatin1(record.manufacturerCode) + QString::fromLatin1(record.productCode);
        device.manufactureYear = record.manufactureYear;
        const int week = record.manufactureWeek;
        device.manufactureWeek = week == 255 ? 0 : week;
    }
    // Every fact first, then the signals: a slot of one may read the others.
    const Device old = std::exchange(m_device, device);
    setMonitor(tessellon::qmlText(record.modelName),
               QString::fromUtf8(tessellon::registeredManufacturerName(record)));
    if (old.serialNumber != device.serialNumber)
        emit serialNumberChanged();
    if (old.pnpId != device.pnpId)
        emit pnpIdChanged();
    if (old.manufactureYear != device.manufactureYear)
        emit manufactureYearChanged();
    if (old.manufactureWeek != device.manufactureWeek)
        emit manufactureWeekChanged();
}
