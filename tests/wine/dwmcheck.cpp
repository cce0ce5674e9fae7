// SPDX-License-Identifier: MIT
// Asks the Desktop Window Manager for the composition refresh rate as ScreenInfo does: a
// zeroed DWM_TIMING_INFO with cbSize 292 and a null window, rateRefresh on success, 60/1 on a
// failed (negative) HRESULT. A second query with a cbSize one byte short shows that the
// system checks the size and that the fallback path is taken.

#include "win32.h"

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <iostream>

namespace {

static_assert(sizeof(DWM_TIMING_INFO) == 292, "DWM_TIMING_INFO must keep its packed size");

void queryCompositionRate(UINT32 cbSize)
{
    DWM_TIMING_INFO info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = cbSize;
    const HRESULT result = DwmGetCompositionTimingInfo(nullptr, &info);

    std::cout << "cbSize " << cbSize << ": HRESULT 0x" << std::hex << std::setw(8)
              << std::setfill('0') << static_cast<std::uint32_t>(result) << std::dec
              << std::setfill(' ');
    if (result >= 0)
        std::cout << ", refresh rate " << info.rateRefresh.uiNumerator << '/'
                  << info.rateRefresh.uiDenominator << std::endl;
    else
        std::cout << " (failed), refresh rate 60/1 (fallback)" << std::endl;
}

} // namespace

int main()
{
    std::cout << "sizeof(DWM_TIMING_INFO): " << sizeof(DWM_TIMING_INFO) << std::endl;
    queryCompositionRate(sizeof(DWM_TIMING_INFO));
    queryCompositionRate(sizeof(DWM_TIMING_INFO) - 1);
    return 0;
}
