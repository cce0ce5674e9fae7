// SPDX-License-Identifier: MIT
// decodePhysicalFacts on any bytes of any length, above all its walk over the extension blocks
// and their data blocks: it must never read outside the buffer, it decodes exactly the buffers
// that decodeEdid decodes, every fact stays in the range its fields allow, only the blocks that
// byte 126 counts matter, and the HDR facts are those a plain reference walk finds.

#include "edid.h"
#include "fuzzcheck.h"
#include "physicalfacts.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

using tessellon::PhysicalFacts;

namespace {

bool same(const tessellon::ChromaticityPoint &a, const tessellon::ChromaticityPoint &b)
{
    return a.x == b.x && a.y == b.y;
}

bool same(const PhysicalFacts &a, const PhysicalFacts &b)
{
    return a.monitorSize == b.monitorSize && a.nativeResolution == b.nativeResolution &&
           a.nativeRefreshRate == b.nativeRefreshRate && a.nativeInterlaced == b.nativeInterlaced &&
           a.gamma == b.gamma && same(a.chromaticity.red, b.chromaticity.red) &&
           same(a.chromaticity.green, b.chromaticity.green) &&
           same(a.chromaticity.blue, b.chromaticity.blue) &&
           same(a.chromaticity.white, b.chromaticity.white) && a.bitsPerColor == b.bitsPerColor &&
           a.videoInterface == b.videoInterface &&
           a.hdr.transferFunctions == b.hdr.transferFunctions &&
           a.hdr.maxLuminance == b.hdr.maxLuminance &&
           a.hdr.maxFrameAverageLuminance == b.hdr.maxFrameAverageLuminance &&
           a.hdr.minLuminance == b.hdr.minLuminance;
}

bool isLuminanceMaximum(double value)
{
    return value == 0 || (value >= 50 && value <= 50 * std::exp2(255 / 32.0));
}

bool inUnitRange(const tessellon::ChromaticityPoint &point)
{
    return point.x >= 0 && point.x < 1 && point.y >= 0 && point.y < 1;
}

// The first HDR Static Metadata Data Block of the counted CTA-861 extensions with a right
// checksum, found byte by byte: its transfer function byte and the number of bytes after it.
struct ReferenceHdr
{
    std::uint8_t transferFunctions;
    std::size_t rest;
};

std::optional<ReferenceHdr> referenceHdr(const std::uint8_t *data, std::size_t blocks)
{
    for (std::size_t b = 1; b < blocks; ++b) {
        const std::uint8_t *block = data + 128 * b;
        unsigned sum = 0;
        for (std::size_t i = 0; i < 128; ++i)
            sum += block[i];
        if (block[0] != 0x02 || sum % 256 != 0 || block[1] < 3)
            continue;
        const std::size_t end = block[2];
        if (end < 4 || end > 127)
            continue;
        for (std::size_t at = 4; at < end;) {
            const std::size_t length = block[at] & 0x1F;
            if (at + 1 + length > end)
                break;
            if ((block[at] >> 5) == 7 && length >= 3 && block[at + 1] == 6)
                return ReferenceHdr{std::uint8_t(block[at + 2] & 0x0F), length - 3};
            at += 1 + length;
        }
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    PhysicalFacts before;
    before.gamma = -1;
    PhysicalFacts decoded = before;
    const bool decodes = tessellon::decodePhysicalFacts(data, size, decoded);
    tessellon::MonitorRecord record{};
    TESSELLON_FUZZ_CHECK(decodes == tessellon::decodeEdid(data, size, record));
    if (!decodes) {
        TESSELLON_FUZZ_CHECK(same(decoded, before));
        return 0;
    }
    const PhysicalFacts *facts = &decoded;

    TESSELLON_FUZZ_CHECK((facts->monitorSize.width == 0) == (facts->monitorSize.height == 0));
    TESSELLON_FUZZ_CHECK(facts->monitorSize.width >= 0 && facts->monitorSize.width <= 4095);
    TESSELLON_FUZZ_CHECK(facts->monitorSize.height >= 0 && facts->monitorSize.height <= 4095);
    TESSELLON_FUZZ_CHECK(facts->nativeResolution.width >= 0 &&
                         facts->nativeResolution.width <= 4095);
    TESSELLON_FUZZ_CHECK(facts->nativeResolution.height >= 0 &&
                         facts->nativeResolution.height <= 2 * 4095);
    TESSELLON_FUZZ_CHECK(std::isfinite(facts->nativeRefreshRate) && facts->nativeRefreshRate >= 0);
    TESSELLON_FUZZ_CHECK(facts->gamma == 0 || (facts->gamma >= 1 && facts->gamma <= 3.54));
    TESSELLON_FUZZ_CHECK(inUnitRange(facts->chromaticity.red));
    TESSELLON_FUZZ_CHECK(inUnitRange(facts->chromaticity.green));
    TESSELLON_FUZZ_CHECK(inUnitRange(facts->chromaticity.blue));
    TESSELLON_FUZZ_CHECK(inUnitRange(facts->chromaticity.white));
    TESSELLON_FUZZ_CHECK(
        facts->bitsPerColor == 0 ||
        (facts->bitsPerColor >= 6 && facts->bitsPerColor <= 16 && facts->bitsPerColor % 2 == 0));
    TESSELLON_FUZZ_CHECK(facts->hdr.transferFunctions <= 0x0F);
    TESSELLON_FUZZ_CHECK(isLuminanceMaximum(facts->hdr.maxLuminance));
    TESSELLON_FUZZ_CHECK(isLuminanceMaximum(facts->hdr.maxFrameAverageLuminance));
    TESSELLON_FUZZ_CHECK(facts->hdr.minLuminance >= 0 &&
                         facts->hdr.minLuminance <= facts->hdr.maxLuminance / 100);

    // Only the blocks that byte 126 counts and the buffer holds take part: the buffer cut after
    // them, or with anything after them, gives the same facts.
    const std::size_t blocks = std::min<std::size_t>(1 + data[126], size / 128);
    PhysicalFacts cut;
    TESSELLON_FUZZ_CHECK(tessellon::decodePhysicalFacts(data, blocks * 128, cut));
    TESSELLON_FUZZ_CHECK(same(cut, *facts));
    if (blocks == 1u + data[126]) {
        std::vector<std::uint8_t> longer(data, data + blocks * 128);
        longer.resize(longer.size() + 128, 0x02);
        PhysicalFacts padded;
        TESSELLON_FUZZ_CHECK(tessellon::decodePhysicalFacts(longer.data(), longer.size(), padded));
        TESSELLON_FUZZ_CHECK(same(padded, *facts));
    }

    const std::optional<ReferenceHdr> hdr = referenceHdr(data, blocks);
    TESSELLON_FUZZ_CHECK(facts->hdr.transferFunctions == (hdr ? hdr->transferFunctions : 0));
    TESSELLON_FUZZ_CHECK((facts->hdr.maxLuminance != 0) == (hdr && hdr->rest >= 1));
    TESSELLON_FUZZ_CHECK((facts->hdr.maxFrameAverageLuminance != 0) == (hdr && hdr->rest >= 2));
    if (!hdr || hdr->rest < 3)
        TESSELLON_FUZZ_CHECK(facts->hdr.minLuminance == 0);
    return 0;
}
