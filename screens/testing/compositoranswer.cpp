// SPDX-License-Identifier: MIT
#include "compositoranswer.h"

#include "standin/testing/setdevicemodel.h"

namespace tessellon::standin {

void setCompositionTimingFailure(bool fail)
{
    setCompositorAnswer(fail ? std::optional(CompositorAnswer{true, {0, 0}}) : std::nullopt);
}

void setCompositionRefreshRate(UINT32 numerator, UINT32 denominator)
{
    setCompositorAnswer(CompositorAnswer{false, {numerator, denominator}});
}

void resetCompositor()
{
    setCompositorAnswer(std::nullopt);
}

} // namespace tessellon::standin
