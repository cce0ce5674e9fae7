// SPDX-License-Identifier: MIT
#include "displayidextension.h"

#include "ctadatablocks.h"
#include "edidblocks.h"

#include <cstddef>

namespace tessellon {

namespace {

// DisplayID 1.3, section 3.1, and DisplayID 2.0, section 3.1: the section header, from byte 1
// of the extension block on.
constexpr std::size_t SectionOffset = 1;
constexpr std::size_t VersionOffset = 0;       // version in bits 7-4, revision in bits 3-0
constexpr std::size_t SectionLengthOffset = 1; // bytes of data blocks after the header
constexpr std::size_t SectionHeaderSize = 4;
// The section, its header and its checksum byte must end before the block's own checksum.
constexpr std::size_t MaximumSectionLength =
    EdidBlockSize - 1 - SectionOffset - SectionHeaderSize - 1;

// DisplayID 1.3, section 3.2, and 2.0, section 3.2: a data block's header.
constexpr std::size_t DataBlockTagOffset = 0;
constexpr std::size_t DataBlockRevisionOffset = 1;
constexpr std::size_t DataBlockLengthOffset = 2;
constexpr std::size_t DataBlockHeaderSize = 3;

constexpr std::uint8_t DisplayParametersTag = 0x01;   // DisplayID 1.3, section 4.2
constexpr std::uint8_t TypeITimingTag = 0x03;         // DisplayID 1.3, section 4.4.1
constexpr std::uint8_t DisplayParameters20Tag = 0x21; // DisplayID 2.0, section 4.2
constexpr std::uint8_t TypeVIITimingTag = 0x22;       // DisplayID 2.0, section 4.3.1
constexpr std::uint8_t CtaDataBlockTag = 0x81;        // DisplayID 2.0, section 4.10

// A type I or type VII detailed timing descriptor: each number little-endian and stored as
// one less than its value.
constexpr std::size_t TimingDescriptorSize = 20;
constexpr std::size_t PixelClockOffset = 0; // 3 bytes
constexpr std::size_t TimingOptionsOffset = 3;
constexpr std::size_t HorizontalActiveOffset = 4;
constexpr std::size_t HorizontalBlankingOffset = 6;
constexpr std::size_t VerticalActiveOffset = 12;
constexpr std::size_t VerticalBlankingOffset = 14;
constexpr std::uint8_t PreferredFlag = 0x80;
constexpr std::uint8_t InterlacedFlag = 0x10;
constexpr double TypeIClockUnit = 10000.0; // Hz
constexpr double TypeVIIClockUnit = 1000.0;
constexpr double MinimumPixelClock = 10e6; // Hz: no real mode runs slower

// Display Parameters: the image size first, horizontal then vertical, 16 bits each.
constexpr std::size_t ImageSizeLength = 4;
// DisplayID 2.0: bit 7 of the block's revision byte gives the size in mm, not tenths of one.
constexpr std::uint8_t ImageSizeInMillimetresFlag = 0x80;

int read16(const std::uint8_t *bytes)
{
    return bytes[0] | bytes[1] << 8;
}

int readPlusOne16(const std::uint8_t *bytes)
{
    return read16(bytes) + 1;
}

// One type I or type VII descriptor into `timing`; false, with `timing` as it was, for a clock
// under 10 MHz. An interlaced descriptor gives the frame's lines, and its rate is the field's.
bool decodeTimingDescriptor(const std::uint8_t *descriptor, double clockUnit, NativeMode &timing)
{
    const double clock = ((descriptor[PixelClockOffset] | descriptor[PixelClockOffset + 1] << 8 |
                           descriptor[PixelClockOffset + 2] << 16) +
                          1) *
                         clockUnit;
    if (clock < MinimumPixelClock)
        return false;
    const int horizontalActive = readPlusOne16(descriptor + HorizontalActiveOffset);
    const int horizontalTotal =
        horizontalActive + readPlusOne16(descriptor + HorizontalBlankingOffset);
    const int verticalActive = readPlusOne16(descriptor + VerticalActiveOffset);
    const int verticalTotal = verticalActive + readPlusOne16(descriptor + VerticalBlankingOffset);
    timing.nativeInterlaced = descriptor[TimingOptionsOffset] & InterlacedFlag;
    timing.nativeResolution = {horizontalActive, verticalActive};
    timing.nativeRefreshRate = clock * (timing.nativeInterlaced ? 2 : 1) /
                               (double(horizontalTotal) * double(verticalTotal));
    return true;
}

// The descriptors of a type I (DisplayID 1.3, section 4.4.1) or type VII (DisplayID 2.0,
// section 4.3.1) detailed timing data block: the first marked preferred is kept, and until one
// is, the first of all.
void decodeDetailedTimings(const std::uint8_t *payload, std::size_t length, double clockUnit,
                           DisplayIdFacts &facts)
{
    for (std::size_t offset = 0; offset + TimingDescriptorSize <= length && !facts.timingPreferred;
         offset += TimingDescriptorSize) {
        const std::uint8_t *descriptor = payload + offset;
        const bool preferred = descriptor[TimingOptionsOffset] & PreferredFlag;
        if (!preferred && facts.hasTiming)
            continue;
        if (decodeTimingDescriptor(descriptor, clockUnit, facts.timing)) {
            facts.hasTiming = true;
            facts.timingPreferred = preferred;
        }
    }
}

// Tenths of a mm to whole mm, a half up.
int roundedTenths(int tenths)
{
    return (tenths + 5) / 10;
}

// The image size of a Display Parameters data block, DisplayID 1.3, section 4.2 (in tenths of
// a mm) or DisplayID 2.0, section 4.2 (in tenths, or in mm where the block says so). A size
// under half a mm on either side states none.
void decodeImageSize(const std::uint8_t *payload, std::size_t length, bool inMillimetres,
                     DisplayIdFacts &facts)
{
    if (facts.hasImageSize || length < ImageSizeLength)
        return;
    const int width = read16(payload);
    const int height = read16(payload + 2);
    const Extent size =
        inMillimetres ? Extent{width, height} : Extent{roundedTenths(width), roundedTenths(height)};
    if (size.width == 0 || size.height == 0)
        return;
    facts.imageSizeMm = size;
    facts.hasImageSize = true;
}

// The CTA-861 data block (DisplayID 2.0, section 4.10; tag 0x81 in DisplayID 1.3 too): a
// CTA-861 data block collection, searched for the HDR Static Metadata Data Block.
void decodeCtaDataBlock(const std::uint8_t *payload, std::size_t length, ExtensionWalk &walk,
                        HdrStaticMetadata &hdr)
{
    if (!walk.hasHdrStaticMetadata)
        walk.hasHdrStaticMetadata = findHdrStaticMetadata(payload, length, hdr);
}

void decodeDataBlock(std::uint8_t tag, std::uint8_t revision, const std::uint8_t *payload,
                     std::size_t length, DisplayIdFacts &facts, ExtensionWalk &walk,
                     HdrStaticMetadata &hdr)
{
    switch (tag) {
    case TypeITimingTag:
        decodeDetailedTimings(payload, length, TypeIClockUnit, facts);
        break;
    case TypeVIITimingTag:
        decodeDetailedTimings(payload, length, TypeVIIClockUnit, facts);
        break;
    case DisplayParametersTag:
        decodeImageSize(payload, length, false, facts);
        break;
    case DisplayParameters20Tag:
        decodeImageSize(payload, length, revision & ImageSizeInMillimetresFlag, facts);
        break;
    case CtaDataBlockTag:
        decodeCtaDataBlock(payload, length, walk, hdr);
        break;
    default:
        break;
    }
}

// DisplayID 1.3 and 2.0, section 3.1: a section's version, its length bounded by the block, and
// its checksum, over the header, the data blocks and the checksum byte.
bool isDisplayIdSection(const std::uint8_t *section, std::size_t length)
{
    const int version = section[VersionOffset] >> 4;
    if ((version != 1 && version != 2) || length > MaximumSectionLength)
        return false;
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i <= SectionHeaderSize + length; ++i)
        sum = static_cast<std::uint8_t>(sum + section[i]);
    return sum == 0;
}

} // namespace

bool readDisplayIdExtension(const std::uint8_t *block, DisplayIdFacts &facts, ExtensionWalk &walk,
                            HdrStaticMetadata &hdr)
{
    if (!isDisplayIdExtension(block) || !blockChecksumIsZero(block))
        return false;
    const std::uint8_t *section = block + SectionOffset;
    const std::size_t length = section[SectionLengthOffset];
    if (!isDisplayIdSection(section, length))
        return false;
    const std::uint8_t *dataBlocks = section + SectionHeaderSize;
    std::size_t offset = 0;
    while (offset + DataBlockHeaderSize <= length) {
        const std::uint8_t *header = dataBlocks + offset;
        const std::size_t size = header[DataBlockLengthOffset];
        const std::size_t payload = offset + DataBlockHeaderSize;
        if (payload + size > length)
            break; // runs past the section: neither it nor what follows can be trusted
        decodeDataBlock(header[DataBlockTagOffset], header[DataBlockRevisionOffset],
                        dataBlocks + payload, size, facts, walk, hdr);
        offset = payload + size;
    }
    return true;
}

} // namespace tessellon
