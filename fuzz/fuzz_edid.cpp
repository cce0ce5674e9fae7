// SPDX-License-Identifier: MIT
// decodeEdid on any bytes of any length: it must never read outside the buffer, and it either
// refuses the buffer without touching the record or yields a record that keeps the record's
// invariants.

#include "edid.h"
#include "fuzzcheck.h"

#include <cstring>
#include <string>
#include <vector>

using tessellon::fuzz::terminated;

namespace {

// The base block alone decides: its header and its own checksum. Whatever follows it is
// not looked at.
bool acceptable(const std::uint8_t *data, std::size_t size)
{
    using tessellon::EdidBlockSize;
    using tessellon::EdidHeader;
    if (size < EdidBlockSize || std::memcmp(data, EdidHeader, sizeof EdidHeader) != 0)
        return false;
    unsigned sum = 0;
    for (std::size_t i = 0; i < EdidBlockSize; ++i)
        sum += data[i];
    return sum % 256 == 0;
}

bool isUpperHex(const char *digits, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const char c = digits[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// The texts of the base block's display descriptors with `tag`, read byte by byte, each up to
// its line feed or NUL; texts of spaces only left out.
std::vector<std::string> descriptorTexts(const std::uint8_t *block, std::uint8_t tag)
{
    std::vector<std::string> texts;
    for (const std::size_t offset : {54, 72, 90, 108}) {
        const std::uint8_t *descriptor = block + offset;
        if (descriptor[0] != 0 || descriptor[1] != 0 || descriptor[3] != tag)
            continue;
        std::string text;
        for (std::size_t i = 5; i < 18 && descriptor[i] != '\n' && descriptor[i] != 0; ++i)
            text += static_cast<char>(descriptor[i]);
        if (text.find_first_not_of(' ') != std::string::npos)
            texts.push_back(text);
    }
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    tessellon::MonitorRecord before;
    std::memset(&before, 0x5A, sizeof before);
    tessellon::MonitorRecord record = before;

    const bool decoded = tessellon::decodeEdid(data, size, record);
    TESSELLON_FUZZ_CHECK(decoded == acceptable(data, size));
    if (!decoded) {
        TESSELLON_FUZZ_CHECK(std::memcmp(&record, &before, sizeof record) == 0);
        return 0;
    }

    TESSELLON_FUZZ_CHECK(record.valid);
    TESSELLON_FUZZ_CHECK(record.manufacturerCode[3] == '\0');
    TESSELLON_FUZZ_CHECK(std::strlen(record.productCode) == 4);
    TESSELLON_FUZZ_CHECK(isUpperHex(record.productCode, 4));
    TESSELLON_FUZZ_CHECK(terminated(record.manufacturerName));
    TESSELLON_FUZZ_CHECK(record.manufacturerName[0] != '\0');
    TESSELLON_FUZZ_CHECK(terminated(record.modelName));
    TESSELLON_FUZZ_CHECK(terminated(record.serialText));
    TESSELLON_FUZZ_CHECK(std::strchr(record.modelName, '\n') == nullptr);
    TESSELLON_FUZZ_CHECK(std::strchr(record.serialText, '\n') == nullptr);
    TESSELLON_FUZZ_CHECK(record.windowsDescription[0] == '\0');
    // The serial number is the last text; the name starts with the first one.
    const std::vector<std::string> serials = descriptorTexts(data, 0xFF);
    TESSELLON_FUZZ_CHECK(record.serialText == (serials.empty() ? std::string() : serials.back()));
    const std::vector<std::string> names = descriptorTexts(data, 0xFC);
    if (names.empty()) {
        TESSELLON_FUZZ_CHECK(record.modelName[0] == '\0');
    } else {
        const std::string first = names.front().substr(0, names.front().find_last_not_of(' ') + 1);
        TESSELLON_FUZZ_CHECK(std::strncmp(record.modelName, first.c_str(), first.size()) == 0);
    }
    TESSELLON_FUZZ_CHECK(record.gamma >= 1.0f && record.gamma <= 3.56f);
    TESSELLON_FUZZ_CHECK(record.manufactureYear >= 1990 && record.manufactureYear <= 2245);

    // Nothing after the base block counts: the base block alone gives the same record.
    tessellon::MonitorRecord baseOnly = before;
    TESSELLON_FUZZ_CHECK(tessellon::decodeEdid(data, tessellon::EdidBlockSize, baseOnly));
    TESSELLON_FUZZ_CHECK(std::memcmp(&baseOnly, &record, sizeof record) == 0);
    return 0;
}
