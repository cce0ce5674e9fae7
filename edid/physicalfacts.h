// SPDX-License-Identifier: MIT
#pragma once

#include "chromaticity.h"
#include "detailedtiming.h"
#include "displayparameters.h"
#include "extent.h"
#include "hdrstaticmetadata.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace tessellon {

// The monitor as a physical object, as its EDID states it: image size, native mode, colour and
// HDR capability. A plain value beside the MonitorRecord, decoded from the same bytes. Its
// parts are the region decoders' own structs, which they fill in place: the native mode
// (nativeResolution, nativeRefreshRate, nativeInterlaced; detailedtiming.h), the display
// parameters (gamma, bitsPerColor, videoInterface; displayparameters.h), the chromaticity and
// the HDR facts.
struct PhysicalFacts : NativeMode, DisplayParameters
{
    Extent monitorSize; // mm, by the image size rule (imagesize.h); 0 x 0 unknown
    Chromaticity chromaticity;
    HdrStaticMetadata hdr; // no transfer function and 0 luminances without the data block
};

// Decodes the facts from the base block at the start of `bytes` and the extension blocks that
// follow it there, up to the count in the base block's byte 126 and as far as `length` holds
// whole blocks. A CTA-861 or DisplayID extension counts only when its checksums are right. The
// preferred timing is the base block's first detailed timing of 10 MHz or more, or else the
// first CTA-861 extension's, or else the DisplayID extensions' preferred (or first) one. The
// HDR facts are those of the first HDR block in block order, of either kind of extension.
// Returns false, leaving `facts` as it was, when the base block is refused as decodeEdid
// refuses it. Reads nothing past `length`, allocates nothing, may run on any thread.
bool decodePhysicalFacts(const std::uint8_t *bytes, std::size_t length, PhysicalFacts &facts);

// decodePhysicalFacts's work once the base block at the start of `bytes` has passed
// startsWithEdidBaseBlock: fills every field of `facts`.
void fillPhysicalFacts(const std::uint8_t *bytes, std::size_t length, PhysicalFacts &facts);

static_assert(std::is_trivially_copyable_v<PhysicalFacts>);

} // namespace tessellon
