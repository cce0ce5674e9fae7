#pragma once

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <utility>

// Builds EDID test blocks: a valid 128-byte base block (header, checksum) with chosen bytes.
class EdidBlock
{
public:
    EdidBlock() : m_bytes(128, '\0')
    {
        const std::uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
        for (int i = 0; i < 8; ++i)
            set(i, header[i]);
    }

    EdidBlock &set(int offset, std::uint8_t value)
    {
        m_bytes[offset] = static_cast<char>(value);
        return *this;
    }

    EdidBlock &set(std::initializer_list<std::pair<int, std::uint8_t>> bytes)
    {
        for (const auto &[offset, value] : bytes)
            set(offset, value);
        return *this;
    }

    // A display descriptor (bytes 0-1 zero) with `tag` at descriptor `index` (0-3) and
    // `payload` from its byte 5, the rest of the 13 payload bytes left as they are.
    EdidBlock &descriptor(int index, std::uint8_t tag, const QByteArray &payload = {})
    {
        const int base = 54 + 18 * index;
        set(base, 0).set(base + 1, 0).set(base + 3, tag);
        for (int i = 0; i < payload.size() && i < 13; ++i)
            m_bytes[base + 5 + i] = payload[i];
        return *this;
    }

    // The block with its checksum byte set, so that the 128 bytes sum to 0 modulo 256.
    QByteArray bytes() const
    {
        QByteArray block = m_bytes;
        std::uint8_t sum = 0;
        for (int i = 0; i < 127; ++i)
            sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(block[i]));
        block[127] = static_cast<char>(static_cast<std::uint8_t>(0x100 - sum));
        return block;
    }

private:
    QByteArray m_bytes;
};

inline const std::uint8_t *edidData(const QByteArray &bytes)
{
    return reinterpret_cast<const std::uint8_t *>(bytes.constData());
}
