// SPDX-License-Identifier: MIT
#pragma once

#include "monitorrecord.h"

#include <ostream>

namespace tessellon {

// Writes the report of one monitor record: names, PnP ID, serial text, date, EDID version,
// input type, gamma, size with diagonal, and the range limits when the record has them (17
// lines, else 15). Numbers follow the stream's formatting state, which the report leaves as
// it was; returns the stream.
std::ostream &operator<<(std::ostream &stream, const MonitorRecord &record);

} // namespace tessellon
