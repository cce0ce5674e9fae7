// SPDX-License-Identifier: MIT
#include "registeredmanufacturers.h"

#include <algorithm>
#include <cstring>

namespace tessellon {

const char *findRegisteredName(RegisteredNames names, const char *code)
{
    const RegisteredName *end = names.rows + names.count;
    const RegisteredName *found =
        std::lower_bound(names.rows, end, code, [](const RegisteredName &row, const char *key) {
            return std::strcmp(row.code, key) < 0;
        });
    return found != end && std::strcmp(found->code, code) == 0 ? found->name : nullptr;
}

const char *registeredManufacturerName(const MonitorRecord &record)
{
    // The record's letters always end in its array's NUL, so they are a text of at most three.
    for (const RegisteredNames names : {registryNames(), supplementNames()}) {
        if (const char *name = findRegisteredName(names, record.manufacturerCode))
            return name;
    }
    return record.manufacturerName;
}

} // namespace tessellon
