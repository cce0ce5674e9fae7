// SPDX-License-Identifier: MIT
#include "displaydevicereport.h"

#include "reporttext.h"

#include <cstdint>

namespace tessellon {

namespace {

// Prints a display device record as a text report: the identifying fields first, then a yes/no
// line per state flag. The stream operator pairs each flag table with its own flags field of the
// record, and writeFlagLines does the masking for both. The order of a table's entries is the
// order of the printed lines.
struct FlagLine
{
    const char *label;
    std::uint32_t bit;
};

// DISPLAY_DEVICE_ACTIVE and DISPLAY_DEVICE_ATTACHED_TO_DESKTOP are the same bit of an output's
// state flags, so the "Active device" and "Desktop device" lines always agree.
constexpr FlagLine displayFlagLines[] = {
    {"  Active device............ ", DISPLAY_DEVICE_ACTIVE},
    {"  Primary device........... ", DISPLAY_DEVICE_PRIMARY_DEVICE},
    {"  Mirror device............ ", DISPLAY_DEVICE_MIRRORING_DRIVER},
    {"  Spruned device........... ", DISPLAY_DEVICE_MODESPRUNED},
    {"  Removable device......... ", DISPLAY_DEVICE_REMOVABLE},
    {"  VGA Compatible device.... ", DISPLAY_DEVICE_VGA_COMPATIBLE},
    {"  Desktop device........... ", DISPLAY_DEVICE_ATTACHED_TO_DESKTOP},
    {"  Multi driver device...... ", DISPLAY_DEVICE_MULTI_DRIVER},
    {"  Remote display device.... ", DISPLAY_DEVICE_REMOTE},
    {"  Disconnect device........ ", DISPLAY_DEVICE_DISCONNECT},
    {"  TS Compatible............ ", DISPLAY_DEVICE_TS_COMPATIBLE},
};

// DISPLAY_DEVICE_ACTIVE is in both tables, but here it is tested against monitorFlags, so "Active
// display" can differ from "Active device".
constexpr FlagLine monitorFlagLines[] = {
    {"  Active display........... ", DISPLAY_DEVICE_ACTIVE},
    {"  Attached display......... ", DISPLAY_DEVICE_ATTACHED},
};

// Taking the table by reference lets the compiler deduce its length, so an added entry needs no
// other change. With flags 0x5, the lines for bits 0x1 and 0x4 get true and the one for 0x8 false.
template <std::size_t Count>
void writeFlagLines(std::ostream &stream, const FlagLine (&lines)[Count], std::uint32_t flags)
{
    for (const FlagLine &line : lines)
        stream << line.label << yesNo((flags & line.bit) != 0) << std::endl;
}

} // namespace

std::ostream &operator<<(std::ostream &stream, const DisplayDeviceRecord &record)
{
    stream << "Display" << std::endl;
    // The separator is a single backslash, written whatever the two names hold.
    stream << "  Device Name.............. " << fieldText(record.displayName) << '\\'
           << fieldText(record.monitorName) << std::endl;
    stream << "  Plug and Play ID......... " << fieldText(record.pnpId) << std::endl;
    stream << "  Hardware................. " << fieldText(record.displayString) << std::endl;
    stream << "  Windows description...... " << fieldText(record.monitorString) << std::endl;
    stream << "States" << std::endl;
    writeFlagLines(stream, displayFlagLines, record.displayFlags);
    stream << "  ------------------------- " << std::endl;
    writeFlagLines(stream, monitorFlagLines, record.monitorFlags);
    return stream;
}

} // namespace tessellon
