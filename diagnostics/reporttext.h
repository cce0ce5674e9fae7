// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace tessellon {

// A fixed-width text field of a record: the characters before its first NUL, and never more
// than the field holds, so that a field filled to its last byte is not read past.
template <std::size_t Width> std::string_view fieldText(const char (&field)[Width])
{
    return std::string_view(
        field, static_cast<std::size_t>(std::find(field, field + Width, '\0') - field));
}

inline const char *yesNo(bool set)
{
    return set ? "Yes" : "No";
}

} // namespace tessellon
