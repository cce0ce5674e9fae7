// SPDX-License-Identifier: MIT
#include "compositor.h"

#include "devicemodel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace tessellon::standin {

namespace {

// HRESULTs of winerror.h.
constexpr HRESULT S_OK_RESULT = 0;
constexpr HRESULT E_INVALIDARG_RESULT = static_cast<HRESULT>(0x80070057);
constexpr HRESULT DWM_E_COMPOSITIONDISABLED_RESULT = static_cast<HRESULT>(0x80263001);

// With both flags false the rate comes from Qt's primary screen; fail is tested before fixed, so
// it wins when both are set.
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
    // Only this flag changes: a fixed rate set earlier survives and answers again once fail is
    // false.
    compositor().fail = fail;
}

void setCompositionRefreshRate(UINT32 numerator, UINT32 denominator)
{
    // Replacing the whole state also clears an earlier forced failure.
    compositor() = Compositor{false, true, {numerator, denominator}};
}

void resetCompositor()
{
    compositor() = Compositor{};
}

} // namespace tessellon::standin

HRESULT DwmGetCompositionTimingInfo(HWND hwnd, DWM_TIMING_INFO *pTimingInfo)
{
    using namespace tessellon::standin;
    // Counted before the argument checks, so rejected calls count too.
    ++callCounts().compositionTimingInfo;
    // Like the system: only the whole desktop's timing (a null window) is known here.
    if (hwnd != nullptr || pTimingInfo == nullptr || pTimingInfo->cbSize != sizeof(DWM_TIMING_INFO))
        return E_INVALIDARG_RESULT;

    const Compositor &state = compositor();
    if (state.fail)
        return DWM_E_COMPOSITIONDISABLED_RESULT;
    if (state.fixed) {
        pTimingInfo->rateRefresh = state.rate;
        return S_OK_RESULT;
    }

    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal hertz = screen ? screen->refreshRate() : 0.0;
    // The negated test also catches NaN; the upper bound keeps hertz * 1000 within 1.0e9, which
    // fits the int that qRound returns.
    if (!(hertz > 0.0) || hertz > 1.0e6)
        return DWM_E_COMPOSITIONDISABLED_RESULT;
    // A rate of 59.94 Hz becomes 59940 / 1000.
    pTimingInfo->rateRefresh = {static_cast<UINT32>(qRound(hertz * 1000.0)), 1000};
    return S_OK_RESULT;
}
