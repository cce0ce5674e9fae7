// SPDX-License-Identifier: MIT
#pragma once

#include "monitorrecord.h"
#include "wordbytes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessellon {

// A monitor's PnP ID as Windows puts it into the monitor's DeviceID and as records are keyed:
// the three letters of the EDID manufacturer ID (bytes 8-9, big-endian, five bits a letter,
// 1 for 'A') and the product code (bytes 10-11, little-endian) in four upper-case hexadecimal
// digits, "SAM04EA". Header-only, so that the stand-in forms its DeviceIDs the same way.
struct PnpId
{
    char manufacturer[4]; // "SAM"
    char product[5];      // "04EA"
};

// The three letters of the EDID manufacturer ID `id` (bytes 8-9, big-endian) in the low three
// bytes of a word, the first letter lowest, and a zero byte above them. Bit 15 is reserved and
// not part of any letter; no letter value is rejected. All three at once, each five bits into
// a byte of its own and 0x40 added to all of them: 1 for 'A'.
inline std::uint32_t manufacturerLetters(std::uint16_t id)
{
    const std::uint32_t fields = (id >> 10 & 0x1Fu) | (id >> 5 & 0x1Fu) << 8 | (id & 0x1Fu) << 16;
    return fields + 0x404040u;
}

// Writes the three letters of the manufacturer ID of the EDID base block at `block`, which
// holds at least 10 bytes, and a NUL into `letters`.
inline void writeManufacturerLetters(const std::uint8_t *block, char *letters)
{
    storeWord<std::uint32_t>(
        manufacturerLetters(static_cast<std::uint16_t>(block[8] << 8 | block[9])), letters);
}

// The product code `code` in four upper-case hexadecimal digits, most significant first, in
// the bytes of a word, the first lowest. All four at once: the code's two bytes, high first,
// into bytes 0 and 2, each nibble into a byte of its own, '0' added to every byte and 7 more to
// those above 9, which makes them 'A' to 'F'.
inline std::uint32_t productDigits(std::uint16_t code)
{
    const std::uint32_t spread = static_cast<std::uint32_t>(code >> 8 | (code & 0xFFu) << 16);
    const std::uint32_t nibbles = (spread >> 4 & 0x000F000Fu) | (spread & 0x000F000Fu) << 8;
    const std::uint32_t aboveNine = (nibbles + 0x06060606u) >> 4 & 0x01010101u;
    return nibbles + 0x30303030u + aboveNine * 7;
}

// Writes the PnP ID of the EDID base block at `block`, which holds at least 12 bytes, into the
// two NUL-terminated fields. Straight into the caller's fields: a struct built on the stack
// and copied would be read back whole before its stores retire.
inline void writePnpIdOfEdid(const std::uint8_t *block, char (&manufacturer)[4], char (&product)[5])
{
    writeManufacturerLetters(block, manufacturer);
    storeWord<std::uint32_t>(productDigits(static_cast<std::uint16_t>(block[10] | block[11] << 8)),
                             product);
    product[4] = '\0';
}

// Of the EDID base block at `block`, as writePnpIdOfEdid writes it.
inline PnpId pnpIdOfEdid(const std::uint8_t *block)
{
    PnpId pnpId;
    writePnpIdOfEdid(block, pnpId.manufacturer, pnpId.product);
    return pnpId;
}

inline std::string text(const PnpId &pnpId)
{
    return std::string(pnpId.manufacturer) + pnpId.product;
}

// The key of a decoded record; "" for the empty record.
inline std::string pnpIdOf(const MonitorRecord &record)
{
    return std::string(record.manufacturerCode) + record.productCode;
}

} // namespace tessellon
