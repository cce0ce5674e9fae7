// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>

#ifdef _WIN32
struct HWND__;
#else
#include "standin/drmhotplugsocket.h"

class QSocketNotifier;
#endif

// The window system's notices that displays or monitors changed, each one as it comes: on
// Windows WM_DISPLAYCHANGE and WM_DEVICECHANGE (DBT_DEVNODES_CHANGED, and a monitor device
// interface arriving or leaving) sent to a hidden top-level window of our own, so that they
// arrive whether or not the application has a window; in the Linux stand-in the kernel's DRM
// hot-plug uevents. Where the system gives no such notices it stays silent. `received` runs on
// the thread that made the listener, from its event loop; nothing polls.
class DisplayNoticeListener
{
public:
    explicit DisplayNoticeListener(std::function<void()> received);
    ~DisplayNoticeListener();
    DisplayNoticeListener(const DisplayNoticeListener &) = delete;
    DisplayNoticeListener &operator=(const DisplayNoticeListener &) = delete;

    // Whether the system's notices reach us.
    bool isListening() const;

private:
    std::function<void()> m_received;
#ifdef _WIN32
    // The window's procedure reaches m_received through the window's user data.
    HWND__ *m_window = nullptr;
    void *m_monitorInterfaces = nullptr; // the device notification registration
#else
    tessellon::standin::DrmHotplugSocket m_socket;
    std::unique_ptr<QSocketNotifier> m_notifier;
#endif
};
