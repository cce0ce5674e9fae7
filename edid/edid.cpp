// SPDX-License-Identifier: MIT
#include "edid.h"

#include "detailedtiming.h"
#include "manufacturertable.h"
#include "pnpid.h"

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

    const char *name = findManufacturerName(id);
    std::size_t n = 0;
    while (n < sizeof record.manufacturerName - 1 && name[n] != '\0') {
        record.manufacturerName[n] = name[n];
        ++n;
    }
    // The letters again rather than a copy of the code just stored: a 4-byte read of four
    // byte stores would wait for them to retire.
    if (n == 0)
        writeManufacturerLetters(block, record.manufacturerName);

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
    record.gamma = static_cast<float>(block[GammaOffset]) / 100.0f + 1.0f;
}

// One display descriptor's text: the payload up to its line feed or NUL.
struct DescriptorText
{
    const std::uint8_t *bytes;
    std::size_t length;
    bool continues; // ran all 13 bytes without a line feed: the next name text goes on from it
    bool blank;     // empty or spaces only, which monitors put in a descriptor they don't use
};

DescriptorText descriptorText(const std::uint8_t *descriptor)
{
    const std::uint8_t *payload = descriptor + DescriptorPayloadOffset;
    std::size_t n = 0;
    while (n < DescriptorPayloadSize && payload[n] != TextTerminator && payload[n] != 0)
        ++n;
    // Only a text that starts with a space can be blank.
    std::size_t spaces = 0;
    if (n > 0 && payload[0] == ' ') {
        while (spaces < n && payload[spaces] == ' ')
            ++spaces;
    }
    return {payload, n, n == DescriptorPayloadSize, spaces == n};
}

// Room for the texts of all four descriptors, the spaces between them and the NUL: a name is
// never cut.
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
    }
    std::memcpy(name + length, bytes, count);
    joined.length = length + count;
    joined.continues = text.continues;
}

// A later serial number text replaces an earlier one whole, so a shorter one doesn't keep the
// earlier one's tail; a blank one leaves it standing.
void decodeSerialText(const DescriptorText &text, char (&field)[14])
{
    if (text.blank)
        return;
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.bytes, text.length);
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
        switch (descriptor[DescriptorTagOffset]) {
        case ProductNameTag:
            appendName(descriptorText(descriptor), name, record.modelName);
            break;
        case SerialNumberTag:
            decodeSerialText(descriptorText(descriptor), record.serialText);
            break;
        case RangeLimitsTag:
            decodeRangeLimits(descriptor, record);
            break;
        default:
            break;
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
