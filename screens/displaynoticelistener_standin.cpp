// SPDX-License-Identifier: MIT
// The stand-in's notices: the kernel's DRM hot-plug uevents, where its netlink socket opens.
#include "displaynoticelistener.h"

#include <QSocketNotifier>

DisplayNoticeListener::DisplayNoticeListener(std::function<void()> received)
    : m_received(std::move(received))
{
    if (m_socket.descriptor() < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_socket.descriptor(), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
        if (m_socket.receiveHotplug() && m_received)
            m_received();
    });
}

DisplayNoticeListener::~DisplayNoticeListener() = default;

bool DisplayNoticeListener::isListening() const
{
    return m_notifier != nullptr;
}
