// SPDX-License-Identifier: MIT
#include "monitordevices.h"

#include <algorithm>

namespace tessellon {

namespace {

// The device registry and the window system need not agree on the letter case of a driver key's
// class GUID (Wine writes it in upper case, Windows' DeviceIDs have it in lower case).
std::string upperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return text;
}

} // namespace

void MonitorDevices::store(const std::string &driverKey, const std::string &pnpId,
                           const MonitorRecord &record)
{
    m_byPnpId.store(pnpId, record);
    if (!driverKey.empty())
        m_byDriverKey[upperCase(driverKey)] = record;
}

const MonitorRecord *MonitorDevices::findByDriverKey(const std::string &driverKey) const
{
    if (driverKey.empty())
        return nullptr;
    const auto found = m_byDriverKey.find(upperCase(driverKey));
    return found == m_byDriverKey.end() ? nullptr : &found->second;
}

const MonitorRecord &MonitorDevices::lookup(const MonitorDeviceId &monitor) const
{
    if (const MonitorRecord *record = findByDriverKey(monitor.driverKey))
        return *record;
    return m_byPnpId.lookup(monitor.pnpId);
}

} // namespace tessellon
