// SPDX-License-Identifier: MIT
#include "compositionrefreshrate.h"

#include "logging.h"
#include "win32.h"

#include <QMessageLogger>

#include <cstring>

namespace tessellon {

QSize compositionRefreshRate()
{
    DWM_TIMING_INFO info;
    std::memset(&info, 0, sizeof info);
    static_assert(sizeof info == 292, "DWM_TIMING_INFO is the packed record of dwmapi.h");
    info.cbSize = sizeof info;
    if (DwmGetCompositionTimingInfo(nullptr, &info) < 0) {
        // No file, line or function: the message is the same wherever the library was built.
        QMessageLogger(nullptr, 0, nullptr)
            .critical(lcTessellon(), "DwmGetCompositionTimingInfo failed");
        return QSize(60, 1);
    }
    return QSize(static_cast<int>(info.rateRefresh.uiNumerator),
                 static_cast<int>(info.rateRefresh.uiDenominator));
}

} // namespace tessellon
