// SPDX-License-Identifier: MIT
#include "randrnaming.h"

#include <string_view>
#include <unordered_map>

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

std::string_view bytesOf(const std::vector<std::uint8_t> &edid)
{
    return {reinterpret_cast<const char *>(edid.data()), edid.size()};
}

} // namespace

void nameOutputsAfterRandr(DeviceModel &model, const std::vector<RandrOutput> &randrOutputs)
{
    if (randrOutputs.empty())
        return;
    // How many connectors and RandR outputs carry each EDID, and the last of the outputs: one
    // pass over each, so that the pairing is linear in both.
    std::unordered_map<std::string_view, std::size_t> connectorsWith;
    for (const DisplayOutput &output : model.outputs) {
        if (const std::vector<std::uint8_t> *edid = connectorEdid(output))
            ++connectorsWith[bytesOf(*edid)];
    }
    struct Outputs
    {
        std::size_t count = 0;
        const RandrOutput *output = nullptr;
    };
    std::unordered_map<std::string_view, Outputs> randrWith;
    for (const RandrOutput &randr : randrOutputs) {
        if (randr.edid.empty() || connectorsWith.find(bytesOf(randr.edid)) == connectorsWith.end())
            continue;
        Outputs &outputs = randrWith[bytesOf(randr.edid)];
        ++outputs.count;
        outputs.output = &randr;
    }

    for (DisplayOutput &output : model.outputs) {
        const std::vector<std::uint8_t> *edid = connectorEdid(output);
        if (!edid || connectorsWith[bytesOf(*edid)] != 1)
            continue;
        const auto match = randrWith.find(bytesOf(*edid));
        if (match == randrWith.end() || match->second.count != 1 ||
            match->second.output->name.empty())
            continue;
        const std::string &name = match->second.output->name;
        for (DisplayMonitor &monitor : output.monitors) {
            if (monitor.deviceName.compare(0, output.deviceName.size(), output.deviceName) == 0)
                monitor.deviceName.replace(0, output.deviceName.size(), name);
        }
        output.deviceName = name;
    }
}

} // namespace tessellon::standin
