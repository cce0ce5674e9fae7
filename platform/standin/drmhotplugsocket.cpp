// SPDX-License-Identifier: MIT
#include "drmhotplugsocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessellon::standin {

namespace {

// The kernel's own uevents; udev re-sends them to group 2 in a format of its own.
constexpr unsigned KernelUeventGroup = 1;
// The kernel caps a uevent's environment at 2048 bytes; a larger datagram arrives cut, and is
// read only as far as it arrived.
constexpr std::size_t DatagramCapacity = 8192;

} // namespace

bool isDrmHotplugUevent(const char *data, std::size_t size)
{
    if (!data || size == 0)
        return false;
    const std::string_view datagram(data, size);
    bool header = true;
    bool drm = false;
    bool hotplug = false;
    std::size_t start = 0;
    while (start < datagram.size()) {
        const std::size_t end = std::min(datagram.find('\0', start), datagram.size());
        const std::string_view field = datagram.substr(start, end - start);
        if (header) {
            // "change@/devices/.../drm/card0"; udev's datagrams begin with "libudev".
            if (field.find('@') == std::string_view::npos)
                return false;
            header = false;
        } else if (field == "SUBSYSTEM=drm") {
            drm = true;
        } else if (field == "HOTPLUG=1") {
            hotplug = true;
        }
        start = end + 1;
    }
    return drm && hotplug;
}

DrmHotplugSocket::DrmHotplugSocket()
{
    const int descriptor =
        socket(AF_NETLINK, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    if (descriptor < 0)
        return;
    sockaddr_nl address;
    std::memset(&address, 0, sizeof address);
    address.nl_family = AF_NETLINK;
    address.nl_groups = KernelUeventGroup;
    if (bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        close(descriptor);
        return;
    }
    m_descriptor = descriptor;
}

DrmHotplugSocket::~DrmHotplugSocket()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

bool DrmHotplugSocket::receiveHotplug()
{
    if (m_descriptor < 0)
        return false;
    bool hotplug = false;
    char datagram[DatagramCapacity];
    for (int i = 0; i < MaxDatagrams; ++i) {
        sockaddr_nl sender;
        std::memset(&sender, 0, sizeof sender);
        iovec buffer = {datagram, sizeof datagram};
        msghdr message;
        std::memset(&message, 0, sizeof message);
        message.msg_name = &sender;
        message.msg_namelen = sizeof sender;
        message.msg_iov = &buffer;
        message.msg_iovlen = 1;
        const ssize_t received = recvmsg(m_descriptor, &message, MSG_DONTWAIT);
        if (received < 0) {
            // The socket's buffer overflowed and uevents were lost: one may have been ours.
            if (errno == ENOBUFS)
                hotplug = true;
            break;
        }
        // Only the kernel speaks for the hardware: a process may send to our port too.
        if (message.msg_namelen < sizeof sender || sender.nl_family != AF_NETLINK ||
            sender.nl_pid != 0)
            continue;
        const std::size_t size = std::min(static_cast<std::size_t>(received), sizeof datagram);
        hotplug = isDrmHotplugUevent(datagram, size) || hotplug;
    }
    return hotplug;
}

} // namespace tessellon::standin
