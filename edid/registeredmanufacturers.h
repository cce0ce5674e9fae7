// SPDX-License-Identifier: MIT
#pragma once

#include "monitorrecord.h"

#include <cstddef>

namespace tessellon {

// A maker's name as a list of PnP IDs gives it, under its three manufacturer letters.
struct RegisteredName
{
    char code[4]; // "SAM"
    const char *name;
};

struct RegisteredNames
{
    const RegisteredName *rows; // by ascending code, each code once
    std::size_t count;
};

// The PnP ID registry as Debian's hwdata ships it (pnp.ids), made into a table that the
// repository keeps (registeredmanufacturertables.cpp, by scripts/update-manufacturer-names), so
// that no program needs the file at run time and every build has the same names.
RegisteredNames registryNames();
// Common codes that the registry lacks, with the names the public EDID repository files their
// monitors under (edid/data/pnp-supplement.tsv).
RegisteredNames supplementNames();

// The name `names` has for the three letters `code`, or null.
const char *findRegisteredName(RegisteredNames names, const char *code);

// Which maker's names a screen shows: the short table's (MonitorRecord::manufacturerName, else
// the three letters), or the registered names of registeredManufacturerName.
enum class MakerNames
{
    ShortTable,
    Registered,
};

// The maker's name that a person recognises, for the monitor of `record`: the registry's name
// for its manufacturer letters, else the supplement's, else the record's own manufacturerName
// (the short table's name, or the three letters; "" for the empty record). UTF-8; never null;
// the text lives as long as the program or, for the record's own, as `record`.
const char *registeredManufacturerName(const MonitorRecord &record);

} // namespace tessellon
