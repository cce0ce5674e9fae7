// SPDX-License-Identifier: MIT
#include "xauthority.h"

#include "regularfile.h"

#include <cstdlib>

namespace tessellon::standin {

namespace {

// Finds the cookie for an X display: one function picks the path, one loads the file whole within
// a size limit and a deadline, and findCookie() walks the bytes in memory. An entry is a family
// number, then address, display number, name and data, so the reads must keep that order.
constexpr const char *CookieAuthorization = "MIT-MAGIC-COOKIE-1";

// Reads the file's fields, each a big-endian 16-bit length and that many bytes.
class EntryReader
{
public:
    // Only a reference is kept, so the bytes must outlive the reader.
    explicit EntryReader(const std::vector<std::uint8_t> &file) : m_file(file) {}

    bool number(std::uint16_t &value)
    {
        // The position never passes the end, so this unsigned subtraction can't wrap.
        if (m_file.size() - m_position < 2)
            return false;
        // High byte first: 0x01 0x00 gives 256, AuthFamilyLocal.
        value = static_cast<std::uint16_t>(m_file[m_position] << 8 | m_file[m_position + 1]);
        m_position += 2;
        return true;
    }

    bool field(std::string &value)
    {
        std::uint16_t length = 0;
        // When the bytes fall short, the length is already consumed, so the caller must stop
        // rather than retry.
        if (!number(length) || m_file.size() - m_position < length)
            return false;
        const auto *start = reinterpret_cast<const char *>(m_file.data()) + m_position;
        value.assign(start, length);
        m_position += length;
        return true;
    }

private:
    const std::vector<std::uint8_t> &m_file;
    std::size_t m_position = 0;
};

} // namespace

std::string xauthorityPath()
{
    // A variable that is set but empty counts as unset.
    if (const char *path = std::getenv("XAUTHORITY"); path && *path)
        return path;
    if (const char *home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.Xauthority";
    return {};
}

std::optional<std::vector<std::uint8_t>>
readXauthority(const std::string &path, std::chrono::steady_clock::time_point deadline)
{
    return readRegularFile(path, XauthorityReadLimit, deadline);
}

XAuthorization findCookie(const std::vector<std::uint8_t> &file, std::uint16_t family,
                          const std::string &address, const std::string &number)
{
    EntryReader reader(file);
    std::uint16_t entryFamily = 0;
    std::string entryAddress;
    std::string entryNumber;
    XAuthorization entry;
    while (reader.number(entryFamily) && reader.field(entryAddress) && reader.field(entryNumber) &&
           reader.field(entry.name) && reader.field(entry.data)) {
        const bool forAddress =
            entryFamily == AuthFamilyWild || (entryFamily == family && entryAddress == address);
        const bool forDisplay = entryNumber.empty() || entryNumber == number;
        if (forAddress && forDisplay && entry.name == CookieAuthorization)
            return entry;
    }
    // `entry` may still hold the last mismatch, so an empty one is returned instead.
    return {};
}

} // namespace tessellon::standin
