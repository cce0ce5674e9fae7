// SPDX-License-Identifier: MIT
// The display device report and the monitor report over records filled with raw bytes: text
// fields that may fill their whole width without a NUL, any numbers, any stream formatting
// state, and failed streams. A text is written only up to its NUL or its field's end, the
// reports have their fixed number of lines, and the stream's formatting state is kept.

#include "displaydevicereport.h"
#include "fuzzcheck.h"
#include "fuzzstream.h"
#include "monitorreport.h"

#include <algorithm>
#include <sstream>
#include <string>

using namespace tessellon;

namespace {

template <std::size_t N> std::string textOf(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// Sets the formatting state from the input, all but the width, which the first insertion
// uses up by design.
void setFormatting(fuzz::FuzzReader &in, std::ostream &stream)
{
    stream.flags(std::ios_base::fmtflags(in.word()) &
                 (std::ios_base::basefield | std::ios_base::floatfield | std::ios_base::boolalpha |
                  std::ios_base::showbase | std::ios_base::showpoint | std::ios_base::showpos |
                  std::ios_base::uppercase | std::ios_base::unitbuf));
    stream.precision(in.byte());
    stream.fill(char(in.byte()));
}

// Writes `record` and checks that the report begins with `head`, the lines that carry the
// record's texts, followed by `tailLines` more lines that carry none.
template <typename Record>
void checkReport(fuzz::FuzzReader &in, const Record &record, const std::string &head,
                 std::size_t tailLines)
{
    std::ostringstream stream;
    const bool formatted = in.flag();
    if (formatted)
        setFormatting(in, stream);
    const bool failed = in.flag();
    if (failed)
        stream.setstate(std::ios_base::badbit);
    const auto flags = stream.flags();
    const auto precision = stream.precision();
    const char fill = stream.fill();

    std::ostream &returned = stream << record;
    TESSELLON_FUZZ_CHECK(&returned == &stream);
    TESSELLON_FUZZ_CHECK(stream.flags() == flags && stream.precision() == precision &&
                         stream.fill() == fill);
    const std::string report = stream.str();
    if (failed) {
        TESSELLON_FUZZ_CHECK(report.empty() && stream.bad());
        return;
    }
    TESSELLON_FUZZ_CHECK(report.compare(0, head.size(), head) == 0);
    const std::string tail = report.substr(head.size());
    TESSELLON_FUZZ_CHECK(std::size_t(std::count(tail.begin(), tail.end(), '\n')) == tailLines);
    TESSELLON_FUZZ_CHECK(!tail.empty() && tail.back() == '\n');
}

void checkDisplayDeviceReport(fuzz::FuzzReader &in)
{
    DisplayDeviceRecord record;
    in.fill(&record, sizeof record);
    const std::string head = "Display\n"
                             "  Device Name.............. " +
                             textOf(record.displayName) + '\\' + textOf(record.monitorName) +
                             "\n"
                             "  Plug and Play ID......... " +
                             textOf(record.pnpId) +
                             "\n"
                             "  Hardware................. " +
                             textOf(record.displayString) +
                             "\n"
                             "  Windows description...... " +
                             textOf(record.monitorString) + "\n";
    // "States", eleven output flags, the separator, two monitor flags.
    checkReport(in, record, head, 15);
}

void checkMonitorReport(fuzz::FuzzReader &in)
{
    MonitorRecord record;
    in.fill(&record, sizeof record);
    record.valid = in.flag(); // a bool holds 0 or 1 only
    const std::string head = "Monitor\n"
                             "  Model name............... " +
                             textOf(record.modelName) +
                             "\n"
                             "  Windows description...... " +
                             textOf(record.windowsDescription) +
                             "\n"
                             "  Manufacturer............. " +
                             textOf(record.manufacturerName) +
                             "\n"
                             "  Plug and Play ID......... " +
                             textOf(record.manufacturerCode) + textOf(record.productCode) +
                             "\n"
                             "  Serial number............ " +
                             textOf(record.serialText) + "\n";
    // Date, filter driver, separator, EDID revision, input type, the colour heading, gamma,
    // size, then three range lines or the single one.
    checkReport(in, record, head, record.maxPixelClock != 0 ? 11 : 9);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::FuzzReader in(data, size);
    if (in.flag())
        checkMonitorReport(in);
    else
        checkDisplayDeviceReport(in);
    return 0;
}
