// SPDX-License-Identifier: MIT
#pragma once

#include "hdrstaticmetadata.h"

#include <cstddef>
#include <cstdint>

namespace tessellon {

// Searches a CTA-861 data block collection, the `length` bytes at `dataBlocks`, for its first
// HDR Static Metadata Data Block and decodes it into `metadata`; false, with `metadata` as it
// was, when there is none. The collection sits in a CTA-861 extension before its detailed
// timings, or in a DisplayID section's CTA-861 data block. A data block whose length would run
// past the collection ends the search: neither it nor what follows it is read.
bool findHdrStaticMetadata(const std::uint8_t *dataBlocks, std::size_t length,
                           HdrStaticMetadata &metadata);

} // namespace tessellon
