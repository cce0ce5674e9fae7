// SPDX-License-Identifier: MIT
#pragma once

#include "monitorsnapshot.h"
#include "registeredmanufacturers.h"

// What tells the versions of the live screens apart, chosen when a version's types are
// registered. All of them identify again on every change of the screens and on identifyAgain().
struct IdentificationSettings
{
    tessellon::MonitorMatch match; // by the model's PnP ID, or by the monitor device
    tessellon::MakerNames names;   // the short table's maker names, or the registered ones
};
