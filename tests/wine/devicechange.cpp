// SPDX-License-Identifier: MIT
// Tells every top-level window that the devices changed, as Windows does when a monitor comes
// or goes: WM_DEVICECHANGE with DBT_DEVNODES_CHANGED, sent to HWND_BROADCAST and waited for.
// With --then-set, `DELAY` milliseconds after the broadcast it writes REG_BINARY `NAME` under
// the key, as a new monitor's driver writes its EDID some time after the notice.
//
//   tessellon-devicechange [--then-set DELAY KEY NAME HEX]
//
// KEY as `reg` prints it, under HKEY_LOCAL_MACHINE\.

#include "win32.h"

#include <dbt.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: tessellon-devicechange [--then-set DELAY KEY NAME HEX]\n");
    return 2;
}

bool hexBytes(const char *text, std::vector<BYTE> &bytes)
{
    const std::size_t length = std::strlen(text);
    if (length % 2 != 0)
        return false;
    for (std::size_t i = 0; i < length; i += 2) {
        const char pair[3] = {text[i], text[i + 1], '\0'};
        char *end = nullptr;
        const unsigned long value = std::strtoul(pair, &end, 16);
        if (end != pair + 2)
            return false;
        bytes.push_back(static_cast<BYTE>(value));
    }
    return true;
}

bool setBinaryValue(const char *key, const char *name, const std::vector<BYTE> &bytes)
{
    const std::string prefix = "HKEY_LOCAL_MACHINE\\";
    std::string path = key;
    if (path.compare(0, prefix.size(), prefix) != 0)
        return false;
    path.erase(0, prefix.size());
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS)
        return false;
    const LONG result =
        RegSetValueExA(opened, name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(opened);
    return result == ERROR_SUCCESS;
}

} // namespace

int main(int argc, char *argv[])
{
    std::vector<BYTE> value;
    const bool thenSet = argc == 6 && std::strcmp(argv[1], "--then-set") == 0;
    if (!(argc == 1 || thenSet) || (thenSet && !hexBytes(argv[5], value)))
        return usage();

    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(HWND_BROADCAST, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0,
                             SMTO_ABORTIFHUNG, 5000, &answer)) {
        std::fprintf(stderr, "broadcasting WM_DEVICECHANGE failed: error %lu\n", GetLastError());
        return 1;
    }
    std::printf("broadcast WM_DEVICECHANGE DBT_DEVNODES_CHANGED\n");
    if (thenSet) {
        Sleep(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
        if (!setBinaryValue(argv[3], argv[4], value)) {
            std::fprintf(stderr, "could not set %s under %s\n", argv[4], argv[3]);
            return 1;
        }
        std::printf("then set %s under %s\n", argv[4], argv[3]);
    }
    std::fflush(stdout);
    return 0;
}
