// SPDX-License-Identifier: MIT
#pragma once

#include "detailedtiming.h"
#include "extensionwalk.h"
#include "extent.h"
#include "hdrstaticmetadata.h"

#include <cstdint>

namespace tessellon {

// What the DisplayID extensions of an EDID say about the monitor as a physical object, gathered
// block by block. Laptop panels and high-refresh monitors state their real modes there.
struct DisplayIdFacts
{
    bool hasTiming = false;
    bool timingPreferred = false;
    // The first type I or type VII timing marked preferred, else the first one. These timings
    // state no image size.
    NativeMode timing;
    bool hasImageSize = false;
    Extent imageSizeMm; // the first Display Parameters block's, rounded to whole mm
};

// Whether the extension block at `block` is tagged as a DisplayID extension.
inline bool isDisplayIdExtension(const std::uint8_t *block)
{
    return block[0] == 0x70;
}

// Reads the 128-byte extension block at `block` into `facts` when it is a DisplayID 1.x or 2.x
// extension whose block checksum and section checksum are right, and says whether it was one.
// Its CTA-861 data blocks are searched for the HDR block into `hdr` while `walk` has none yet.
// Its section is read only as far as its length keeps it inside the block, and each data block
// only as far as its own length keeps it inside the section: the first that would run past it
// ends the walk.
bool readDisplayIdExtension(const std::uint8_t *block, DisplayIdFacts &facts, ExtensionWalk &walk,
                            HdrStaticMetadata &hdr);

} // namespace tessellon
