// SPDX-License-Identifier: MIT
// The device model of a Linux DRM sysfs tree (/sys/class/drm). Each connector entry
// "cardN-NAME" is a display output named NAME, as Wayland compositors and Qt name outputs (by
// its whole entry where another connector's NAME is the same); a connected connector has one
// monitor, which is also a present monitor device whose "EDID" value is the connector's edid file.
// What the tree holds is untrusted: every read is capped, only regular files are read, and whatever
// can't be read counts as absent.

#include "devicemodel.h"
#include "edidblocks.h"
#include "pnpid.h"
#include "regularfile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string_view>
#include <unordered_map>

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessellon::standin {

namespace {

constexpr std::size_t TextReadLimit = 64; // "connected", "enabled" and the like

constexpr const char *MonitorClassGuid = "{4d36e96e-e325-11ce-bfc1-08002be10318}";
// What Windows calls a monitor with and without a usable EDID block.
constexpr const char *PnpMonitorName = "Generic PnP Monitor";
constexpr const char *NonPnpMonitorName = "Generic Non-PnP Monitor";
constexpr const char *NonPnpMonitorId = "Default_Monitor";

// A sysfs attribute's text without its trailing line feed, or "" when it can't be read.
std::string readText(const std::string &path)
{
    const auto bytes = readRegularFile(path, TextReadLimit);
    if (!bytes)
        return {};
    std::string text(bytes->begin(), bytes->end());
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

bool isDirectory(const std::string &path)
{
    struct stat status = {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

struct ConnectorEntry
{
    std::string entry; // "card0-HDMI-A-1"
    std::string card;  // "card0"
    std::string name;  // "HDMI-A-1"
};

// "cardN-NAME" with N decimal digits and NAME not empty; card0, renderD128, version and
// the like are not connectors.
std::optional<ConnectorEntry> parseConnector(const std::string &entry)
{
    constexpr std::size_t prefix = 4; // "card"
    if (entry.compare(0, prefix, "card") != 0)
        return std::nullopt;
    std::size_t end = prefix;
    while (end < entry.size() && std::isdigit(static_cast<unsigned char>(entry[end])))
        ++end;
    if (end == prefix || end + 1 >= entry.size() || entry[end] != '-')
        return std::nullopt;
    return ConnectorEntry{entry, entry.substr(0, end), entry.substr(end + 1)};
}

// Natural order: runs of digits compare by their value, so card2 comes before card10 and
// DP-2 before DP-10; equal values fall back to plain byte order.
bool naturalLess(const std::string &a, const std::string &b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ie = i;
            std::size_t je = j;
            while (ie < a.size() && digit(a[ie]))
                ++ie;
            while (je < b.size() && digit(b[je]))
                ++je;
            std::size_t is = i;
            std::size_t js = j;
            while (is + 1 < ie && a[is] == '0')
                ++is;
            while (js + 1 < je && b[js] == '0')
                ++js;
            if (ie - is != je - js)
                return ie - is < je - js;
            const int order = a.compare(is, ie - is, b, js, je - js);
            if (order != 0)
                return order < 0;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j])
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
            ++i;
            ++j;
        }
    }
    if (i < a.size() || j < b.size())
        return j < b.size();
    return a < b;
}

std::vector<ConnectorEntry> listConnectors(const std::string &root)
{
    std::vector<ConnectorEntry> connectors;
    DIR *directory = ::opendir(root.c_str());
    if (!directory)
        return connectors;
    while (const dirent *item = ::readdir(directory)) {
        auto connector = parseConnector(item->d_name);
        if (connector && isDirectory(root + '/' + connector->entry))
            connectors.push_back(std::move(*connector));
    }
    ::closedir(directory);
    std::sort(connectors.begin(), connectors.end(),
              [](const ConnectorEntry &a, const ConnectorEntry &b) {
                  return naturalLess(a.entry, b.entry);
              });
    return connectors;
}

// The kernel driver's name (cardN/device/driver links to its folder), else "DRM cardN".
std::string adapterName(const std::string &root, const std::string &card)
{
    const std::string link = root + '/' + card + "/device/driver";
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    if (length > 0 && isDirectory(link) && static_cast<std::size_t>(length) < sizeof target) {
        const std::string path(target, static_cast<std::size_t>(length));
        const std::string driver = path.substr(path.find_last_of('/') + 1);
        if (!driver.empty())
            return driver;
    }
    return "DRM " + card;
}

bool usableEdid(const std::vector<std::uint8_t> &edid)
{
    return edid.size() >= EdidBlockSize &&
           std::equal(std::begin(EdidHeader), std::end(EdidHeader), edid.begin());
}

std::string instanceNumber(std::size_t instance)
{
    char number[24];
    std::snprintf(number, sizeof number, "%04zu", instance);
    return number;
}

// What a DISPLAY_DEVICEA's DeviceName holds of a name: its first 31 characters.
std::string_view fieldName(const std::string &name)
{
    constexpr std::size_t length = sizeof(DISPLAY_DEVICEA::DeviceName) - 1;
    return std::string_view(name).substr(0, length);
}

// Each connector's output name: its NAME, unless another connector's NAME is the same as far
// as DeviceName holds it (the same connector on two cards, as a hybrid-graphics laptop or a
// machine with two GPUs has): then its whole entry, card0-HDMI-A-1 beside card1-HDMI-A-1, so
// that each card's connector is an output of its own and a screen named HDMI-A-1, which could
// be either, is given neither's monitor.
std::vector<std::string> outputNames(const std::vector<ConnectorEntry> &connectors)
{
    std::unordered_map<std::string_view, std::size_t> carrying;
    for (const ConnectorEntry &connector : connectors)
        ++carrying[fieldName(connector.name)];
    std::vector<std::string> names;
    names.reserve(connectors.size());
    for (const ConnectorEntry &connector : connectors)
        names.push_back(carrying[fieldName(connector.name)] > 1 ? connector.entry : connector.name);
    return names;
}

} // namespace

