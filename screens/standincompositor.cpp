// SPDX-License-Identifier: MIT
// DwmGetCompositionTimingInfo of the Win32 stand-in (declared in win32standin.h), beside the Qt
// code that reads it, for it answers from Qt: the refresh rate of Qt's primary screen as the
// ratio rate * 1000 / 1000, unless the stand-in's machine has an answer of its own. It fails
// when there is no primary screen or that reports no rate.

#include "linuxstandin.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

HRESULT DwmGetCompositionTimingInfo(HWND hwnd, DWM_TIMING_INFO *pTimingInfo)
{
    tessellon::standin::Machine &machine = tessellon::standin::machine();
    machine.answered(tessellon::standin::Win32Call::CompositionTimingInfo);
    // Like the system: only the whole desktop's timing (a null window) is known here.
    if (hwnd != nullptr || pTimingInfo == nullptr || pTimingInfo->cbSize != sizeof(DWM_TIMING_INFO))
        return E_INVALIDARG;
    if (const std::optional<HRESULT> answer = machine.compositionTiming(*pTimingInfo))
        return *answer;

    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal hertz = screen ? screen->refreshRate() : 0.0;
    if (!(hertz > 0.0) || hertz > 1.0e6)
        return DWM_E_COMPOSITIONDISABLED;
    pTimingInfo->rateRefresh = {static_cast<UINT32>(qRound(hertz * 1000.0)), 1000};
    return S_OK;
}
