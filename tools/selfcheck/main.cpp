// SPDX-License-Identifier: MIT
// tessellon-selfcheck: runs the monitor identification once on this machine and prints what
// it finds, or prints the monitor reports of EDID files.

#include "edid.h"
#include "edidhexdump.h"
#include "edidjson.h"
#include "monitorreport.h"
#include "physicalfacts.h"
#include "selfcheck.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#else
#include "linuxstandin.h"
#include <stdlib.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr const char *ProgramName = "tessellon-selfcheck";
constexpr const char *UsageLine =
    "Usage: tessellon-selfcheck [--drm-root DIR | [--json] --edid FILE... | --help | --version]";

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
           "Device names: on Windows the window system's (\\\\.\\DISPLAY1). Elsewhere each\n"
           "DRM connector is a display device named as DRM and Wayland name it (HDMI-A-1);\n"
           "when DISPLAY names an X server, a connector whose EDID equals that of exactly\n"
           "one RandR output takes that output's name instead (HDMI-1), as X11 names it.\n\n"
           "  --drm-root DIR  take display devices and EDID blocks from the DRM sysfs tree at\n"
           "  --drm-root=DIR  DIR instead of /sys/class/drm or $TESSELLON_DRM_ROOT (ignored on\n"
           "                  Windows)\n"
           "  --edid FILE...  print the monitor report of each EDID file, each followed by an\n"
           "                  empty line; a file holds raw EDID bytes or a hex dump as\n"
           "                  edid-decode or xrandr --verbose print it; - reads standard input\n"
           "  --json --edid FILE...\n"
           "                  print one JSON object a line for each EDID file instead: the\n"
           "                  monitor's facts under the QML property names of Tessellon 1.2\n"
           "                  and 1.3, or {\"file\": ..., \"error\": ...}\n"
           "  -h, --help      print this help and exit\n"
           "  -V, --version   print the version and exit\n";
}

int usageError(const std::string &problem)
{
    std::cerr << ProgramName << ": " << problem << "; " << UsageLine << '\n';
    return ExitUsage;
}