DeviceModel readDrmSysfs(const std::string &root)
{
    DeviceModel model;
    bool primaryGiven = false;
    const std::vector<ConnectorEntry> connectors = listConnectors(root);
    const std::vector<std::string> names = outputNames(connectors);
    for (std::size_t port = 0; port < connectors.size(); ++port) {
        const ConnectorEntry &connector = connectors[port];
        const std::string directory = root + '/' + connector.entry;
        const bool connected = readText(directory + "/status") == "connected";
        const bool enabled = readText(directory + "/enabled") == "enabled";

        DisplayOutput output;
        output.deviceName = names[port];
        output.deviceString = adapterName(root, connector.card);
        if (enabled)
            output.stateFlags |= DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
        if (enabled && connected && !primaryGiven) {
            output.stateFlags |= DISPLAY_DEVICE_PRIMARY_DEVICE;
            primaryGiven = true;
        }

        if (connected) {
            auto edid = readRegularFile(directory + "/edid", EdidReadLimit);
            const bool pnp = edid && usableEdid(*edid);
            MonitorDevice device;
            device.description = pnp ? PnpMonitorName : NonPnpMonitorName;
            DisplayMonitor monitor;
            monitor.deviceName = output.deviceName + "\\Monitor0";
            monitor.deviceString = device.description;
            monitor.stateFlags = DISPLAY_DEVICE_ATTACHED | (enabled ? DISPLAY_DEVICE_ACTIVE : 0);
            // A device instance per connector entry, as Windows keeps a monitor device per port:
            // a monitor of the same model swapped in takes over the device, with its own EDID,
            // and a monitor unplugged from another port leaves this one's key as it was.
            device.driver = std::string(MonitorClassGuid) + '\\' + instanceNumber(port);
            monitor.deviceId = std::string("MONITOR\\") +
                               (pnp ? text(pnpIdOfEdid(edid->data())) : NonPnpMonitorId) + '\\' +
                               device.driver;
            if (pnp) {
                monitor.edid = *edid;
                device.values.push_back({"EDID", std::move(*edid)});
            }
            output.monitors.push_back(std::move(monitor));
            model.monitorDevices.push_back(std::move(device));
        }
        model.outputs.push_back(std::move(output));
    }
    return model;
}

} // namespace tessellon::standin
