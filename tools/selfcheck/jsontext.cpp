// SPDX-License-Identifier: MIT
#include "jsontext.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tessellon {

namespace {

// Writes strings and numbers as JSON text. A string is consumed from its front: bytes below 0x80
// go to the escaper, others to the UTF-8 check, which gives either a length to copy or a length to
// replace. Each turn removes at least one byte, so the loop ends on malformed input too.
constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

bool isContinuation(std::uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 with `broken`
// set to the length of its maximal broken part (at least 1).
std::size_t sequenceLength(std::string_view text, std::size_t &broken)
{
    // The cast matters where char is signed: bytes from 0x80 up would otherwise compare as
    // negative. `text` must not be empty, as the lead byte is read unchecked.
    const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    // The second byte's range narrows for some leads: no overlong forms, no surrogates, nothing
    // past U+10FFFF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // For example, E0 9F BF would be an overlong U+07FF, and ED A0 80 the surrogate U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        broken = 1;
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const bool fits = i < text.size() &&
                          (i == 1 ? byte(i) >= low && byte(i) <= high : isContinuation(byte(i)));
        if (!fits) {
            // The byte that doesn't fit isn't counted, since it may start the next character: E2
            // 82 41 gives 2, and the "A" is kept.
            broken = i;
            return 0;
        }
    }
    return length;
}

void appendEscaped(std::string &out, std::uint8_t byte)
{
    switch (byte) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    if (byte < 0x20) {
        constexpr char HexDigits[] = "0123456789abcdef";
        out += "\\u00";
        out += HexDigits[byte >> 4];
        out += HexDigits[byte & 0x0F];
        return;
    }
    out += static_cast<char>(byte);
}

} // namespace

std::string jsonString(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    while (!text.empty()) {
        const auto byte = static_cast<std::uint8_t>(text.front());
        if (byte < 0x80) {
            appendEscaped(out, byte);
            text.remove_prefix(1);
            continue;
        }
        std::size_t broken = 0;
        if (const std::size_t length = sequenceLength(text, broken)) {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        } else {
            out += ReplacementCharacter;
            text.remove_prefix(broken);
        }
    }
    out += '"';
    return out;
}

std::string jsonNumber(double value)
{
    if (!std::isfinite(value))
        return "null";
    char digits[32];
    // This overload gives the shortest text that reads back exactly, whatever the locale. A double
    // needs at most 24 characters, so the buffer suffices. No terminating null is written, hence
    // the end pointer below.
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

} // namespace tessellon
