// SPDX-License-Identifier: MIT
#include "regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessellon::standin {

std::optional<std::vector<std::uint8_t>>
readRegularFile(const std::string &path, std::size_t limit,
                std::chrono::steady_clock::time_point deadline)
{
    // The type is checked before the open, so that a link to a device node never opens the
    // device, and again on what was opened, in case the entry changed in between; O_NONBLOCK
    // keeps a FIFO put in place meanwhile from blocking the open. sysfs gives its files no
    // size, so the bytes are read in chunks.
    struct stat before = {};
    if (path.empty() || ::stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode))
        return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::vector<std::uint8_t>> result;
    struct stat opened = {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_ino == before.st_ino &&
        opened.st_dev == before.st_dev) {
        std::vector<std::uint8_t> bytes;
        std::uint8_t chunk[4096];
        ssize_t got = 0;
        // One byte past the limit tells a file that is too large.
        while (bytes.size() <= limit && std::chrono::steady_clock::now() < deadline &&
               (got = ::read(fd, chunk, sizeof chunk)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + got);
        if (got == 0 && bytes.size() <= limit) {
            bytes.shrink_to_fit();
            result = std::move(bytes);
        }
    }
    ::close(fd);
    return result;
}

} // namespace tessellon::standin
