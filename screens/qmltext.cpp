// SPDX-License-Identifier: MIT
#include "qmltext.h"

#include "displaytext.h"

namespace tessellon {

// Decodes what displayText() returns for the field as Latin-1, one character per byte, by length.
QString qmlText(const char *field, std::size_t size)
{
    const std::string_view text = displayText(field, size);
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

} // namespace tessellon
