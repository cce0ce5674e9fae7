// SPDX-License-Identifier: MIT
#pragma once

#include "identificationsettings.h"

// What each live version of the module is: the settings its ScreenInfo is registered with.
namespace moduleversions {

// 1.1: the screens followed, each monitor found by its model, named from the short table.
inline constexpr IdentificationSettings Version11 = {tessellon::MonitorMatch::PnpId,
                                                     tessellon::MakerNames::ShortTable};
// 1.2: each monitor device told apart, its maker under the registered name.
inline constexpr IdentificationSettings Version12 = {tessellon::MonitorMatch::Device,
                                                     tessellon::MakerNames::Registered};
// 1.3: identified as 1.2 is; its screens add the monitor as a physical object.
inline constexpr IdentificationSettings Version13 = Version12;

} // namespace moduleversions
