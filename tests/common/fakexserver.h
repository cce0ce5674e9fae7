// SPDX-License-Identifier: MIT
#pragma once

// A fake X server on a display of its own, which plays a script: the set-up reply it sends
// after a client's set-up request, and the reply it sends after each request, in order. Each
// connection is served by a thread of its own, until the server is destroyed.

#include "fakexreplies.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// What a fake X server does with a connection.
enum class Behaviour
{
    Absent,       // nothing listens on the display
    NeverAccepts, // listens; the kernel completes the connection, nobody reads or answers
    NeverAnswers, // as NeverAccepts, over TCP
    ClosesAtOnce, // accepts and hangs up
    PlaysScript,  // accepts and plays the script
};

struct FakeXScript
{
    fakex::Bytes setup; // sent after the set-up request
    // The i-th sent after the i-th request; once they are used up, nothing more is sent.
    std::vector<fakex::Bytes> replies;
    bool readsRequests = true; // false: reads nothing after the set-up request
    bool trickles = false;     // sends one byte every 20 ms
};

class FakeXServer
{
public:
    explicit FakeXServer(Behaviour behaviour, FakeXScript script = {})
        : m_behaviour(behaviour), m_script(std::move(script))
    {
        const bool tcp = behaviour == Behaviour::NeverAnswers;
        for (int display = 4000; display < 4100 && m_listener < 0; ++display) {
            const int fd = ::socket(tcp ? AF_INET : AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if ((tcp ? bindTcp(fd, display) : bindUnix(fd, display)) && ::listen(fd, 8) == 0) {
                m_listener = fd;
                m_display = (tcp ? "127.0.0.1:" : ":") + QByteArray::number(display);
            } else {
                ::close(fd);
            }
        }
        if (behaviour == Behaviour::Absent) {
            ::close(m_listener);
            m_listener = -1;
        } else if (behaviour != Behaviour::NeverAccepts && behaviour != Behaviour::NeverAnswers) {
            m_thread = std::thread([this] { accept(); });
        }
    }

    ~FakeXServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (std::thread &connection : m_connections)
            connection.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }

    FakeXServer(const FakeXServer &) = delete;
    FakeXServer &operator=(const FakeXServer &) = delete;

    QByteArray display() const { return m_display; }
    // How many clients have connected so far.
    int connections() const { return m_accepted; }

private:
    static bool bindUnix(int fd, int display)
    {
        const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(display);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, path.constData(), std::size_t(path.size()));
        return ::bind(fd, reinterpret_cast<sockaddr *>(&address),
                      socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size())) == 0 &&
               !QFile::exists(QString::fromLatin1(path));
    }

    static bool bindTcp(int fd, int display)
    {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(6000 + display));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }

    // Waits for `fd` to be readable, for as long as the server lives.
    bool readable(int fd) const
    {
        while (!m_stop) {
            pollfd ready = {fd, POLLIN, 0};
            if (::poll(&ready, 1, 20) == 1)
                return true;
        }
        return false;
    }

    bool receive(int fd, void *data, std::size_t size) const
    {
        auto *bytes = static_cast<char *>(data);
        for (std::size_t done = 0; done < size;) {
            if (!readable(fd))
                return false;
            const ssize_t got = ::recv(fd, bytes + done, size - done, 0);
            if (got <= 0)
                return false;
            done += std::size_t(got);
        }
        return true;
    }

    void send(int fd, const fakex::Bytes &bytes) const
    {
        if (!m_script.trickles) {
            ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            return;
        }
        for (const std::uint8_t byte : bytes) {
            if (m_stop || ::send(fd, &byte, 1, MSG_NOSIGNAL) != 1)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    void accept()
    {
        while (readable(m_listener)) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            ++m_accepted;
            if (m_behaviour == Behaviour::ClosesAtOnce) {
                ::close(fd);
                continue;
            }
            m_connections.emplace_back([this, fd] {
                serve(fd);
                ::close(fd);
            });
        }
    }

    void serve(int fd) const
    {
        // The set-up request: byte order, protocol version, then the authorisation's name and
        // data, each padded to four bytes.
        std::uint8_t request[12];
        if (!receive(fd, request, sizeof request))
            return;
        std::uint16_t name = 0;
        std::uint16_t data = 0;
        std::memcpy(&name, request + 6, 2);
        std::memcpy(&data, request + 8, 2);
        std::vector<std::uint8_t> authorization(((name + 3u) & ~3u) + ((data + 3u) & ~3u));
        if (!receive(fd, authorization.data(), authorization.size()))
            return;
        send(fd, m_script.setup);
        for (const fakex::Bytes &reply : m_script.replies) {
            std::uint8_t header[4];
            std::uint16_t length = 0;
            if (!m_script.readsRequests || !receive(fd, header, sizeof header))
                break;
            std::memcpy(&length, header + 2, 2);
            std::vector<std::uint8_t> rest(length < 1 ? 0 : 4 * std::size_t(length) - 4);
            if (!receive(fd, rest.data(), rest.size()))
                return;
            send(fd, reply);
        }
        // Holds the connection, reading nothing more, until the end.
        while (!m_stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    Behaviour m_behaviour;
    FakeXScript m_script;
    int m_listener = -1;
    QByteArray m_display;
    std::atomic<int> m_accepted{0};
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_connections; // touched by the accepting thread only
    std::thread m_thread;
};
