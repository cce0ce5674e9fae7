// SPDX-License-Identifier: MIT
#include "edidhexdump.h"

#include <algorithm>
#include <cstddef>

namespace tessellon {

namespace {

// Reads bytes from hexadecimal text in two passes. The text is first cut into trimmed lines, which
// are views into the caller's text, and these are then fed one by one to a parser that appends to
// one byte vector. A heading decides how strict the second pass is: after one, the first line that
// isn't hex ends the dump, while without one such a line rejects the whole text.
constexpr std::string_view Whitespace = " \t\r\f\v";

std::string_view trimmed(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(Whitespace);
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(Whitespace) - first + 1);
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Appends the bytes of one line made of whitespace-separated runs of hex digit pairs; false,
// with `bytes` as it was, when the line is anything else.
bool appendHexLine(std::string_view line, std::vector<std::uint8_t> &bytes)
{
    // Pairs are appended before the rest of the line is known to be hex: "ab zz" stores 0xAB and
    // then fails, so the old size is needed to take it back.
    const std::size_t sizeBefore = bytes.size();
    std::size_t position = 0;
    while (position < line.size()) {
        if (Whitespace.find(line[position]) != std::string_view::npos) {
            ++position;
            continue;
        }
        const int high = hexDigitValue(line[position]);
        // Both digits must be adjacent, so an odd digit fails, whether a space or the line's end
        // follows it.
        const int low = position + 1 < line.size() ? hexDigitValue(line[position + 1]) : -1;
        if (high < 0 || low < 0) {
            bytes.resize(sizeBefore);
            return false;
        }
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        position += 2;
    }
    return true;
}

bool isDumpHeading(std::string_view line)
{
    return line == "edid-decode (hex):" || line == "EDID:";
}

} // namespace

std::optional<EdidHexDump> parseEdidHexDump(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(trimmed(text.substr(start, end - start)));
        start = end + 1;
    }

    const auto heading = std::find_if(lines.begin(), lines.end(), isDumpHeading);
    const bool headed = heading != lines.end();

    EdidHexDump dump;
    auto line = headed ? heading + 1 : lines.begin();
    for (; line != lines.end(); ++line) {
        if (!appendHexLine(*line, dump.bytes)) {
            if (!headed)
                return std::nullopt;
            break;
        }
    }
    if (dump.bytes.empty())
        return std::nullopt;
    // The search starts at the line that stopped the dump, not after it, because that line may
    // itself be the next heading.
    dump.moreDumps = std::find_if(line, lines.end(), isDumpHeading) != lines.end();
    return dump;
}

} // namespace tessellon
