// SPDX-License-Identifier: MIT
#include "monitoridentity.h"

#include "displaytext.h"
#include "registeredmanufacturers.h"

namespace tessellon {

namespace {

constexpr int ModelYearWeek = 255;

} // namespace

MonitorIdentity monitorIdentity(const MonitorRecord &record)
{
    MonitorIdentity identity;
    if (!record.valid)
        return identity;
    identity.model = displayText(record.modelName);
    identity.manufacturer = registeredManufacturerName(record);
    identity.serialNumber = displayText(record.serialText);
    if (identity.serialNumber.empty() && record.serialNumber != 0)
        identity.serialNumber = std::to_string(record.serialNumber);
    identity.pnpId = std::string(record.manufacturerCode) + record.productCode;
    identity.manufactureYear = record.manufactureYear;
    identity.manufactureWeek = record.manufactureWeek == ModelYearWeek ? 0 : record.manufactureWeek;
    return identity;
}

} // namespace tessellon
