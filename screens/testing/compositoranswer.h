// SPDX-License-Identifier: MIT
#pragma once

// The stand-in compositor's answer, fixed by a test (tessellon_screens_testing, which the
// plug-in doesn't link): a call with the arguments the system accepts gets the answer fixed
// here, or else the stand-in's own. Every call counts in callCounts().compositionTimingInfo.

#include "win32.h"

namespace tessellon::standin {

// Every later call fails (DWM_E_COMPOSITIONDISABLED), until resetCompositor().
void setCompositionTimingFailure(bool fail);
// Every later call succeeds with this ratio, until resetCompositor().
void setCompositionRefreshRate(UINT32 numerator, UINT32 denominator);
// Back to answering from Qt's primary screen.
void resetCompositor();

} // namespace tessellon::standin
