// SPDX-License-Identifier: MIT
// decodePhysicalFacts on any bytes of any length, above all its walk over the extension blocks,
// CTA-861 and DisplayID, and their data blocks: it must never read outside the buffer, it
// decodes exactly the buffers that decodeEdid decodes, decodeWholeEdid gives what the two give,
// every fact stays in the range its fields allow, only the blocks that byte 126 counts matter, and
// the HDR facts, and the DisplayID native mode and image size, are those a plain reference walk
// finds.

#include "edid.h"
#include "fuzzcheck.h"
#include "physicalfacts.h"
#include "wholedecode.h"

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

// The first HDR Static Metadata Data Block found byte by byte in a CTA-861 data block
// collection: its transfer function byte and the number of bytes after it.
struct ReferenceHdr
{
    std::uint8_t transferFunctions;
    std::size_t rest;
    std::uint8_t maximumCode; // the luminance codes, 0 where the block ends before them
    std::uint8_t frameAverageCode;
};

std::optional<ReferenceHdr> referenceHdr(const std::uint8_t *collection, std::size_t end)
{
    for (std::size_t at = 0; at < end;) {
        const std::size_t length = collection[at] & 0x1F;
        if (at + 1 + length > end)
            break;
        if ((collection[at] >> 5) == 7 && length >= 3 && collection[at + 1] == 6)
            return ReferenceHdr{std::uint8_t(collection[at + 2] & 0x0F), length - 3,
                                length >= 4 ? collection[at + 4] : std::uint8_t(0),
                                length >= 5 ? collection[at + 5] : std::uint8_t(0)};
        at += 1 + length;
    }
    return std::nullopt;
}

bool sumsToZero(const std::uint8_t *bytes, std::size_t length)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < length; ++i)
        sum += bytes[i];
    return sum % 256 == 0;
}

// The section of a DisplayID extension block with both checksums right: its data blocks and
// their length, or null.
const std::uint8_t *displayIdSection(const std::uint8_t *block, std::size_t &length)
{
    length = block[2];
    if (block[0] != 0x70 || !sumsToZero(block, 128) || (block[1] >> 4 != 1 && block[1] >> 4 != 2) ||
        5 + length > 126 || !sumsToZero(block + 1, 5 + length))
        return nullptr;
    return block + 5;
}

// What the counted extensions state, walked byte by byte.
struct ReferenceExtensions
{
    bool ctaExtension = false; // a CTA-861 extension with a right checksum
    std::optional<ReferenceHdr> hdr;
    tessellon::Extent displayIdMode; // preferred, else first, type I or VII of 10 MHz or more
    bool displayIdPreferred = false;
    tessellon::Extent displayIdSize; // the first Display Parameters', in mm
};

void referenceDisplayIdBlock(std::uint8_t tag, std::uint8_t revision, const std::uint8_t *payload,
                             std::size_t length, ReferenceExtensions &reference)
{
    if (tag == 0x03 || tag == 0x22) {
        for (std::size_t at = 0; at + 20 <= length; at += 20) {
            const std::uint8_t *d = payload + at;
            const double clock =
                ((d[0] | d[1] << 8 | d[2] << 16) + 1.0) * (tag == 0x03 ? 1e4 : 1e3);
            const bool preferred = d[3] & 0x80;
            if (clock < 1e7 || reference.displayIdPreferred ||
                (!preferred && reference.displayIdMode.width != 0))
                continue;
            reference.displayIdMode = {(d[4] | d[5] << 8) + 1, (d[12] | d[13] << 8) + 1};
            reference.displayIdPreferred = preferred;
        }
    } else if ((tag == 0x01 || tag == 0x21) && length >= 4 && reference.displayIdSize.width == 0) {
        const int width = payload[0] | payload[1] << 8;
        const int height = payload[2] | payload[3] << 8;
        const tessellon::Extent size = tag == 0x21 && (revision & 0x80)
                                           ? tessellon::Extent{width, height}
                                           : tessellon::Extent{(width + 5) / 10, (height + 5) / 10};
        if (size.width != 0 && size.height != 0)
            reference.displayIdSize = size;
    } else if (tag == 0x81 && !reference.hdr) {
        reference.hdr = referenceHdr(payload, length);
    }
}

ReferenceExtensions referenceExtensions(const std::uint8_t *data, std::size_t blocks)
{
    ReferenceExtensions reference;
    for (std::size_t b = 1; b < blocks; ++b) {
        const std::uint8_t *block = data + 128 * b;
        std::size_t length = 0;
        if (block[0] == 0x02 && sumsToZero(block, 128)) {
            reference.ctaExtension = true;
            const std::size_t end = block[2];
            if (block[1] >= 3 && end >= 4 && end <= 127 && !reference.hdr)
                reference.hdr = referenceHdr(block + 4, end - 4);
        } else if (const std::uint8_t *section = displayIdSection(block, length)) {
            for (std::size_t at = 0; at + 3 <= length;) {
                const std::size_t size = section[at + 2];
                if (at + 3 + size > length)
                    break;
                referenceDisplayIdBlock(section[at], section[at + 1], section + at + 3, size,
                                        reference);
                at += 3 + size;
            }
        }
    }
    return reference;
}

