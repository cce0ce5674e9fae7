// SPDX-License-Identifier: MIT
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

    // An 18-byte descriptor, such as a detailedTiming(), at descriptor `index` (0-3).
    EdidBlock &descriptorBytes(int index, const QByteArray &descriptor)
    {
        m_bytes.replace(54 + 18 * index, 18, descriptor.leftJustified(18, '\0', true));
        return *this;
    }

    // The block with its checksum byte set, so that the 128 bytes sum to 0 modulo 256.
    QByteArray bytes() const { return sealed(m_bytes); }

    // The 128 bytes `block` with its last byte set so that they sum to 0 modulo 256.
    static QByteArray sealed(QByteArray block)
    {
        std::uint8_t sum = 0;
        for (int i = 0; i < 127; ++i)
            sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(block[i]));
        block[127] = static_cast<char>(static_cast<std::uint8_t>(0x100 - sum));
        return block;
    }

private:
    QByteArray m_bytes;
};

// An 18-byte detailed timing descriptor: pixel clock in units of 10 kHz, active and blanking
// pixels and lines (a field's lines for an interlaced mode), image size in mm.
inline QByteArray detailedTiming(int clock, int hActive, int hBlank, int vActive, int vBlank,
                                 int widthMm, int heightMm, bool interlaced = false)
{
    QByteArray d(18, '\0');
    const auto put = [&d](int offset, int value) { d[offset] = static_cast<char>(value & 0xFF); };
    put(0, clock);
    put(1, clock >> 8);
    put(2, hActive);
    put(3, hBlank);
    put(4, (hActive >> 8) << 4 | (hBlank >> 8 & 0x0F));
    put(5, vActive);
    put(6, vBlank);
    put(7, (vActive >> 8) << 4 | (vBlank >> 8 & 0x0F));
    put(12, widthMm);
    put(13, heightMm);
    put(14, (widthMm >> 8) << 4 | (heightMm >> 8 & 0x0F));
    put(17, interlaced ? 0x98 : 0x18);
    return d;
}

// Builds CTA-861 extension blocks: a data block collection from byte 4, the detailed timing
// descriptors after it, byte 2 pointing at them, and the checksum.
class CtaBlock
{
public:
    explicit CtaBlock(std::uint8_t revision = 3) : m_revision(revision) {}

    // A data block: its header byte (tag and length) followed by `payload`.
    CtaBlock &dataBlock(std::uint8_t tag, const QByteArray &payload)
    {
        m_dataBlocks += static_cast<char>(tag << 5 | (payload.size() & 0x1F));
        m_dataBlocks += payload;
        return *this;
    }

    // Bytes of the collection as they are, such as a header whose length runs too far.
    CtaBlock &raw(const QByteArray &bytes)
    {
        m_dataBlocks += bytes;
        return *this;
    }

    CtaBlock &timing(const QByteArray &descriptor)
    {
        m_timings += descriptor;
        return *this;
    }

    // Byte 2 as given, instead of where the timings start.
    CtaBlock &timingsOffset(std::uint8_t offset)
    {
        m_timingsOffset = offset;
        return *this;
    }

    QByteArray bytes() const
    {
        QByteArray block(128, '\0');
        block[0] = 0x02;
        block[1] = static_cast<char>(m_revision);
        const int start = 4 + m_dataBlocks.size();
        block[2] = static_cast<char>(m_timingsOffset >= 0 ? m_timingsOffset : start);
        block.replace(4, m_dataBlocks.size(), m_dataBlocks);
        block.replace(start, m_timings.size(), m_timings);
        block.truncate(128);
        return EdidBlock::sealed(block);
    }

private:
    std::uint8_t m_revision;
    int m_timingsOffset = -1;
    QByteArray m_dataBlocks;
    QByteArray m_timings;
};

// Builds DisplayID extension blocks: tag 0x70, one section of `version` (0x12 for 1.2, 0x20 for
// 2.0) with its data blocks, the section's checksum and the block's.
class DisplayIdBlock
{
public:
    explicit DisplayIdBlock(std::uint8_t version = 0x12) : m_version(version) {}

