// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <type_traits>

namespace tessellon {

// What one monitor says about itself in its EDID base block, plus the description that the
// device registry keeps for it. A plain fixed-size record: copied by value, never points
// elsewhere; every text is a NUL-terminated byte string within its array. The all-zero
// record is the empty record (empty texts, zero numbers, valid false).
struct MonitorRecord
{
    char manufacturerCode[4];   // three letters of the EDID manufacturer ID
    char productCode[5];        // four upper-case hex digits, most significant first
    std::uint32_t serialNumber; // EDID bytes 12-15
    std::uint16_t manufactureYear;
    std::uint8_t manufactureWeek; // 255: the year is a model year
    std::uint8_t edidVersion;
    std::uint8_t edidRevision;
    char manufacturerName[14];    // from the manufacturer table, else the three letters
    char modelName[56];           // every monitor name descriptor's (0xFC) text, joined
    char serialText[14];          // the last monitor serial number descriptor's (0xFF) text
    char windowsDescription[64];  // device description from the registry, not from EDID
    std::uint8_t inputDefinition; // EDID byte 20; analog: signal level bits cleared
    float gamma;
    std::int16_t whiteLevel; // analog only, mV above blank
    std::int16_t syncLevel;  // analog only, mV, 0 or negative
    std::uint16_t widthMm;
    std::uint16_t heightMm;
    std::uint16_t minHorizontalRate; // kHz; EDID 1.4 rates reach 510
    std::uint16_t maxHorizontalRate; // kHz
    std::uint16_t minVerticalRate;   // Hz
    std::uint16_t maxVerticalRate;   // Hz
    std::uint32_t maxPixelClock;     // MHz; 0 without range limits
    bool valid;
};

static_assert(std::is_trivially_copyable_v<MonitorRecord>);
static_assert(std::is_standard_layout_v<MonitorRecord>);

} // namespace tessellon
