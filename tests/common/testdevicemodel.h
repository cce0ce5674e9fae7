// SPDX-License-Identifier: MIT
#pragma once

// Short ways to build the stand-in's device model in tests: monitor devices with their
// registry values, and display outputs with their monitors.

#include "edidblock.h"

#include "standin/devicemodel.h"
#include "standin/testing/callcounts.h"
#include "standin/testing/setdevicemodel.h"

#include <QByteArray>
#include <QTest>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace QTest {
// Shows the texts of the model and of std::string results when a comparison fails.
template <> inline char *toString(const std::string &text)
{
    return QTest::toString(QByteArray::fromStdString(text));
}
} // namespace QTest

namespace testmodel {

using namespace tessellon::standin;

inline std::vector<std::uint8_t> bytesOf(const QByteArray &bytes)
{
    return {bytes.begin(), bytes.end()};
}

// A valid base block of the manufacturer ID `manufacturer` (EDID bytes 8-9, big-endian) and
// the product code `product`, with `model` as its monitor name.
inline QByteArray edidBlock(std::uint16_t manufacturer, std::uint16_t product,
                            const QByteArray &model = {})
{
    EdidBlock block;
    block.set({{8, static_cast<std::uint8_t>(manufacturer >> 8)},
               {9, static_cast<std::uint8_t>(manufacturer & 0xFF)},
               {10, static_cast<std::uint8_t>(product & 0xFF)},
               {11, static_cast<std::uint8_t>(product >> 8)}});
    if (!model.isEmpty())
        block.descriptor(0, 0xFC, model + '\n');
    return block.bytes();
}

inline const QByteArray &samsungEdid() // SAM04EA
{
    static const QByteArray block = edidBlock(0x4C2D, 0x04EA, "SyncMaster");
    return block;
}

inline RegistryValue value(const std::string &name, const QByteArray &data = {},
                           LONG error = ERROR_SUCCESS)
{
    return RegistryValue{name, bytesOf(data), error};
}

// A present monitor whose hardware key holds `values`, in this order.
inline MonitorDevice monitorDevice(std::vector<RegistryValue> values,
                                   const std::string &description = "Generic PnP Monitor")
{
    MonitorDevice device;
    device.values = std::move(values);
    device.description = description;
    return device;
}

// A present monitor whose hardware key holds just its "EDID" value.
inline MonitorDevice monitorDevice(const QByteArray &edid,
                                   const std::string &description = "Generic PnP Monitor")
{
    return monitorDevice(std::vector<RegistryValue>{value("EDID", edid)}, description);
}

// The driver key of the monitor device `instance`, as SPDRP_DRIVER gives it.
inline std::string driverKey(int instance)
{
    char number[16];
    std::snprintf(number, sizeof number, "%04d", instance);
    return std::string("{4d36e96e-e325-11ce-bfc1-08002be10318}\\") + number;
}

inline std::string monitorDeviceId(const std::string &pnpId, int instance = 0)
{
    return "MONITOR\\" + pnpId + "\\" + driverKey(instance);
}

inline DisplayMonitor monitor(const std::string &outputName, const std::string &pnpId,
                              DWORD flags = DISPLAY_DEVICE_ACTIVE | DISPLAY_DEVICE_ATTACHED,
                              int index = 0)
{
    return DisplayMonitor{outputName + "\\Monitor" + std::to_string(index),
                          "Generic PnP Monitor",
                          flags,
                          monitorDeviceId(pnpId, index),
                          {}};
}

inline DisplayOutput output(const std::string &name, std::vector<DisplayMonitor> monitors = {},
                            DWORD flags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)
{
    return DisplayOutput{name, "Tessellon Test Adapter", flags, std::move(monitors)};
}

// "\\.\DISPLAYn", as Windows names its outputs.
inline std::string displayName(int n)
{
    return "\\\\.\\DISPLAY" + std::to_string(n);
}

} // namespace testmodel
