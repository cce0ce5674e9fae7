// SPDX-License-Identifier: MIT
#pragma once

// The byte encoding shared by the fuzz targets and the seed writer: the targets read their
// structured input with FuzzReader, the seed writer writes the same layout with FuzzWriter, so
// that seeds reach deep paths from the first run. Every read is defined on any input: past the
// end a reader yields zeros and empty texts, so a mutated input still means something.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tessellon::fuzz {

class FuzzReader
{
public:
    FuzzReader(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_position >= m_size; }

    std::uint8_t byte() { return atEnd() ? 0 : m_data[m_position++]; }

    bool flag() { return (byte() & 1) != 0; }

    // A little-endian 32-bit value.
    std::uint32_t word()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(byte()) << (8 * i);
        return value;
    }

    // A count from 0 to `max`.
    std::size_t count(std::size_t max) { return byte() % (max + 1); }

    // A 16-bit little-endian length, then that many bytes (fewer when the input ends).
    std::vector<std::uint8_t> bytes()
    {
        const std::size_t length = byte() | std::size_t(byte()) << 8;
        const std::size_t available = std::min(length, m_size - std::min(m_position, m_size));
        std::vector<std::uint8_t> result(m_data + m_position, m_data + m_position + available);
        m_position += available;
        return result;
    }

    std::string text()
    {
        const std::vector<std::uint8_t> raw = bytes();
        return std::string(raw.begin(), raw.end());
    }

    // Everything not read yet.
    std::vector<std::uint8_t> rest()
    {
        const std::size_t start = std::min(m_position, m_size);
        m_position = m_size;
        return std::vector<std::uint8_t>(m_data + start, m_data + m_size);
    }

    // Exactly `size` raw bytes into `target`, zeros past the end of the input.
    void fill(void *target, std::size_t size)
    {
        auto *out = static_cast<std::uint8_t *>(target);
        for (std::size_t i = 0; i < size; ++i)
            out[i] = byte();
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

class FuzzWriter
{
public:
    void byte(std::uint8_t value) { m_data.push_back(value); }
    void flag(bool value) { byte(value ? 1 : 0); }

    void word(std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            byte(std::uint8_t(value >> (8 * i)));
    }

    void count(std::size_t value) { byte(std::uint8_t(value)); }

    void bytes(const std::vector<std::uint8_t> &value)
    {
        const std::size_t length = std::min<std::size_t>(value.size(), 0xFFFF);
        byte(std::uint8_t(length));
        byte(std::uint8_t(length >> 8));
        m_data.insert(m_data.end(), value.begin(), value.begin() + std::ptrdiff_t(length));
    }

    void text(const std::string &value) { bytes({value.begin(), value.end()}); }

    void fill(const void *source, std::size_t size)
    {
        const auto *in = static_cast<const std::uint8_t *>(source);
        m_data.insert(m_data.end(), in, in + size);
    }

    const std::vector<std::uint8_t> &data() const { return m_data; }

private:
    std::vector<std::uint8_t> m_data;
};

} // namespace tessellon::fuzz
