// SPDX-License-Identifier: MIT
#include "qmltext.h"

namespace tessellon {

namespace {

bool isPrintableAscii(char c)
{
    return c >= 0x20 && c <= 0x7E;
}

} // namespace

QString qmlText(const char *field, std::size_t size)
{
    std::size_t end = 0;
    while (end < size && isPrintableAscii(field[end]))
        ++end;
    std::size_t begin = 0;
    while (begin < end && field[begin] == ' ')
        ++begin;
    while (end > begin && field[end - 1] == ' ')
        --end;
    return QString::fromLatin1(field + begin, static_cast<int>(end - begin));
}

} // namespace tessellon
