// SPDX-License-Identifier: MIT
#include "randrnaming.h"

#include <algorithm>

namespace tessellon::standin {

namespace {

// The EDID of the output's one monitor, or null: DRM gives a connector at most one monitor,
// and a monitor without EDID has nothing to pair on.
const std::vector<std::uint8_t> *connectorEdid(const DisplayOutput &output)
{
    if (output.monitors.size() != 1 || output.monitors.front().edid.empty())
        return nullptr;
    return &output.monitors.front().edid;
}

} // namespace

void nameOutputsAfterRandr(DeviceModel &model, const std::vector<RandrOutput> &randrOutputs)
{
    for (DisplayOutput &output : model.outputs) {
        const std::vector<std::uint8_t> *edid = connectorEdid(output);
        if (!edid)
            continue;
        const auto connectorsWithIt = std::count_if(
            model.outputs.begin(), model.outputs.end(), [edid](const DisplayOutput &other) {
                const std::vector<std::uint8_t> *otherEdid = connectorEdid(other);
                return otherEdid && *otherEdid == *edid;
            });
        const auto sameEdid = [edid](const RandrOutput &randr) { return randr.edid == *edid; };
        const auto match = std::find_if(randrOutputs.begin(), randrOutputs.end(), sameEdid);
        if (connectorsWithIt != 1 || match == randrOutputs.end() || match->name.empty() ||
            std::find_if(match + 1, randrOutputs.end(), sameEdid) != randrOutputs.end())
            continue;
        for (DisplayMonitor &monitor : output.monitors) {
            if (monitor.deviceName.compare(0, output.deviceName.size(), output.deviceName) == 0)
                monitor.deviceName.replace(0, output.deviceName.size(), match->name);
        }
        output.deviceName = match->name;
    }
}

} // namespace tessellon::standin
