// SPDX-License-Identifier: MIT
// The stand-in's DRM hot-plug notices: which kernel uevent datagrams tell of a hot-plug, read
// only as far as they arrived, and a socket that takes the kernel's word only.

#include "standin/drmhotplugsocket.h"

#include <QtTest>

#include <cstring>
#include <string>

#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

using tessellon::standin::DrmHotplugSocket;
using tessellon::standin::isDrmHotplugUevent;

namespace {

// A uevent datagram from its NUL-separated fields; `terminated` ends the last field with a NUL.
QByteArray uevent(const QList<QByteArray> &fields, bool terminated = true)
{
    QByteArray datagram;
    for (const QByteArray &field : fields)
        datagram += field + '\0';
    if (!terminated && !datagram.isEmpty())
        datagram.chop(1);
    return datagram;
}

const QByteArray CardHeader = "change@/devices/pci0000:00/0000:00:02.0/drm/card0";

} // namespace

class tst_DrmHotplugSocket : public QObject
{
    Q_OBJECT

private slots:
    void recognisesHotplugs_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("hotplug");
        const QByteArray drm = "SUBSYSTEM=drm";
        const QByteArray hotplug = "HOTPLUG=1";
        QTest::newRow("DRM hot-plug") << uevent({CardHeader, "ACTION=change",
                                                 "DEVPATH=/devices/pci0000:00/0000:00:02.0/"
                                                 "drm/card0",
                                                 drm, "MINOR=0", "DEVNAME=dri/card0",
                                                 "DEVTYPE=drm_minor", hotplug, "SEQNUM=4711"})
                                      << true;
        QTest::newRow("fields in another order") << uevent({CardHeader, hotplug, drm}) << true;
        QTest::newRow("last field without its NUL")
            << uevent({CardHeader, drm, hotplug}, false) << true;
        QTest::newRow("no HOTPLUG") << uevent({CardHeader, drm, "ACTION=change"}) << false;
        QTest::newRow("HOTPLUG=0") << uevent({CardHeader, drm, "HOTPLUG=0"}) << false;
        QTest::newRow("another subsystem")
            << uevent({"add@/devices/usb1", "SUBSYSTEM=usb", hotplug}) << false;
        QTest::newRow("a longer subsystem name")
            << uevent({CardHeader, "SUBSYSTEM=drm_dp_aux_dev", hotplug}) << false;
        QTest::newRow("value cut short") << uevent({CardHeader, drm, "HOTPLUG="}, false) << false;
        QTest::newRow("no header") << uevent({drm, hotplug}) << false;
        QTest::newRow("udev's format") << uevent({"libudev", drm, hotplug}) << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("NULs only") << QByteArray(64, '\0') << false;
    }

    void recognisesHotplugs()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, hotplug);
        // On the heap at its exact size, so that a read past it is caught by the sanitizers.
        std::vector<char> exact(datagram.cbegin(), datagram.cend());
        QCOMPARE(isDrmHotplugUevent(exact.data(), exact.size()), hotplug);
    }

    // The size bounds the read: a field past it does not count.
    void readsNoFurtherThanReceived()
    {
        const QByteArray datagram = uevent({CardHeader, "SUBSYSTEM=drm", "HOTPLUG=1"});
        QVERIFY(isDrmHotplugUevent(datagram.constData(), std::size_t(datagram.size())));
        QVERIFY(!isDrmHotplugUevent(datagram.constData(), std::size_t(datagram.size()) - 3));
        QVERIFY(!isDrmHotplugUevent(nullptr, 12));
    }

    // A process can send to our netlink port as well; only the kernel's datagrams count, and a
    // flood is taken in bounded rounds without blocking.
    void takesTheKernelsWordOnly()
    {
        DrmHotplugSocket socket;
        if (socket.descriptor() < 0)
            QSKIP("no kernel uevent socket here");
        QVERIFY(!socket.receiveHotplug());

        sockaddr_nl ours;
        socklen_t length = sizeof ours;
        QCOMPARE(getsockname(socket.descriptor(), reinterpret_cast<sockaddr *>(&ours), &length), 0);
        const int sender = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
        QVERIFY(sender >= 0);
        const QByteArray forged = uevent({CardHeader, "SUBSYSTEM=drm", "HOTPLUG=1"});
        sockaddr_nl to;
        std::memset(&to, 0, sizeof to);
        to.nl_family = AF_NETLINK;
        to.nl_pid = ours.nl_pid;
        int sent = 0;
        for (int i = 0; i < DrmHotplugSocket::MaxDatagrams + 10; ++i) {
            if (sendto(sender, forged.constData(), std::size_t(forged.size()), 0,
                       reinterpret_cast<const sockaddr *>(&to), sizeof to) > 0)
                ++sent;
        }
        close(sender);
        if (sent == 0)
            QSKIP("this system does not let a process send to a uevent socket");
        QVERIFY(!socket.receiveHotplug());
        QVERIFY(!socket.receiveHotplug());
    }
};

QTEST_APPLESS_MAIN(tst_DrmHotplugSocket)
#include "tst_drmhotplugsocket.moc"
