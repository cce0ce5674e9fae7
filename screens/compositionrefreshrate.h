// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>

namespace tessellon {

// The Desktop Window Manager's refresh rate for the whole desktop composition, as the ratio it
// reports (width numerator, height denominator); 60/1 when it cannot be read, with one critical
// message "DwmGetCompositionTimingInfo failed" in the category "Tessellon".
QSize compositionRefreshRate();

} // namespace tessellon
