// SPDX-License-Identifier: MIT
#pragma once

// The X authority file ($XAUTHORITY, else ~/.Xauthority), read here rather than by libXau:
// libXau opens whatever the path names and reads it without a bound (a FIFO blocks the open,
// /dev/zero reads for ever). Only a regular file of at most XauthorityReadLimit bytes is read,
// and no longer than the exchange's deadline allows.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessellon::standin {

// Far beyond any real one, which holds a few entries of some 50 bytes each.
inline constexpr std::size_t XauthorityReadLimit = 1024 * 1024;

// Address families of the file's entries (FamilyInternet, FamilyInternet6, FamilyLocal and
// FamilyWild of X11/Xauth.h).
inline constexpr std::uint16_t AuthFamilyInternet = 0;
inline constexpr std::uint16_t AuthFamilyInternet6 = 6;
inline constexpr std::uint16_t AuthFamilyLocal = 256;
inline constexpr std::uint16_t AuthFamilyWild = 65535;

struct XAuthorization
{
    std::string name; // "MIT-MAGIC-COOKIE-1", or empty for none
    std::string data;
};

// The path that $XAUTHORITY names, else $HOME/.Xauthority; empty without either.
std::string xauthorityPath();

// The file's bytes; nothing when it is not a regular file, is larger than the limit, can't
// be read or isn't read by `deadline`.
std::optional<std::vector<std::uint8_t>>
readXauthority(const std::string &path, std::chrono::steady_clock::time_point deadline);

// The first MIT-MAGIC-COOKIE-1 entry of `file` for display `number` at `address` of `family`,
// matched as libXau matches them (an entry of FamilyWild, or without a display number, fits
// any); none when there is no such entry. An entry cut short ends the file.
XAuthorization findCookie(const std::vector<std::uint8_t> &file, std::uint16_t family,
                          const std::string &address, const std::string &number);

} // namespace tessellon::standin
