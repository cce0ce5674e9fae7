// SPDX-License-Identifier: MIT
// tessellon-selfcheck: runs the monitor identification once on this machine and prints what
// it finds, or prints the monitor reports of EDID files.

#include "edid.h"
#include "edidhexdump.h"
#include "monitorreport.h"
#include "selfcheck.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#else
#include "standin/devicemodel.h"

#include <filesystem>
#include <system_error>
#endif

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char *ProgramName = "tessellon-selfcheck";
constexpr const char *UsageLine =
    "Usage: tessellon-selfcheck [--drm-root DIR | --edid FILE... | --help | --version]";

// Far above any real EDID (at most 256 blocks of 128 bytes), so that a wrong file such as a
// device node is not read without end.
constexpr std::size_t MaxEdidFileSize = 1024 * 1024;

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

void printHelp()
{
    std::cout
        << UsageLine << "\n\n"
        << "Without options, runs the monitor identification once and prints every display\n"
           "device, whether the monitor records could be loaded from the device registry,\n"
           "every monitor record and three fixed look-ups with their verdicts.\n\n"
           "  --drm-root DIR  take display devices and EDID blocks from the DRM sysfs tree at\n"
           "                  DIR instead of /sys/class/drm (ignored on Windows)\n"
           "  --edid FILE...  print the monitor report of each EDID file, each followed by an\n"
           "                  empty line; a file holds raw EDID bytes or a hex dump as\n"
           "                  edid-decode or xrandr --verbose print it; - reads standard input\n"
           "  --help          print this help and exit\n"
           "  --version       print the version and exit\n";
}

int usageError(const std::string &problem)
{
    std::cerr << ProgramName << ": " << problem << "; " << UsageLine << '\n';
    return ExitUsage;
}

void reportFileError(const std::string &file, const char *reason)
{
    std::cerr << ProgramName << ": " << file << ": " << reason << '\n';
}

enum class ReadStatus
{
    Ok,
    Unreadable,
    TooLarge
};

ReadStatus readAll(std::istream &in, std::string &contents)
{
    char chunk[16384];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        contents.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (contents.size() > MaxEdidFileSize)
            return ReadStatus::TooLarge;
    }
    return in.bad() ? ReadStatus::Unreadable : ReadStatus::Ok;
}

ReadStatus readInput(const std::string &file, std::string &contents)
{
    if (file == "-") {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        return readAll(std::cin, contents);
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return ReadStatus::Unreadable;
    return readAll(in, contents);
}

// Why `bytes` don't decode, or null when they do.
const char *decodeBytes(const std::vector<std::uint8_t> &bytes, tessellon::MonitorRecord &record)
{
    if (bytes.size() < tessellon::EdidBlockSize)
        return "shorter than 128 bytes";
    if (!tessellon::decodeEdid(bytes.data(), bytes.size(), record))
        return "bad checksum or header";
    return nullptr;
}

// Prints the monitor report of one EDID file; false, with one line on stderr, when the file
// can't be read or doesn't decode.
bool reportEdidFile(const std::string &file)
{
    std::string contents;
    switch (readInput(file, contents)) {
    case ReadStatus::Ok:
        break;
    case ReadStatus::Unreadable:
        reportFileError(file, "cannot be read");
        return false;
    case ReadStatus::TooLarge:
        reportFileError(file, "larger than 1 MiB");
        return false;
    }

    tessellon::MonitorRecord record = {};
    const std::vector<std::uint8_t> raw(contents.begin(), contents.end());
    const char *failure = decodeBytes(raw, record);
    // Not a raw EDID: maybe the same bytes as a hex dump.
    if (failure) {
        if (const std::optional<std::vector<std::uint8_t>> dumped =
                tessellon::parseEdidHexDump(contents))
            failure = decodeBytes(*dumped, record);
    }
    if (failure) {
        reportFileError(file, failure);
        return false;
    }
    std::cout << record << std::endl;
    return true;
}

int reportEdidFiles(const std::vector<std::string> &files)
{
    bool allReported = true;
    for (const std::string &file : files)
        allReported = reportEdidFile(file) && allReported;
    return allReported ? ExitOk : ExitFailed;
}

// Points the device layer at another DRM sysfs tree than /sys/class/drm.
bool useDrmRoot(const std::string &root)
{
#ifdef _WIN32
    std::cerr << ProgramName << ": --drm-root is ignored on Windows\n";
    static_cast<void>(root);
    return true;
#else
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        reportFileError(root, "not a directory");
        return false;
    }
    tessellon::standin::setDeviceModel(tessellon::standin::readDrmSysfs(root));
    return true;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        tessellon::runSelfCheck(std::cout);
        return ExitOk;
    }

    const std::string &option = arguments.front();
    if (option == "--help" && arguments.size() == 1) {
        printHelp();
        return ExitOk;
    }
    if (option == "--version" && arguments.size() == 1) {
        std::cout << ProgramName << ' ' << TESSELLON_VERSION << '\n';
        return ExitOk;
    }
    if (option == "--edid") {
        if (arguments.size() == 1)
            return usageError("--edid needs at least one FILE");
        return reportEdidFiles({arguments.begin() + 1, arguments.end()});
    }
    if (option == "--drm-root") {
        if (arguments.size() == 1)
            return usageError("--drm-root needs a DIR");
        if (arguments.size() > 2)
            return usageError("unexpected argument '" + arguments[2] + "'");
        if (!useDrmRoot(arguments[1]))
            return ExitFailed;
        tessellon::runSelfCheck(std::cout);
        return ExitOk;
    }
    if (option == "--help" || option == "--version")
        return usageError("unexpected argument '" + arguments[1] + "'");
    return usageError("unknown option '" + option + "'");
}
