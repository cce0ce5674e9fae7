// SPDX-License-Identifier: MIT
#include "compositoranswer.h"

#include "standin/testing/callcounts.h"

namespace tessellon::standin {

namespace {

// Keeps one process-wide answer that the setters write and the wrapper reads on each call.
struct Compositor
{
    bool fail = false;
    bool fixed = false;
    UNSIGNED_RATIO rate = {0, 0};
};

Compositor &compositor()
{
    static Compositor state;
    return state;
}

} // namespace

void setCompositionTimingFailure(bool fail)
{
    compositor().fail = fail;
}

void setCompositionRefreshRate(UINT32 numerator, UINT32 denominator)
{
    // Replaces the whole state, so an earlier failure setting ends here.
    compositor() = Compositor{false, true, {numerator, denominator}};
}

void resetCompositor()
{
    compositor() = Compositor{};
}

} // namespace tessellon::standin

extern "C" {

// With the linker's --wrap option, calls to the function reach __wrap_ and this name reaches the
// wrapped definition.
HRESULT __real_DwmGetCompositionTimingInfo(HWND, DWM_TIMING_INFO *);

HRESULT __wrap_DwmGetCompositionTimingInfo(HWND hwnd, DWM_TIMING_INFO *pTimingInfo)
{
    using namespace tessellon::standin;
    countCall(&CallCounts::compositionTimingInfo);
    const Compositor &state = compositor();
    const bool accepted =
        hwnd == nullptr && pTimingInfo != nullptr && pTimingInfo->cbSize == sizeof(DWM_TIMING_INFO);
    // Tested before the fixed rate, so a failure set after a rate wins; arguments not accepted
    // skip both answers and go to the wrapped function.
    if (accepted && state.fail)
        return DWM_E_COMPOSITIONDISABLED;
    if (accepted && state.fixed) {
        pTimingInfo->rateRefresh = state.rate;
        return S_OK;
    }
    return __real_DwmGetCompositionTimingInfo(hwnd, pTimingInfo);
}

} // extern "C"
