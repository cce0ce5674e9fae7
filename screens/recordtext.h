#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace tessellon {

// A record's text field as QML gets it: the bytes up to the first NUL, never past the array.
template <std::size_t N> QString recordText(const char (&field)[N])
{
    return QString::fromUtf8(field, static_cast<int>(qstrnlen(field, N)));
}

} // namespace tessellon
