// SPDX-License-Identifier: MIT
#pragma once

#include "extent.h"

namespace tessellon {

// What the walk over an EDID's extension blocks has settled so far. The native mode and the
// HDR facts themselves are written into the caller's PhysicalFacts, once: the HDR facts are those
// of the first HDR block in block order, of either kind of extension.
struct ExtensionWalk
{
    // Whether the preferred timing is known: the base block's, or else the first CTA-861
    // extension's; and the image size that it states.
    bool hasTiming = false;
    Extent timingImageSize;
    bool ctaExtensionSeen = false;
    bool hasHdrStaticMetadata = false;

    // Whether a further CTA-861 extension can change nothing: only the first one gives a
    // timing, and only the first HDR block counts.
    bool ctaSettled() const { return (hasTiming || ctaExtensionSeen) && hasHdrStaticMetadata; }
};

} // namespace tessellon