    // A data block: its tag, its revision byte and its payload's length, then `payload`.
    DisplayIdBlock &dataBlock(std::uint8_t tag, const QByteArray &payload,
                              std::uint8_t revision = 0)
    {
        m_dataBlocks += static_cast<char>(tag);
        m_dataBlocks += static_cast<char>(revision);
        m_dataBlocks += static_cast<char>(payload.size());
        m_dataBlocks += payload;
        return *this;
    }

    // Bytes of the section as they are, such as a header whose length runs too far.
    DisplayIdBlock &raw(const QByteArray &bytes)
    {
        m_dataBlocks += bytes;
        return *this;
    }

    // The section's length byte as given, instead of the length of its data blocks.
    DisplayIdBlock &sectionLength(std::uint8_t length)
    {
        m_sectionLength = length;
        return *this;
    }

    // The section's checksum byte off by one, the block's still right.
    DisplayIdBlock &brokenSectionChecksum()
    {
        m_sectionChecksumOffset = 1;
        return *this;
    }

    QByteArray bytes() const
    {
        QByteArray block(128, '\0');
        block[0] = 0x70;
        block[1] = static_cast<char>(m_version);
        const int length = m_sectionLength >= 0 ? m_sectionLength : int(m_dataBlocks.size());
        block[2] = static_cast<char>(length);
        block.replace(5, m_dataBlocks.size(), m_dataBlocks);
        block.truncate(128);
        if (5 + length < 127) {
            std::uint8_t sum = 0;
            for (int i = 1; i < 5 + length; ++i)
                sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(block[i]));
            block[5 + length] = static_cast<char>(0x100 - sum + m_sectionChecksumOffset);
        }
        return EdidBlock::sealed(block);
    }

private:
    std::uint8_t m_version;
    int m_sectionLength = -1;
    int m_sectionChecksumOffset = 0;
    QByteArray m_dataBlocks;
};

// A DisplayID type I (`clock` in units of 10 kHz) or type VII (units of 1 kHz) detailed timing
// descriptor of 20 bytes: active and blanking pixels and lines, a frame's for an interlaced mode,
// each stored one less than its value.
inline QByteArray displayIdTiming(int clock, int hActive, int hBlank, int vActive, int vBlank,
                                  bool preferred = false, bool interlaced = false)
{
    QByteArray d(20, '\0');
    const auto put16 = [&d](int offset, int value) {
        d[offset] = static_cast<char>((value - 1) & 0xFF);
        d[offset + 1] = static_cast<char>((value - 1) >> 8 & 0xFF);
    };
    d[0] = static_cast<char>((clock - 1) & 0xFF);
    d[1] = static_cast<char>((clock - 1) >> 8 & 0xFF);
    d[2] = static_cast<char>((clock - 1) >> 16 & 0xFF);
    d[3] = static_cast<char>((preferred ? 0x80 : 0) | (interlaced ? 0x10 : 0) | 0x03);
    put16(4, hActive);
    put16(6, hBlank);
    put16(8, hBlank / 4);
    put16(10, hBlank / 8);
    put16(12, vActive);
    put16(14, vBlank);
    put16(16, 3);
    put16(18, 5);
    return d;
}

// A Display Parameters data block's payload (DisplayID 1.x tag 0x01, 2.0 tag 0x21) stating an
// image size of `width` x `height` (tenths of a mm, or mm where the 2.0 block's revision byte
// says so) and a native format of 1920 x 1080; `length` bytes in all.
inline QByteArray displayIdParameters(int width, int height, int length = 12)
{
    QByteArray d(length, '\0');
    const int values[] = {width, height, 1920, 1080};
    for (int i = 0; i < 4 && 2 * i + 1 < length; ++i) {
        d[2 * i] = static_cast<char>(values[i] & 0xFF);
        d[2 * i + 1] = static_cast<char>(values[i] >> 8 & 0xFF);
    }
    return d;
}

