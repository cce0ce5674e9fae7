// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tessellon {

// Bytes as the bytes of a word, the first byte lowest, whatever the machine's byte order: for
// decoders that test or move several bytes at once. One load or store where the machine is
// little-endian; byte by byte, as portable C++ has no other way to tell the order, elsewhere.

template <typename Word> Word loadWord(const void *bytes)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
#else
    const auto *byte = static_cast<const std::uint8_t *>(bytes);
    Word word = 0;
    for (std::size_t i = 0; i < sizeof word; ++i)
        word |= static_cast<Word>(static_cast<Word>(byte[i]) << 8 * i);
    return word;
#endif
}

template <typename Word> void storeWord(Word word, void *out)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(out, &word, sizeof word);
#else
    auto *byte = static_cast<std::uint8_t *>(out);
    for (std::size_t i = 0; i < sizeof word; ++i)
        byte[i] = static_cast<std::uint8_t>(word >> 8 * i);
#endif
}

} // namespace tessellon
