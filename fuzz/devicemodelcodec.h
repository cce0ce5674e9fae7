// SPDX-License-Identifier: MIT
#pragma once

// The stand-in's device model in the fuzz input encoding: the registry fuzzer reads monitor
// devices, the display device fuzzer reads outputs; the seed writer writes both.

#include "fuzzstream.h"

#include "standin/devicemodel.h"

#include <vector>

namespace tessellon::fuzz {

// The device set's availability and the monitor devices.
void readMonitorDevices(FuzzReader &in, standin::DeviceModel &model);
void writeMonitorDevices(FuzzWriter &out, const standin::DeviceModel &model);

// The display outputs with their monitors.
void readOutputs(FuzzReader &in, standin::DeviceModel &model);
void writeOutputs(FuzzWriter &out, const standin::DeviceModel &model);

} // namespace tessellon::fuzz
