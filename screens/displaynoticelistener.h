// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>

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
    // What the system's listening holds, with `received`: its own in each system's source
    // (displaynoticelistener_win.cpp, displaynoticelistener_standin.cpp).
    struct Listening;
    std::unique_ptr<Listening> m_listening;
};
