// SPDX-License-Identifier: MIT
#pragma once

// A connection to an X server through the run-time loaded libxcb that never waits past a
// deadline, and whose set-up reply has been checked. libxcb waits without a bound wherever
// the server makes it wait: for the rest of a reply whose header has come, for a server that
// stops reading while requests are sent, in its set-up handshake; and it walks the set-up
// reply by the counts the server gives. Here the socket is connected without blocking, the
// set-up is read and checked by this code, a watchdog thread shuts the socket down at the
// deadline, which ends whatever wait libxcb is in, and replies are collected with
// xcb_poll_for_reply() and poll(), each wait bounded by the deadline. While a connection
// exists, SIGPIPE is blocked on the thread that made it.

#include "xauthority.h"
#include "xcblibrary.h"

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tessellon::standin {

class XServerConnection
{
public:
    using Clock = std::chrono::steady_clock;

    // Connects to the X server that `display` names, in the form of $DISPLAY (":0", "unix:1",
    // "127.0.0.1:10.0"; host names other than localhost are not resolved, as a name lookup can
    // take unbounded time), with the cookie that Xauthority holds for it. Null when there is
    // no such server, it refuses the connection, its set-up reply doesn't add up, or the
    // connection isn't set up by `deadline`.
    static std::unique_ptr<XServerConnection>
    open(const XcbLibrary &xcb, const std::string &display, Clock::time_point deadline);

    // The same over `socket`, a stream socket connected to an X server, which it takes over
    // (and closes, also when it fails).
    static std::unique_ptr<XServerConnection> setUp(const XcbLibrary &xcb, int socket,
                                                    const XAuthorization &authorization,
                                                    Clock::time_point deadline);
    ~XServerConnection();
    XServerConnection(const XServerConnection &) = delete;
    XServerConnection &operator=(const XServerConnection &) = delete;

    xcb_connection_t *get() const { return m_connection; }

    // The root window of every screen, from the checked set-up reply.
    const std::vector<xcb_window_t> &roots() const { return m_roots; }

    // A reply with its size in bytes, 32 and four times its length field, of which a reply
    // of type T has at least sizeof(T); a check of the lists that follow is the caller's.
    template <typename T> class Reply
    {
    public:
        Reply(void *reply, std::size_t size) : m_reply(static_cast<T *>(reply)), m_size(size) {}
        explicit operator bool() const { return m_reply != nullptr; }
        const T *operator->() const { return m_reply.get(); }
        const T *get() const { return m_reply.get(); }
        const std::uint8_t *bytes() const { return reinterpret_cast<const std::uint8_t *>(get()); }
        std::size_t size() const { return m_size; }

    private:
        struct Free
        {
            void operator()(void *reply) const { std::free(reply); }
        };
        std::unique_ptr<T, Free> m_reply;
        std::size_t m_size;
    };

    // The reply to the request of number `sequence`, sent on this connection; null when the
    // server answers with an error, the connection fails, the reply is shorter than the fixed
    // part of T, or it has not come by the deadline. Requests still in xcb's buffer are sent
    // first.
    template <typename T> Reply<T> await(unsigned int sequence)
    {
        std::size_t size = 0;
        void *reply = awaitReply(sequence, size);
        if (reply && size < sizeof(T)) {
            std::free(reply);
            reply = nullptr;
        }
        return Reply<T>(reply, size);
    }

private:
    class PipeSignalBlock;
    class Watchdog;

    XServerConnection(const XcbLibrary &xcb, Clock::time_point deadline);
    void *awaitReply(unsigned int sequence, std::size_t &size);

    const XcbLibrary &m_xcb;
    Clock::time_point m_deadline;
    std::unique_ptr<PipeSignalBlock> m_signalBlock; // outlives the connection
    std::unique_ptr<Watchdog> m_watchdog;
    xcb_connection_t *m_connection = nullptr;
    int m_fd = -1;
    std::vector<xcb_window_t> m_roots;
};

} // namespace tessellon::standin
