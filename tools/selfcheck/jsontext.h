// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace tessellon {

// `text` as a quoted JSON string. Quotes, backslashes and control characters are escaped;
// UTF-8 passes as it is, and every byte that is not part of a well-formed UTF-8 sequence (a
// monitor's Latin-1, a file name in another encoding) becomes U+FFFD, one for each maximal
// broken part, so that the line is always valid UTF-8.
std::string jsonString(std::string_view text);

// `value` in the fewest digits that read back as the same double ("2.2", "60", "0.6328125");
// null for what JSON has no number for.
std::string jsonNumber(double value);

} // namespace tessellon