// Whether the base block has a detailed timing of 10 MHz or more.
bool baseBlockHasTiming(const std::uint8_t *data)
{
    for (const std::size_t offset : {54, 72, 90, 108}) {
        if ((data[offset] | data[offset + 1] << 8) >= 1000)
            return true;
    }
    return false;
}

// Sets the checksum byte of every whole 128-byte block, and of a DisplayID extension's section
// where its length leaves room, so that mutations reach the walks behind the checksums.
std::vector<std::uint8_t> sealed(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    for (std::size_t start = 0; start + 128 <= size; start += 128) {
        std::uint8_t *block = bytes.data() + start;
        const std::size_t length = block[2];
        if (start > 0 && block[0] == 0x70 && 5 + length < 127) {
            std::uint8_t sum = 0;
            for (std::size_t i = 1; i < 5 + length; ++i)
                sum = std::uint8_t(sum + block[i]);
            block[5 + length] = std::uint8_t(0x100 - sum);
        }
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i < 127; ++i)
            sum = std::uint8_t(sum + block[i]);
        block[127] = std::uint8_t(0x100 - sum);
    }
    return bytes;
}

void check(const std::uint8_t *data, std::size_t size);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    check(data, size);
    const std::vector<std::uint8_t> bytes = sealed(data, size);
    check(bytes.data(), bytes.size());
    return 0;
}

namespace {

void check(const std::uint8_t *data, std::size_t size)
{
    PhysicalFacts before;
    before.gamma = -1;
    PhysicalFacts decoded = before;
    const bool decodes = tessellon::decodePhysicalFacts(data, size, decoded);
    tessellon::MonitorRecord record{};
    TESSELLON_FUZZ_CHECK(decodes == tessellon::decodeEdid(data, size, record));
    // The one-pass decode fills the record and the facts as the two decoders do, and touches
    // neither on bytes that they refuse.
    tessellon::MonitorRecord wholeRecord{};
    wholeRecord.gamma = -1;
    PhysicalFacts wholeFacts = before;
    TESSELLON_FUZZ_CHECK(decodes ==
                         tessellon::decodeWholeEdid(data, size, wholeRecord, wholeFacts));
    TESSELLON_FUZZ_CHECK(same(wholeFacts, decoded));
    if (decodes)
        TESSELLON_FUZZ_CHECK(std::memcmp(&wholeRecord, &record, sizeof record) == 0);
    else
        TESSELLON_FUZZ_CHECK(wholeRecord.gamma == -1);
    if (!decodes) {
        TESSELLON_FUZZ_CHECK(same(decoded, before));
        return;
    }
    const PhysicalFacts *facts = &decoded;

    TESSELLON_FUZZ_CHECK((facts->monitorSize.width == 0) == (facts->monitorSize.height == 0));
    // A DisplayID size reaches 65535 mm, a DisplayID mode 65536 pixels a side.
    TESSELLON_FUZZ_CHECK(facts->monitorSize.width >= 0 && facts->monitorSize.width <= 65535);
    TESSELLON_FUZZ_CHECK(facts->monitorSize.height >= 0 && facts->monitorSize.height <= 65535);
    TESSELLON_FUZZ_CHECK(facts->nativeResolution.width >= 0 &&
                         facts->nativeResolution.width <= 65536);
    TESSELLON_FUZZ_CHECK(facts->nativeResolution.height >= 0 &&
                         facts->nativeResolution.height <= 65536);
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

    const ReferenceExtensions reference = referenceExtensions(data, blocks);
    const std::optional<ReferenceHdr> &hdr = reference.hdr;
    TESSELLON_FUZZ_CHECK(facts->hdr.transferFunctions == (hdr ? hdr->transferFunctions : 0));
    // A luminance code of 0 is not indicated, and the minimum none without the maximum.
    TESSELLON_FUZZ_CHECK((facts->hdr.maxLuminance != 0) == (hdr && hdr->maximumCode != 0));
    TESSELLON_FUZZ_CHECK((facts->hdr.maxFrameAverageLuminance != 0) ==
                         (hdr && hdr->frameAverageCode != 0));
    if (!hdr || hdr->rest < 3 || hdr->maximumCode == 0)
        TESSELLON_FUZZ_CHECK(facts->hdr.minLuminance == 0);

    // Without a timing in the base block or a CTA-861 extension, the mode is DisplayID's.
    if (!baseBlockHasTiming(data) && !reference.ctaExtension)
        TESSELLON_FUZZ_CHECK(facts->nativeResolution == reference.displayIdMode);
    // Without a size in the base block, the size is DisplayID's.
    if (data[21] == 0 || data[22] == 0)
        TESSELLON_FUZZ_CHECK(facts->monitorSize == reference.displayIdSize);
}

} // namespace
