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

// The rows keep their historical order; the spellings are the ones this table has always
// shipped with.
constexpr ManufacturerRow ManufacturerTable[] = {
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

static_assert(std::size(ManufacturerTable) == 32);

// The rows by a perfect hash of their codes: the look-up is one multiply, one load and
// one compare, with none of a search's branches, which mispredict over different monitors.
// The slots keep their names in fixed fields, zero to the end, so that a caller copies a
// name with two word moves rather than byte by byte.
constexpr std::size_t NameSize = 14;

struct NameSlot
{
    char name[NameSize];
    std::uint16_t code;
};

// The slot is the top 6 bits of the code times a multiplier, the smallest one that gives the
// 32 codes 32 of the 64 slots; makeSlots refuses a table that it doesn't fit.
constexpr unsigned HashMultiplier = 0x0A37;
constexpr unsigned SlotBits = 6;

constexpr std::size_t slotOf(std::uint16_t code)
{
    return static_cast<std::uint16_t>(code * HashMultiplier) >> (16 - SlotBits);
}

struct NameSlots
{
    NameSlot slots[std::size_t(1) << SlotBits];
    bool perfect = true; // every row has a slot of its own and its name fits the field
};

constexpr NameSlots makeSlots()
{
    NameSlots table{};
    for (const ManufacturerRow &row : ManufacturerTable) {
        NameSlot &slot = table.slots[slotOf(row.code)];
        if (slot.name[0] != '\0')
            table.perfect = false;
        slot.code = row.code;
        std::size_t n = 0;
        for (; row.name[n] != '\0'; ++n) {
            if (n == NameSize - 1) {
                table.perfect = false;
                break;
            }
            slot.name[n] = row.name[n];
        }
        if (n == 0)
            table.perfect = false;
    }
    return table;
}

constexpr NameSlots Slots = makeSlots();
static_assert(Slots.perfect);

// What an empty slot, or a code that shares a slot with a row, finds: no name.
constexpr NameSlot NoName{};

} // namespace

const char *findManufacturerName(std::uint16_t code)
{
    const NameSlot &slot = Slots.slots[slotOf(code)];
    return slot.code == code ? slot.name : NoName.name;
}

} // namespace tessellon
