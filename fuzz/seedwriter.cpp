// Writes the seed corpora of the fuzz targets: `tessellon-fuzz-seeds DIR` creates DIR/<target>/
// with a few small inputs each, built here so that the project needs no sample files.

#include "fuzzstream.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Seeds = std::vector<std::pair<std::string, Bytes>>;

// An EDID 1.4 base block with a correct header and checksum; descriptors are added by the
// builder's callers before checksum() seals it.
class EdidBuilder
{
public:
    EdidBuilder() : m_bytes(128, 0)
    {
        const std::uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
        std::copy(header, header + 8, m_bytes.begin());
        set(8, 0x4C).set(9, 0x2D).set(10, 0xEA).set(11, 0x04); // SAM04EA
        set(12, 0x01).set(16, 12).set(17, 30).set(18, 1).set(19, 4);
        set(20, 0xA5).set(21, 52).set(22, 29).set(23, 120);
    }

    EdidBuilder &set(std::size_t offset, std::uint8_t value)
    {
        m_bytes[offset] = value;
        return *this;
    }

    // Display descriptor `index` (0-3) with `tag` and up to 13 payload bytes.
    EdidBuilder &descriptor(std::size_t index, std::uint8_t tag, const std::string &payload)
    {
        const std::size_t base = 54 + 18 * index;
        set(base, 0).set(base + 1, 0).set(base + 3, tag);
        for (std::size_t i = 0; i < 13; ++i)
            set(base + 5 + i, i < payload.size() ? std::uint8_t(payload[i]) : ' ');
        return *this;
    }

    EdidBuilder &timing(std::size_t index)
    {
        return set(54 + 18 * index, 0x02).set(54 + 18 * index + 1, 0x3A);
    }

    Bytes sealed() const { return seal(m_bytes); }

    // `blocks` sets the block count byte (126) and appends that many extension blocks, each
    // summing to 0 on its own.
    Bytes withExtensions(std::size_t blocks) const
    {
        Bytes base = m_bytes;
        base[126] = std::uint8_t(blocks);
        Bytes all = seal(base);
        for (std::size_t b = 0; b < blocks; ++b) {
            Bytes extension(128, 0);
            extension[0] = 0x02;
            extension[1] = 0x03;
            const Bytes sealedExtension = seal(extension);
            all.insert(all.end(), sealedExtension.begin(), sealedExtension.end());
        }
        return all;
    }

private:
    static Bytes seal(Bytes block)
    {
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i < 127; ++i)
            sum = std::uint8_t(sum + block[i]);
        block[127] = std::uint8_t(0x100 - sum);
        return block;
    }

    Bytes m_bytes;
};

std::string rangeLimits(std::uint8_t minV, std::uint8_t maxV, std::uint8_t minH, std::uint8_t maxH,
                        std::uint8_t clock)
{
    return {char(minV), char(maxV), char(minH), char(maxH), char(clock), 0x0A};
}

Bytes typicalEdid()
{
    return EdidBuilder()
        .timing(0)
        .descriptor(1, 0xFD, rangeLimits(56, 75, 30, 81, 17))
        .descriptor(2, 0xFC, "SyncMaster\n")
        .descriptor(3, 0xFF, "H1AK500000\n")
        .sealed();
}

Seeds edidSeeds()
{
    const Bytes typical = typicalEdid();
    Bytes badChecksum = typical;
    badChecksum[127] = std::uint8_t(badChecksum[127] + 1);
    Bytes badHeader = typical;
    badHeader[0] = 0x01;
    badHeader[127] = std::uint8_t(badHeader[127] - 1);
    return {
        {"empty", {}},
        {"one-byte", {0x00}},
        {"short-127", Bytes(typical.begin(), typical.begin() + 127)},
        {"typical", typical},
        {"analog", EdidBuilder()
                       .set(20, 0x6E)
                       .set(23, 255)
                       .descriptor(0, 0xFC, "ABCDEFGHIJKLM")
                       .descriptor(1, 0xFD, rangeLimits(50, 60, 31, 64, 255))
                       .sealed()},
        {"two-names", EdidBuilder()
                          .set(8, 0x84)
                          .set(9, 0x43)
                          .descriptor(0, 0xFC, "First name\n")
                          .descriptor(1, 0xFC, "\n")
                          .descriptor(2, 0xFF, "S\n")
                          .descriptor(3, 0xFE, "other text\n")
                          .sealed()},
        {"bad-checksum", badChecksum},
        {"bad-header", badHeader},
        {"one-extension", EdidBuilder().descriptor(0, 0xFC, "TV\n").withExtensions(1)},
        {"over-2048", EdidBuilder().descriptor(0, 0xFC, "Big\n").withExtensions(16)},
    };
}

void writeSeeds(const std::filesystem::path &directory, const Seeds &seeds)
{
    std::filesystem::create_directories(directory);
    for (const auto &[name, bytes] : seeds) {
        std::ofstream out(directory / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (directory / name).c_str());
            std::exit(1);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    writeSeeds(root / "fuzz_edid", edidSeeds());
    return 0;
}
