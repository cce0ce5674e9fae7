// SPDX-License-Identifier: MIT
#include "displaytext.h"

namespace tessellon {

namespace {

// Narrows a field to a view by moving two indexes, without copying.
bool isPrintableAscii(char c)
{
    // 0xFF fails whether char is signed (-1) or unsigned (255).
    return c >= 0x20 && c <= 0x7E;
}

} // namespace

std::string_view displayText(const char *field, std::size_t size)
{
    std::size_t end = 0;
    while (end < size && isPrintableAscii(field[end]))
        ++end;
    std::size_t begin = 0;
    while (begin < end && field[begin] == ' ')
        ++begin;
    // After only spaces `begin` equals `end`, giving an empty view.
    while (end > begin && field[end - 1] == ' ')
        --end;
    return std::string_view(field + begin, end - begin);
}

} // namespace tessellon