bool isDirectory(const std::string &path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

void reportFileError(const std::string &file, const char *reason)
{
    std::cerr << ProgramName << ": " << file << ": " << reason << '\n';
}

enum class ReadStatus
{
    Ok,
    Unreadable,
    Directory,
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
    if (isDirectory(file))
        return ReadStatus::Directory;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return ReadStatus::Unreadable;
    return readAll(in, contents);
}

// Raw EDID bytes start with the EDID header; a file shorter than the header (an empty one
// too) counts as raw bytes cut short.
bool startsLikeEdid(const std::uint8_t *bytes, std::size_t size)
{
    return std::memcmp(bytes, tessellon::EdidHeader,
                       std::min(size, sizeof tessellon::EdidHeader)) == 0;
}

// Why `bytes` that start with the EDID header don't decode, or null when they do.
const char *decodeBytes(const std::uint8_t *bytes, std::size_t size,
                        tessellon::MonitorRecord &record)
{
    if (size < tessellon::EdidBlockSize)
        return "shorter than 128 bytes";
    if (!tessellon::decodeEdid(bytes, size, record))
        return "bad base block checksum";
    return nullptr;
}

// An EDID file's bytes, raw or from its hex dump, and the record decoded from them; or why
// the file gives none.
struct EdidFile
{
    std::vector<std::uint8_t> bytes;
    tessellon::MonitorRecord record = {};
    const char *failure = nullptr;
};

const char *readFailure(ReadStatus status)
{
    switch (status) {
    case ReadStatus::Ok:
        break;
    case ReadStatus::Unreadable:
        return "cannot be read";
    case ReadStatus::Directory:
        return "is a directory";
    case ReadStatus::TooLarge:
        return "larger than 1 MiB";
    }
    return nullptr;
}

EdidFile readEdidFile(const std::string &file)
{
    EdidFile edid;
    std::string contents;
    if ((edid.failure = readFailure(readInput(file, contents))))
        return edid;
    const auto *raw = reinterpret_cast<const std::uint8_t *>(contents.data());
    if (startsLikeEdid(raw, contents.size())) {
        edid.bytes.assign(raw, raw + contents.size());
    } else {
        std::optional<tessellon::EdidHexDump> dump = tessellon::parseEdidHexDump(contents);
        if (!dump) {
            edid.failure = "not EDID bytes or a hex dump";
            return edid;
        }
        if (dump->moreDumps)
            reportFileError(file, "holds more than one hex dump; only the first one was read");
        if (!startsLikeEdid(dump->bytes.data(), dump->bytes.size())) {
            edid.failure = "hex dump without an EDID header";
            return edid;
        }
        edid.bytes = std::move(dump->bytes);
    }
    edid.failure = decodeBytes(edid.bytes.data(), edid.bytes.size(), edid.record);
    return edid;
}

// Prints the monitor report of one EDID file; false, with one line on stderr, when the file
// can't be read or doesn't decode.
bool reportEdidFile(const std::string &file)
{
    const EdidFile edid = readEdidFile(file);
    if (edid.failure) {
        reportFileError(file, edid.failure);
        return false;
    }
    std::cout << edid.record << std::endl;
    return true;
}

// Prints the JSON line of one EDID file; false when the line is an error.
bool printEdidJson(const std::string &file)
{
    const EdidFile edid = readEdidFile(file);
    if (edid.failure) {
        std::cout << tessellon::edidJsonError(file, edid.failure) << std::endl;
        return false;
    }
    // The base block that decodeEdid took gives the facts too.
    tessellon::PhysicalFacts facts;
    tessellon::decodePhysicalFacts(edid.bytes.data(), edid.bytes.size(), facts);
    std::cout << tessellon::edidJson(file, edid.record, facts) << std::endl;
    return true;
}

int reportEdidFiles(const std::vector<std::string> &files, bool (*report)(const std::string &))
{
    bool allReported = true;
    for (const std::string &file : files)
        allReported = report(file) && allReported;
    return allReported ? ExitOk : ExitFailed;
}

// The self-check on this machine, or on the DRM sysfs tree `drmRoot` when one is given. A
// machine without display devices gives a correct but empty report; a line on stderr says
// so, and where the devices were looked for, without changing the report.
int checkThisMachine(const std::optional<std::string> &drmRoot)
{
#ifdef _WIN32
    if (drmRoot)
        std::cerr << ProgramName << ": --drm-root is ignored on Windows\n";
    const char *lookedIn = "by EnumDisplayDevicesA";
#else
    std::string root;
    if (drmRoot) {
        root = *drmRoot;
        if (!isDirectory(root)) {
            reportFileError(root, "not a directory");
            return ExitFailed;
        }
        // The stand-in reads the tree that TESSELLON_DRM_ROOT names; the option takes its place.
        setenv("TESSELLON_DRM_ROOT", root.c_str(), 1);
    } else {
        // A tree that the environment names is as much the user's choice as --drm-root; only
        // the system's own tree may be missing, on a machine without DRM.
        root = tessellon::standin::drmSysfsRoot();
        if (root != tessellon::standin::DefaultDrmSysfsRoot && !isDirectory(root)) {
            reportFileError("TESSELLON_DRM_ROOT=" + root, "not a directory");
            return ExitFailed;
        }
    }
    const std::string lookedIn = "in " + root;
#endif
    if (tessellon::runSelfCheck(std::cout) == 0)
        std::cerr << ProgramName << ": no display device found " << lookedIn << '\n';
    return ExitOk;
}

bool isOption(const std::string &argument, const char *shortName, const char *longName)
{
    return argument == shortName || argument == longName;
}

} // namespace

int main(int argc, char *argv[])
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty())
        return checkThisMachine(std::nullopt);

    // --drm-root=DIR is --drm-root DIR.
    constexpr std::string_view DrmRootAssignment = "--drm-root=";
    if (arguments.front().compare(0, DrmRootAssignment.size(), DrmRootAssignment) == 0) {
        std::string root = arguments.front().substr(DrmRootAssignment.size());
        arguments.front() = "--drm-root";
        arguments.insert(arguments.begin() + 1, std::move(root));
    }

    const std::string &option = arguments.front();
    if (isOption(option, "-h", "--help") && arguments.size() == 1) {
        printHelp();
        return ExitOk;
    }
    if (isOption(option, "-V", "--version") && arguments.size() == 1) {
        std::cout << ProgramName << ' ' << TESSELLON_VERSION << '\n';
        return ExitOk;
    }
    if (option == "--edid") {
        if (arguments.size() == 1)
            return usageError("--edid needs at least one FILE");
        return reportEdidFiles({arguments.begin() + 1, arguments.end()}, reportEdidFile);
    }
    if (option == "--json") {
        if (arguments.size() == 1 || arguments[1] != "--edid")
            return usageError("--json needs --edid");
        if (arguments.size() == 2)
            return usageError("--edid needs at least one FILE");
        return reportEdidFiles({arguments.begin() + 2, arguments.end()}, printEdidJson);
    }
    if (option == "--drm-root") {
        if (arguments.size() == 1 || arguments[1].empty())
            return usageError("--drm-root needs a DIR");
        if (arguments.size() > 2)
            return usageError("unexpected argument '" + arguments[2] + "'");
        return checkThisMachine(arguments[1]);
    }
    if (isOption(option, "-h", "--help") || isOption(option, "-V", "--version"))
        return usageError("unexpected argument '" + arguments[1] + "'");
    return usageError("unknown option '" + option + "'");
}
