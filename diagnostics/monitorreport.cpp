// SPDX-License-Identifier: MIT
#include "monitorreport.h"

#include "reporttext.h"

#include <cmath>

namespace tessellon {

namespace {

// EDID marks a model year, rather than a week of manufacture, with week 255.
constexpr std::uint8_t ModelYearWeek = 255;

// Diagonal in inches, in single precision throughout.
float diagonalInches(std::uint16_t widthMm, std::uint16_t heightMm)
{
    // The sides become float before they are squared: as integers they would be multiplied as int,
    // which two large 16-bit values overflow. Sides of 508 and 381 mm give a diagonal of 635 mm,
    // and 635 / 25.4 is 25 in.
    const float width = widthMm;
    const float height = heightMm;
    return std::sqrt(width * width + height * height) / 25.4f;
}

} // namespace

std::ostream &operator<<(std::ostream &stream, const MonitorRecord &record)
{
    // 8-bit fields are widened to int so that they print as numbers, not characters.
    stream << "Monitor" << std::endl;
    // Text fields go through fieldText because a full field has no NUL to stop a plain char array
    // insertion.
    stream << "  Model name............... " << fieldText(record.modelName) << std::endl;
    stream << "  Windows description...... " << fieldText(record.windowsDescription) << std::endl;
    stream << "  Manufacturer............. " << fieldText(record.manufacturerName) << std::endl;
    // The two codes follow each other with nothing between, so "SAM" and "04EA" read as SAM04EA,
    // the form in which the self-check looks records up.
    stream << "  Plug and Play ID......... " << fieldText(record.manufacturerCode)
           << fieldText(record.productCode) << std::endl;
    stream << "  Serial number............ " << fieldText(record.serialText) << std::endl;
    stream << "  Manufacture date......... " << record.manufactureYear;
    // With week 255 the line ends after the year. Every other value is printed as it stands, 0
    // included.
    if (record.manufactureWeek != ModelYearWeek)
        stream << ", ISO week " << static_cast<int>(record.manufactureWeek);
    stream << std::endl;
    stream << "  Filter driver............ Unknown" << std::endl;
    stream << "  ------------------------- " << std::endl;
    stream << "  EDID revision............ " << static_cast<int>(record.edidVersion) << '.'
           << static_cast<int>(record.edidRevision) << std::endl;
    // Only the top bit decides, so 0x80 and 0xA5 both print Digital and 0x25 prints Analog.
    stream << "  Input signal type........ "
           << ((record.inputDefinition & 0x80) != 0 ? "Digital" : "Analog") << std::endl;
    stream << "Color characteristics" << std::endl;
    stream << "  Display gamma............ " << record.gamma << std::endl;
    stream << "  Screen size.............. " << record.widthMm << " x " << record.heightMm
           << " mm (" << diagonalInches(record.widthMm, record.heightMm) << " in)" << std::endl;
    // A maximum pixel clock of 0 stands for a record without range limits. The scan rates are then
    // left out too, whatever they hold, and one line replaces the three.
    if (record.maxPixelClock != 0) {
        stream << "  Horizontal scan range.... " << record.minHorizontalRate << '-'
               << record.maxHorizontalRate << " kHz" << std::endl;
        stream << "  Vertical scan range...... " << record.minVerticalRate << '-'
               << record.maxVerticalRate << " Hz" << std::endl;
        stream << "  Video bandwidth.......... " << record.maxPixelClock << " MHz" << std::endl;
    } else {
        stream << "  Range limits............. Not available" << std::endl;
    }
    return stream;
}

} // namespace tessellon
