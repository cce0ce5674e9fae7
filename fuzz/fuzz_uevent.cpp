// SPDX-License-Identifier: MIT
// isDrmHotplugUevent on any bytes of any length, as the kernel's netlink socket could deliver
// them: it must never read outside the datagram, and it agrees with a plain reading of the
// datagram as NUL-separated fields.

#include "fuzzcheck.h"
#include "standin/drmhotplugsocket.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> fields(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> split(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            split.emplace_back();
        else
            split.back() += char(data[i]);
    }
    if (split.back().empty())
        split.pop_back();
    return split;
}

bool expected(const std::uint8_t *data, std::size_t size)
{
    const std::vector<std::string> split = fields(data, size);
    if (split.empty() || split.front().find('@') == std::string::npos)
        return false;
    bool drm = false;
    bool hotplug = false;
    for (std::size_t i = 1; i < split.size(); ++i) {
        drm = drm || split[i] == "SUBSYSTEM=drm";
        hotplug = hotplug || split[i] == "HOTPLUG=1";
    }
    return drm && hotplug;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // An exact copy, so that a read past the datagram lands outside the allocation.
    const std::vector<char> datagram(data, data + size);
    TESSELLON_FUZZ_CHECK(tessellon::standin::isDrmHotplugUevent(datagram.data(), size) ==
                         expected(data, size));
    return 0;
}
