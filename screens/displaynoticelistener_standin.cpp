// SPDX-License-Identifier: MIT
// The stand-in's notices: the kernel's DRM hot-plug uevents, where its netlink socket opens.
#include "displaynoticelistener.h"

#include "linuxstandin.h"

#include <QSocketNotifier>

// Runs the callback when the socket reports a hot-plug: the notifier wakes the event loop once the
// descriptor is readable, and the connected lambda reads the socket before calling out.
struct DisplayNoticeListener::Listening
{
    std::function<void()> received;
    tessellon::standin::DrmHotplugSocket socket;
    // Declared last, so destroyed first, while the socket whose descriptor it watches still
    // exists.
    std::unique_ptr<QSocketNotifier> notifier;
};

DisplayNoticeListener::DisplayNoticeListener(std::function<void()> received)
    : m_listening(std::make_unique<Listening>())
{
    Listening &listening = *m_listening;
    listening.received = std::move(received);
    if (listening.socket.descriptor() < 0)
        return;
    listening.notifier =
        std::make_unique<QSocketNotifier>(listening.socket.descriptor(), QSocketNotifier::Read);
    QObject::connect(listening.notifier.get(), &QSocketNotifier::activated,
                     listening.notifier.get(), [&listening] {
                         // The read comes first so that pending data is taken even when the
                         // callback is empty.
                         if (listening.socket.receiveHotplug() && listening.received)
                             listening.received();
                     });
}

DisplayNoticeListener::~DisplayNoticeListener() = default;

bool DisplayNoticeListener::isListening() const
{
    return m_listening->notifier != nullptr;
}
