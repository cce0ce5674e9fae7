// SPDX-License-Identifier: MIT
#pragma once

// A property that a fuzz target checks on every input. A failed check prints what failed and
// aborts, which libFuzzer reports as a crash and saves the input as an artifact.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#define TESSELLON_FUZZ_CHECK(condition)                                                            \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace tessellon::fuzz {

// True when the text field `field` ends within its width.
template <std::size_t N> bool terminated(const char (&field)[N])
{
    return std::memchr(field, '\0', N) != nullptr;
}

} // namespace tessellon::fuzz
