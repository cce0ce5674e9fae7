// SPDX-License-Identifier: MIT
#include "edid.h"

#include "detailedtiming.h"
#include "manufacturertable.h"
#include "pnpid.h"
#include "wordbytes.h"

#include <cstring>
#include <iterator>

namespace tessellon {

namespace {

// Offsets in the EDID 1.x base block (VESA E-EDID, section 3).
constexpr std::size_t ManufacturerIdOffset = 8; // 2 bytes, big-endian; the PnP ID to byte 11
constexpr std::size_t SerialNumberOffset = 12;  // 4 bytes, little-endian
constexpr std::size_t WeekOffset = 16;          // week of manufacture, 255: model year
constexpr std::size_t YearOffset = 17;          // year of manufacture minus 1990

// Video input definition (byte 20).
constexpr std::uint8_t SignalLevelMask = 0x60; // analog: bits 6-5 select the signal levels
constexpr int SignalLevelShift = 5;

// Within an 18-byte descriptor: bytes 0-1 are a pixel clock (non-zero marks a detailed
// timing); a display descriptor has them zero, its tag in byte 3 and 13 bytes of payload.
constexpr std::size_t DescriptorTagOffset = 3;
constexpr std::size_t DescriptorPayloadOffset = 5;
constexpr std::size_t DescriptorPayloadSize = 13;

constexpr std::uint8_t ProductNameTag = 0xFC;
constexpr std::uint8_t RangeLimitsTag = 0xFD;
constexpr std::uint8_t SerialNumberTag = 0xFF;

// Range limits descriptor (offsets within the descriptor).
constexpr std::size_t RateOffsetFlagsOffset = 4;   // EDID 1.4; reserved before
constexpr std::size_t MinVerticalRateOffset = 5;   // Hz
constexpr std::size_t MaxVerticalRateOffset = 6;   // Hz
constexpr std::size_t MinHorizontalRateOffset = 7; // kHz
constexpr std::size_t MaxHorizontalRateOffset = 8; // kHz
constexpr std::size_t MaxPixelClockOffset = 9;     // units of 10 MHz
constexpr std::uint8_t PixelClockNotGiven = 255;

// EDID 1.4 rates above 255: a flag adds 255 to the maximum, and with its second flag to the
// minimum as well (the second flag alone is reserved).
constexpr std::uint8_t MaxVerticalRateOffsetFlag = 0x02;
constexpr std::uint8_t MinVerticalRateOffsetFlag = 0x01;
constexpr std::uint8_t MaxHorizontalRateOffsetFlag = 0x08;
constexpr std::uint8_t MinHorizontalRateOffsetFlag = 0x04;
constexpr std::uint16_t RateOffset = 255;

// Display descriptor text ends at a line feed and is padded with spaces; some monitors end
// it with a NUL instead.
constexpr std::uint8_t TextTerminator = 0x0A;

struct SignalLevels
{
    std::int16_t white;
    std::int16_t sync;
};

// Analog video white and sync levels relative to blank, in mV, by bits 6-5 of byte 20.
constexpr SignalLevels AnalogSignalLevels[4] = {
    {700, -300},
    {714, -286},
    {1000, -400},
    {700, 0},
};

void decodeVendorAndProduct(const std::uint8_t *block, MonitorRecord &record)
{
    const auto id = static_cast<std::uint16_t>(block[ManufacturerIdOffset] << 8 |
                                               block[ManufacturerIdOffset + 1]);
    writePnpIdOfEdid(block, record.manufacturerCode, record.productCode);

    // The table's name field is copied whole, as two overlapping words; a maker it doesn't
    // know, whose field is all zero, is named by its letters. Without a branch, which would
    // mispredict over different monitors. The letters are made again rather than read back
    // from the code just stored: a word read of narrower stores waits for them to retire.
    static_assert(sizeof record.manufacturerName == 14);
    const char *name = findManufacturerName(id);
    std::uint64_t head = loadWord<std::uint64_t>(name);
    const std::uint64_t tail = loadWord<std::uint64_t>(name + 6);
    head |= manufacturerLetters(id) & (std::uint64_t(0) - (head == 0));
    storeWord<std::uint64_t>(head, record.manufacturerName);
    storeWord<std::uint64_t>(tail, record.manufacturerName + 6);

    record.serialNumber = static_cast<std::uint32_t>(block[SerialNumberOffset]) |
                          static_cast<std::uint32_t>(block[SerialNumberOffset + 1]) << 8 |
                          static_cast<std::uint32_t>(block[SerialNumberOffset + 2]) << 16 |
                          static_cast<std::uint32_t>(block[SerialNumberOffset + 3]) << 24;
    record.manufactureWeek = block[WeekOffset];
    record.manufactureYear = static_cast<std::uint16_t>(block[YearOffset] + 1990);
}

void decodeVersion(const std::uint8_t *block, MonitorRecord &record)
{
    record.edidVersion = block[VersionOffset];
    record.edidRevision = block[RevisionOffset];
}

// The gamma of each value of byte 23, (gamma x 100) - 100, computed by the expression that the
// decoder once ran: the same bits, without a division on every block.
struct GammaTable
{
    float values[256];
};

constexpr GammaTable makeGammas()
{
    GammaTable table{};
    for (std::size_t i = 0; i < 256; ++i)
        table.values[i] = static_cast<float>(i) / 100.0f + 1.0f;
    return table;
}

constexpr GammaTable Gammas = makeGammas();

void decodeBasicDisplayParameters(const std::uint8_t *block, MonitorRecord &record)
{
    const std::uint8_t input = block[InputDefinitionOffset];
    if (input & DigitalInputBit) {
        record.inputDefinition = input;
    } else {
        const SignalLevels levels =
            AnalogSignalLevels[(input & SignalLevelMask) >> SignalLevelShift];
        record.whiteLevel = levels.white;
        record.syncLevel = levels.sync;
        record.inputDefinition = static_cast<std::uint8_t>(input & ~SignalLevelMask);
    }
    record.widthMm = static_cast<std::uint16_t>(block[WidthCmOffset] * 10);
    record.heightMm = static_cast<std::uint16_t>(block[HeightCmOffset] * 10);
    record.gamma = Gammas.values[block[GammaOffset]];
}

// Byte-wise tests on a word of eight bytes, without a branch per byte.
constexpr std::uint64_t EveryByte = 0x0101010101010101;
constexpr std::uint64_t HighBits = 0x80 * EveryByte;

// 0x80 in the lowest byte of `word` that equals `value`, and maybe in bytes above it (a
// borrow runs on from an equal byte), nowhere below it: the first match is exact.
std::uint64_t firstByteEqual(std::uint64_t word, std::uint8_t value)
{
    const std::uint64_t zeroWhereEqual = word ^ (value * EveryByte);
    return (zeroWhereEqual - EveryByte) & ~zeroWhereEqual & HighBits;
}

// 0xFF in each byte of `word` before its first line feed or NUL, 0 from there on: the
// lowest bit of the matches less one, all bits where there is none.
std::uint64_t bytesBeforeTextEnd(std::uint64_t word)
{
    const std::uint64_t ends =
        (firstByteEqual(word, TextTerminator) | firstByteEqual(word, 0)) >> 7;
    return (ends & (0 - ends)) - 1;
}

// A 13-byte payload as two overlapping words, bytes 0-7 and bytes 5-12: both within the
// descriptor, so that not even the last one, whose payload ends at byte 125, is read past.
constexpr std::size_t TailOffset = DescriptorPayloadSize - 8;

struct PayloadWords
{
    std::uint64_t head;
    std::uint64_t tail;
};

// One display descriptor's text: the payload up to its line feed or NUL.
struct DescriptorText
{
    PayloadWords words; // the payload, zero from the text's end on
    const std::uint8_t *bytes;
    std::size_t length;
    bool continues; // ran all 13 bytes without a line feed: the next name text goes on from it
    bool blank;     // empty or spaces only, which monitors put in a descriptor they don't use
};

// Without a branch on any byte, as texts end in different places on different monitors.
DescriptorText descriptorText(const std::uint8_t *descriptor)
{
    const std::uint8_t *payload = descriptor + DescriptorPayloadOffset;
    const std::uint64_t head = loadWord<std::uint64_t>(payload);
    const std::uint64_t tail = loadWord<std::uint64_t>(payload + TailOffset);
    const std::uint64_t headText = bytesBeforeTextEnd(head);
    // The tail holds text only where the head's first five bytes all are; then its first end
    // is the text's end.
    const std::uint64_t reachesTail = 0 - (headText >> (8 * TailOffset - 1) & 1);
    const std::uint64_t tailText = bytesBeforeTextEnd(tail) & reachesTail;
    // The bytes of text in the head and in the tail's last five (its first three are the
    // head's last), counted by one multiply that adds up the bytes' low bits.
    const std::uint64_t textBytes = (headText & EveryByte) + (tailText >> 8 * 3 & EveryByte);
    const auto length = static_cast<std::size_t>((textBytes * EveryByte) >> 56);
    constexpr std::uint64_t Spaces = ' ' * EveryByte;
    const bool blank = (((head ^ Spaces) & headText) | ((tail ^ Spaces) & tailText)) == 0;
    return {{head & headText, tail & tailText},
            payload,
            length,
            length == DescriptorPayloadSize,
            blank};
}

// The text and the zeros after it, 13 bytes at `out`.
void storeText(const DescriptorText &text, char *out)
{
    storeWord<std::uint64_t>(text.words.head, out);
    storeWord<std::uint64_t>(text.words.tail, out + TailOffset);
}

// Room for the texts of all four descriptors, the spaces between them and the NUL: a name is
// never cut, and the 13 bytes that storeText writes after at most three texts stay within it.
static_assert(sizeof MonitorRecord::modelName >=
              std::size(DescriptorOffsets) * (DescriptorPayloadSize + 1));

// The name as the descriptor walk joins it.
struct JoinedName
{
    std::size_t length = 0;
    bool continues = false; // the last text filled its descriptor: the next one goes on from it
};

// Monitors spread a long name over several name descriptors ("FLATRON L1510" + "S"), or
// repeat it: each text adds to the name, straight on after a text that filled its
// descriptor, otherwise after one space; a repeat of the name so far adds nothing.
void appendName(const DescriptorText &text, JoinedName &joined,
                char (&name)[sizeof MonitorRecord::modelName])
{
    if (text.blank)
        return;
    std::size_t length = joined.length;
    const std::uint8_t *bytes = text.bytes;
    std::size_t count = text.length;
    if (length == count && std::memcmp(name, bytes, count) == 0)
        return;
    if (length > 0 && !joined.continues) {
        // The field is zero past the name: spaces dropped at the join are zeroed again.
        const std::size_t end = length;
        while (length > 0 && name[length - 1] == ' ')
            --length;
        std::memset(name + length, 0, end - length);
        while (*bytes == ' ') {
            ++bytes;
            --count;
        }
        name[length++] = ' ';
        std::memcpy(name + length, bytes, count);
    } else {
        // The field is zero past the name and has room for 13 more bytes: the text goes in
        // whole, without a copy of varying length.
        storeText(text, name + length);
    }
    joined.length = length + count;
    joined.continues = text.continues;
}

// A later serial number text replaces an earlier one whole, so a shorter one doesn't keep the
// earlier one's tail; a blank one leaves it standing.
void decodeSerialText(const DescriptorText &text, char (&field)[14])
{
    if (text.blank)
        return;
    // The 13 bytes of text and zeros replace the earlier text; byte 13 stays the NUL.
    storeText(text, field);
}

// A rate and the 255 that its offset flag adds when set.
std::uint16_t rate(std::uint8_t value, bool offset)
{
    return static_cast<std::uint16_t>(value + (offset ? RateOffset : 0));
}

void decodeRangeLimits(const std::uint8_t *descriptor, MonitorRecord &record)
{
    // Before EDID 1.4 the flags' byte is reserved: not read.
    const bool offsetFlags = record.edidVersion == 1 && record.edidRevision >= 4;
    const std::uint8_t flags = offsetFlags ? descriptor[RateOffsetFlagsOffset] : 0;
    const bool maxVertical = flags & MaxVerticalRateOffsetFlag;
    const bool maxHorizontal = flags & MaxHorizontalRateOffsetFlag;
    record.minVerticalRate =
        rate(descriptor[MinVerticalRateOffset], maxVertical && (flags & MinVerticalRateOffsetFlag));
    record.maxVerticalRate = rate(descriptor[MaxVerticalRateOffset], maxVertical);
    record.minHorizontalRate = rate(descriptor[MinHorizontalRateOffset],
                                    maxHorizontal && (flags & MinHorizontalRateOffsetFlag));
    record.maxHorizontalRate = rate(descriptor[MaxHorizontalRateOffset], maxHorizontal);
    const std::uint8_t clock = descriptor[MaxPixelClockOffset];
    record.maxPixelClock = clock == PixelClockNotGiven ? 0u : clock * 10u;
}

void decodeDescriptors(const std::uint8_t *block, MonitorRecord &record)
{
    JoinedName name;
    for (const std::size_t offset : DescriptorOffsets) {
        const std::uint8_t *descriptor = block + offset;
        if (isDetailedTiming(descriptor))
            continue;
        const std::uint8_t tag = descriptor[DescriptorTagOffset];
        if (tag == RangeLimitsTag) {
            decodeRangeLimits(descriptor, record);
        } else if (tag == ProductNameTag || tag == SerialNumberTag) {
            // One scan for both texts, which the compiler then keeps inline.
            const DescriptorText text = descriptorText(descriptor);
            if (tag == ProductNameTag)
                appendName(text, name, record.modelName);
            else
                decodeSerialText(text, record.serialText);
        }
    }
}

} // namespace

void fillMonitorRecord(const std::uint8_t *block, MonitorRecord &record)
{
    // Cleared from a zero record rather than by memset, which compilers turn into a slow
    // `rep stos` for a block of this size.
    static constexpr MonitorRecord Cleared{};
    std::memcpy(&record, &Cleared, sizeof record);
    decodeVendorAndProduct(block, record);
    decodeVersion(block, record);
    decodeBasicDisplayParameters(block, record);
    decodeDescriptors(block, record);
    record.valid = true;
}

bool decodeEdid(const std::uint8_t *bytes, std::size_t length, MonitorRecord &record)
{
    // Extension blocks and anything else after the base block are neither decoded nor
    // checked: a broken extension doesn't hide a sound base block.
    if (!startsWithEdidBaseBlock(bytes, length))
        return false;
    // Nothing can fail from here on, so the caller's record is filled in place: it is touched
    // only once the block is known to be good.
    fillMonitorRecord(bytes, record);
    return true;
}

} // namespace tessellon
