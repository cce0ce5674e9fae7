// SPDX-License-Identifier: MIT
#include "manufacturertable.h"

#include <iterator>

namespace tessellon {

namespace {

struct ManufacturerRow
{
    std::uint16_t code;
    const char *name;
};

// Row 0 is the default answer and is never compared. The rows keep their historical order;
// the spellings are the ones this table has always shipped with.
constexpr ManufacturerRow ManufacturerTable[] = {
    {0x0000, ""},
    {0x4C2D, "Samsung"},       // SAM
    {0x0609, "Acer"},          // API
    {0x0610, "Apple"},         // APP
    {0x0A47, "Bridge"},        // BRG
    {0x0E0C, "Alpha"},         // CPL
    {0x0E11, "Compaq"},        // CPQ
    {0x10A3, "Digital"},       // DEC
    {0x10AC, "Dell"},          // DEL
    {0x1203, "Delta"},         // DPC
    {0x12E5, "Daewoo"},        // DWE
    {0x153A, "Eizo"},          // EIZ
    {0x186D, "Funai"},         // FCM
    {0x1A01, "Fujitsu"},       // FPA
    {0x1AAA, "Fujitsu"},       // FUJ
    {0x1E6D, "LG Electroins"}, // GSM
    {0x1EF9, "Gateway"},       // GWY
    {0x20A9, "Hyundai"},       // HEI
    {0x2134, "Hitachi"},       // HIT
    {0x2283, "Hitachi"},       // HTC
    {0x22F0, "HP"},            // HWP
    {0x25B2, "I.M.R.I"},       // IMR
    {0x3438, "Belinea"},       // MAX
    {0x34A9, "Panasonic"},     // MEI
    {0x3E29, "Optiquest"},     // OQI
    {0x410C, "Philips"},       // PHL
    {0x4DD9, "Sony"},          // SNY
    {0x4D8E, "SoftLab-NSK"},   // SLN
    {0x5034, "Tatung"},        // TAT
    {0x5038, "Ergovision"},    // TAX
    {0x51F3, "Toshiba"},       // TOS
    {0x52CC, "TVLogic"},       // TVL
    {0x5A63, "Viewsonic"},     // VSC
};

constexpr std::size_t RowCount = std::size(ManufacturerTable);
static_assert(RowCount == 33);

// Rows 1 to 32 by ascending code, so that a look-up is a binary search rather than a walk
// over the table. No code occurs twice, so the row found is the one a walk in table order
// would find first.
struct CodeIndex
{
    std::uint8_t rows[RowCount - 1];
};

constexpr CodeIndex makeCodeIndex()
{
    CodeIndex index{};
    for (std::size_t i = 0; i < RowCount - 1; ++i) {
        std::size_t j = i;
        for (; j > 0 && ManufacturerTable[index.rows[j - 1]].code > ManufacturerTable[i + 1].code;
             --j)
            index.rows[j] = index.rows[j - 1];
        index.rows[j] = static_cast<std::uint8_t>(i + 1);
    }
    return index;
}

constexpr bool codesAreUnique(const CodeIndex &index)
{
    for (std::size_t i = 1; i < RowCount - 1; ++i) {
        if (ManufacturerTable[index.rows[i - 1]].code == ManufacturerTable[index.rows[i]].code)
            return false;
    }
    return true;
}

constexpr CodeIndex ByCode = makeCodeIndex();
static_assert(codesAreUnique(ByCode));

} // namespace

const char *findManufacturerName(std::uint16_t code)
{
    std::size_t low = 0;
    std::size_t high = RowCount - 1;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        const ManufacturerRow &row = ManufacturerTable[ByCode.rows[middle]];
        if (row.code == code)
            return row.name;
        if (row.code < code)
            low = middle + 1;
        else
            high = middle;
    }
    return ManufacturerTable[0].name;
}

} // namespace tessellon
