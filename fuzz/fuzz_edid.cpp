// SPDX-License-Identifier: MIT
// decodeEdid on any bytes of any length: it must never read outside the buffer, and it either
// refuses the buffer without touching the record or yields a record that keeps the record's
// invariants.

#include "edid.h"
#include "fuzzcheck.h"

#include <cstring>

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
    TESSELLON_FUZZ_CHECK(record.gamma >= 1.0f && record.gamma <= 3.56f);
    TESSELLON_FUZZ_CHECK(record.manufactureYear >= 1990 && record.manufactureYear <= 2245);

    // Nothing after the base block counts: the base block alone gives the same record.
    tessellon::MonitorRecord baseOnly = before;
    TESSELLON_FUZZ_CHECK(tessellon::decodeEdid(data, tessellon::EdidBlockSize, baseOnly));
    TESSELLON_FUZZ_CHECK(std::memcmp(&baseOnly, &record, sizeof record) == 0);
    return 0;
}
