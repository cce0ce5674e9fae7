// SPDX-License-Identifier: MIT
#pragma once

#include "monitorrecord.h"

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

// Writes the three letters of the manufacturer ID of the EDID base block at `block`, which
// holds at least 10 bytes, and a NUL into `letters`. Bit 15 is reserved and not part of any
// letter; no letter value is rejected.
inline void writeManufacturerLetters(const std::uint8_t *block, char *letters)
{
    const unsigned id = static_cast<unsigned>(block[8] << 8 | block[9]);
    for (std::size_t i = 0; i < 3; ++i)
        letters[i] = static_cast<char>(((id >> (10 - 5 * i)) & 0x1F) + 0x40);
    letters[3] = '\0';
}

// Writes the PnP ID of the EDID base block at `block`, which holds at least 12 bytes, into the
// two NUL-terminated fields. Byte by byte into the caller's fields: a struct built on the stack
// and copied would be read back whole before its byte stores retire.
inline void writePnpIdOfEdid(const std::uint8_t *block, char (&manufacturer)[4], char (&product)[5])
{
    writeManufacturerLetters(block, manufacturer);
    const unsigned code = static_cast<unsigned>(block[10] | block[11] << 8);
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < 4; ++i)
        product[i] = HexDigits[(code >> (12 - 4 * i)) & 0xF];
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
