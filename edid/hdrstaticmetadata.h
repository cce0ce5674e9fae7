// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessellon {

// The transfer functions of an HDR Static Metadata Data Block, by bit of its byte 1.
enum HdrTransferFunction : std::uint8_t
{
    TraditionalGammaSdr = 0x01,
    TraditionalGammaHdr = 0x02,
    SmpteSt2084 = 0x04,
    HybridLogGamma = 0x08,
};

// Each transfer function with its name, in the block's bit order.
struct HdrTransferFunctionName
{
    HdrTransferFunction function;
    const char *name;
};
inline constexpr HdrTransferFunctionName HdrTransferFunctionNames[] = {
    {TraditionalGammaSdr, "sdr"},
    {TraditionalGammaHdr, "hdr"},
    {SmpteSt2084, "pq"},
    {HybridLogGamma, "hlg"},
};

// A monitor's HDR capability as its CTA-861 HDR Static Metadata Data Block states it.
struct HdrStaticMetadata
{
    std::uint8_t transferFunctions = 0; // HdrTransferFunction bits
    // Desired content luminances in cd/m²; 0 where the block ends before them or marks them
    // not indicated (code 0 of a maximum; the minimum, a share of the maximum, with it).
    double maxLuminance = 0;
    double maxFrameAverageLuminance = 0;
    double minLuminance = 0;
};

// Decodes the block's `length` bytes after its extended tag into `metadata`; false, with
// `metadata` as it was, when they are fewer than the two bytes that every such block has.
bool decodeHdrStaticMetadata(const std::uint8_t *payload, std::size_t length,
                             HdrStaticMetadata &metadata);

} // namespace tessellon
