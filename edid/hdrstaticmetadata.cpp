// SPDX-License-Identifier: MIT
#include "hdrstaticmetadata.h"

#include <cmath>

namespace tessellon {

namespace {

// Offsets after the extended tag: the transfer functions, the static metadata types, then
// three optional code values.
constexpr std::size_t TransferFunctionsOffset = 0;
constexpr std::size_t MaxLuminanceOffset = 2;
constexpr std::size_t MaxFrameAverageLuminanceOffset = 3;
constexpr std::size_t MinLuminanceOffset = 4;
constexpr std::size_t MinimumLength = 2;

constexpr std::uint8_t KnownTransferFunctions =
    TraditionalGammaSdr | TraditionalGammaHdr | SmpteSt2084 | HybridLogGamma;

// A maximum's code value CV stands for 50 x 2^(CV / 32) cd/m²; 0 means not indicated. Every
// code's, made once by that expression: std::exp2 cannot run at compile time, and a call for
// each of a block's two maximums costs more than the rest of its decode.
struct MaximumLuminances
{
    double values[256] = {};
    MaximumLuminances()
    {
        for (int codeValue = 1; codeValue < 256; ++codeValue)
            values[codeValue] = 50.0 * std::exp2(codeValue / 32.0);
    }
};

double maximumLuminance(std::uint8_t codeValue)
{
    // Immutable once made; its making is thread-safe, as every local static's is.
    static const MaximumLuminances luminances;
    return luminances.values[codeValue];
}

} // namespace

bool decodeHdrStaticMetadata(const std::uint8_t *payload, std::size_t length,
                             HdrStaticMetadata &metadata)
{
    if (length < MinimumLength)
        return false;
    metadata = HdrStaticMetadata();
    metadata.transferFunctions =
        static_cast<std::uint8_t>(payload[TransferFunctionsOffset] & KnownTransferFunctions);
    if (length > MaxLuminanceOffset)
        metadata.maxLuminance = maximumLuminance(payload[MaxLuminanceOffset]);
    if (length > MaxFrameAverageLuminanceOffset)
        metadata.maxFrameAverageLuminance =
            maximumLuminance(payload[MaxFrameAverageLuminanceOffset]);
    // The minimum is a share of the maximum, max x (CV / 255)² / 100, and so 0 without one.
    if (length > MinLuminanceOffset) {
        const double share = payload[MinLuminanceOffset] / 255.0;
        metadata.minLuminance = metadata.maxLuminance * share * share / 100.0;
    }
    return true;
}

} // namespace tessellon
