// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessellon::standin {

// The bytes of the file at `path`, kept at their own size; nothing when it is not a regular
// file, can't be read, holds more than `limit` bytes or isn't read by `deadline`. Files given
// by outside hands (sysfs trees, $XAUTHORITY) may name a device node or a FIFO: those are
// never opened, and what is opened never blocks.
std::optional<std::vector<std::uint8_t>> readRegularFile(
    const std::string &path, std::size_t limit,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

} // namespace tessellon::standin
