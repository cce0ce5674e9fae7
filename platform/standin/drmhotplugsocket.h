// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace tessellon::standin {

// Whether one kernel uevent datagram of `size` bytes tells of a DRM hot-plug: a header
// "ACTION@DEVPATH" and, among its NUL-separated "KEY=value" fields, "SUBSYSTEM=drm" and
// "HOTPLUG=1". The datagram comes from outside: nothing past `size` is read, and a last field
// without its NUL still counts.
bool isDrmHotplugUevent(const char *data, std::size_t size);

// The kernel's uevents, as a non-blocking netlink socket, for telling when monitors come and go
// on DRM connectors. Where the socket can't be opened (a container, a system without netlink)
// it stays closed and tells of nothing.
class DrmHotplugSocket
{
public:
    DrmHotplugSocket();
    ~DrmHotplugSocket();
    DrmHotplugSocket(const DrmHotplugSocket &) = delete;
    DrmHotplugSocket &operator=(const DrmHotplugSocket &) = delete;

    // The descriptor to wait on for reading, or -1 when closed.
    int descriptor() const { return m_descriptor; }

    // Takes the datagrams waiting, at most `MaxDatagrams` of them so that a flood can't hold
    // the caller, and tells whether one of them, sent by the kernel, was a DRM hot-plug. What
    // is left wakes the caller again. Never blocks.
    bool receiveHotplug();

    static constexpr int MaxDatagrams = 64;

private:
    int m_descriptor = -1;
};

} // namespace tessellon::standin
