// SPDX-License-Identifier: MIT
#pragma once

#include "detailedtiming.h"
#include "hdrstaticmetadata.h"

#include <cstdint>
#include <optional>

namespace tessellon {

// What a CTA-861 extension block says about the monitor as a physical object.
struct CtaExtension
{
    std::optional<DetailedTiming> firstDetailedTiming;
    std::optional<HdrStaticMetadata> hdrStaticMetadata; // the block's first one
};

// The 128-byte extension block at `block` as a CTA-861 extension, or none when it is another
// kind of block or its checksum is wrong. Its data blocks are read only as far as each one's
// length keeps it inside the data area that byte 2 bounds: the first that would run past it
// ends the walk.
std::optional<CtaExtension> readCtaExtension(const std::uint8_t *block);

} // namespace tessellon
