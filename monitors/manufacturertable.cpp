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

static_assert(std::size(ManufacturerTable) == 33);

} // namespace

const char *findManufacturerName(std::uint16_t code)
{
    for (auto row = std::begin(ManufacturerTable) + 1; row != std::end(ManufacturerTable); ++row) {
        if (row->code == code)
            return row->name;
    }
    return ManufacturerTable[0].name;
}

} // namespace tessellon
