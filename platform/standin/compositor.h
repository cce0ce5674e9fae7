// SPDX-License-Identifier: MIT
#pragma once

// The Desktop Window Manager of the Win32 stand-in. DwmGetCompositionTimingInfo (declared in
// win32standin.h) reports the refresh rate of Qt's primary screen as the ratio rate * 1000 / 1000,
// and fails when there is no primary screen or it reports no rate. Tests fix the answer here;
// every call counts in callCounts().compositionTimingInfo.

#include "win32standin.h"

namespace tessellon::standin {

// Every later call fails (DWM_E_COMPOSITIONDISABLED), until resetCompositor().
void setCompositionTimingFailure(bool fail);
// Every later call succeeds with this ratio, until resetCompositor().
void setCompositionRefreshRate(UINT32 numerator, UINT32 denominator);
// Back to answering from Qt's primary screen.
void resetCompositor();

} // namespace tessellon::standin
