// SPDX-License-Identifier: MIT
#pragma once

// A connection to an X server through the run-time loaded libxcb that never waits past a
// deadline. xcb_connect() blocks in connect() and in its set-up handshake for as long as the
// server takes, which may be forever (a server that accepts and never answers, a host that
// drops packets), and xcb's requests wait for their replies just as long. Here the socket is
// connected without blocking, the handshake runs under a watchdog, and replies are collected
// with xcb_poll_for_reply() and poll(), each wait bounded by the deadline. While a connection
// exists, SIGPIPE is blocked on the thread that made it.

#include "xcblibrary.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace tessellon::standin {

class XServerConnection
{
public:
    using Clock = std::chrono::steady_clock;

    // Connects to the X server that `display` names, in the form of $DISPLAY (":0", "unix:1",
    // "127.0.0.1:10.0"; host names other than localhost are not resolved, as a name lookup can
    // take unbounded time). Null when there is no such server, it refuses the connection, or
    // the connection isn't set up by `deadline`.
    static std::unique_ptr<XServerConnection>
    open(const XcbLibrary &xcb, const std::string &display, Clock::time_point deadline);
    ~XServerConnection();
    XServerConnection(const XServerConnection &) = delete;
    XServerConnection &operator=(const XServerConnection &) = delete;

    xcb_connection_t *get() const { return m_connection; }

    struct FreeReply
    {
        void operator()(void *reply) const { std::free(reply); }
    };
    template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

    // The reply to the request of number `sequence`, sent on this connection; null when the
    // server answers with an error, the connection fails, or the reply has not come by the
    // deadline. Requests still in xcb's buffer are sent first.
    template <typename Reply> ReplyPointer<Reply> await(unsigned int sequence)
    {
        return ReplyPointer<Reply>(static_cast<Reply *>(awaitReply(sequence)));
    }

private:
    class PipeSignalBlock;

    XServerConnection(std::unique_ptr<PipeSignalBlock> signalBlock, const XcbLibrary &xcb,
                      xcb_connection_t *connection, int fd, Clock::time_point deadline);
    void *awaitReply(unsigned int sequence);

    std::unique_ptr<PipeSignalBlock> m_signalBlock; // outlives the connection
    const XcbLibrary &m_xcb;
    xcb_connection_t *m_connection;
    int m_fd;
    Clock::time_point m_deadline;
};

} // namespace tessellon::standin