// A digital monitor made in week 12 of 2010, EDID 1.3, 52 x 29 cm, gamma 2.2, with range
// limits, a name and a serial number: a block that fills every line of a monitor report.
// `serialText` goes into the serial number descriptor (none when empty), `serialNumber` into
// bytes 12-15.
inline QByteArray monitorEdid(std::uint16_t manufacturer, std::uint16_t product,
                              const QByteArray &name, const QByteArray &serialText = "H9XS912345",
                              std::uint32_t serialNumber = 0)
{
    EdidBlock block;
    if (!serialText.isEmpty())
        block.descriptor(2, 0xFF, serialText + '\n');
    return block
        .set({{8, static_cast<std::uint8_t>(manufacturer >> 8)},
              {9, static_cast<std::uint8_t>(manufacturer & 0xFF)},
              {10, static_cast<std::uint8_t>(product & 0xFF)},
              {11, static_cast<std::uint8_t>(product >> 8)},
              {12, static_cast<std::uint8_t>(serialNumber)},
              {13, static_cast<std::uint8_t>(serialNumber >> 8)},
              {14, static_cast<std::uint8_t>(serialNumber >> 16)},
              {15, static_cast<std::uint8_t>(serialNumber >> 24)},
              {16, 12},
              {17, 20},
              {18, 1},
              {19, 3},
              {20, 0x80},
              {21, 52},
              {22, 29},
              {23, 120}})
        .descriptor(0, 0xFD, QByteArray::fromHex("384b1e5111000a202020202020"))
        .descriptor(1, 0xFC, name + '\n')
        .bytes();
}

// A monitor as a physical object: the sizes it states and its native mode at 60 Hz, with a
// CTA-861 extension that carries an HDR Static Metadata Data Block when `hdr` is set (SDR, PQ
// and HLG; 1600, 800 and 0.64 cd/m²). An EDID 1.4 DisplayPort monitor with 10 bits a colour,
// gamma 2.2 and the sRGB primaries.
struct PhysicalMonitor
{
    std::uint8_t widthCm = 52;
    std::uint8_t heightCm = 29;
    int widthMm = 521;
    int heightMm = 293;
    int width = 1920;
    int height = 1080;
    bool hdr = false;
};

inline QByteArray physicalMonitorEdid(const PhysicalMonitor &monitor)
{
    const int horizontalBlank = 160;
    const int verticalBlank = 40;
    const int clock =
        qRound((monitor.width + horizontalBlank) * (monitor.height + verticalBlank) * 60 / 10000.0);
    EdidBlock base;
    // sRGB: red 0.640, 0.330; green 0.300, 0.600; blue 0.150, 0.060; white 0.3127, 0.3290.
    base.set({{8, 0x10}, {9, 0xAC}, {10, 0x01}, {11, 0x43}, {16, 12}, {17, 30}, {18, 1}, {19, 4}})
        .set({{20, 0xB5}, {21, monitor.widthCm}, {22, monitor.heightCm}, {23, 120}, {25, 0xEE}})
        .set({{26, 0x91}, {27, 0xA3}, {28, 0x54}, {29, 0x4C}, {30, 0x99}, {31, 0x26}, {32, 0x0F}})
        .set({{33, 0x50}, {34, 0x54}, {126, std::uint8_t(monitor.hdr ? 1 : 0)}})
        .descriptorBytes(0, detailedTiming(clock, monitor.width, horizontalBlank, monitor.height,
                                           verticalBlank, monitor.widthMm, monitor.heightMm))
        .descriptor(1, 0xFC, "DELL TEST\n");
    if (!monitor.hdr)
        return base.bytes();
    // Max 160: 50 x 2^5; frame average 128: 50 x 2^4; min 51 of 255: 1600 x 0.2² / 100.
    return base.bytes() + CtaBlock().dataBlock(7, QByteArray::fromHex("060d01a08033")).bytes();
}

inline const std::uint8_t *edidData(const QByteArray &bytes)
{
    return reinterpret_cast<const std::uint8_t *>(bytes.constData());
}
