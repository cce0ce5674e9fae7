// SPDX-License-Identifier: MIT
#include "xserverconnection.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessellon::standin {

namespace {

using Clock = XServerConnection::Clock;

constexpr int XTcpPort = 6000;                          // display N listens on 6000 + N
constexpr const char *XSocketBase = "/tmp/.X11-unix/X"; // display N's Unix socket

class UniqueFd
{
public:
    explicit UniqueFd(int fd = -1) : m_fd(fd) {}
    UniqueFd(UniqueFd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~UniqueFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Milliseconds left for poll(), rounded up; 0 once the deadline has passed.
int millisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

// Waits until `fd` is ready for `events` (or has failed); false once the deadline has passed,
// also when it is ready then, so that a server that keeps sending can't hold a loop either.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const int timeout = millisecondsLeft(deadline);
        if (timeout == 0)
            return false;
        pollfd ready = {fd, events, 0};
        const int result = ::poll(&ready, 1, timeout);
        if (result > 0)
            return true;
        if (result < 0 && errno != EINTR)
            return false;
    }
}

UniqueFd connectedSocket(const sockaddr *address, socklen_t length, Clock::time_point deadline)
{
    UniqueFd fd(::socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd)
        return UniqueFd();
    if (::connect(fd.get(), address, length) != 0) {
        // A Unix socket whose listener's queue is full says EAGAIN: no better than refused.
        if (errno != EINPROGRESS || !waitFor(fd.get(), POLLOUT, deadline))
            return UniqueFd();
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return UniqueFd();
    }
    return fd;
}

// The display's Unix socket: in the abstract namespace, where X servers on Linux listen
// besides the file system, then in the file system, as libxcb tries them.
UniqueFd localSocket(int display, Clock::time_point deadline)
{
    const std::string path = XSocketBase + std::to_string(display);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() + 1 >= sizeof address.sun_path)
        return UniqueFd();
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    const auto abstractLength =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    if (UniqueFd fd =
            connectedSocket(reinterpret_cast<const sockaddr *>(&address), abstractLength, deadline))
        return fd;
    std::memmove(address.sun_path, address.sun_path + 1, path.size());
    address.sun_path[path.size()] = '\0';
    return connectedSocket(reinterpret_cast<const sockaddr *>(&address), sizeof address, deadline);
}

// TCP to a numeric address ("127.0.0.1", "::1", "[::1]") or to localhost.
UniqueFd tcpSocket(std::string host, int display, Clock::time_point deadline)
{
    if (display < 0 || display > 65535 - XTcpPort)
        return UniqueFd();
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const std::vector<std::string> addresses = host == "localhost"
                                                   ? std::vector<std::string>{"127.0.0.1", "::1"}
                                                   : std::vector<std::string>{host};
    const std::string port = std::to_string(XTcpPort + display);
    for (const std::string &numeric : addresses) {
        addrinfo hints = {};
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
        addrinfo *found = nullptr;
        if (::getaddrinfo(numeric.c_str(), port.c_str(), &hints, &found) != 0)
            continue;
        UniqueFd fd = connectedSocket(found->ai_addr, found->ai_addrlen, deadline);
        ::freeaddrinfo(found);
        if (fd) {
            const int on = 1;
            ::setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            return fd;
        }
    }
    return UniqueFd();
}

// The cookie that Xauthority holds for the server at the other end of `fd`, looked up as
// libxcb does: local connections, loopback TCP included, by this host's name, others by the
// server's address. None when there is no entry (the server may still let us in, by user or
// by host), or the file isn't read by the deadline.
XAuthorization authorizationFor(int fd, int display, Clock::time_point deadline)
{
    sockaddr_storage peer = {};
    socklen_t peerLength = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerLength) != 0)
        return {};
    std::uint16_t family = AuthFamilyLocal;
    std::string address;
    if (peer.ss_family == AF_INET6) {
        const in6_addr &ip = reinterpret_cast<const sockaddr_in6 &>(peer).sin6_addr;
        const char *bytes = reinterpret_cast<const char *>(ip.s6_addr);
        if (IN6_IS_ADDR_V4MAPPED(&ip)) {
            if (std::memcmp(bytes + 12, "\x7f\0\0\x01", 4) != 0) {
                family = AuthFamilyInternet;
                address.assign(bytes + 12, 4);
            }
        } else if (!IN6_IS_ADDR_LOOPBACK(&ip)) {
            family = AuthFamilyInternet6;
            address.assign(bytes, sizeof ip.s6_addr);
        }
    } else if (peer.ss_family == AF_INET) {
        const in_addr &ip = reinterpret_cast<const sockaddr_in &>(peer).sin_addr;
        if (ip.s_addr != htonl(INADDR_LOOPBACK)) {
            family = AuthFamilyInternet;
            address.assign(reinterpret_cast<const char *>(&ip.s_addr), sizeof ip.s_addr);
        }
    }
    if (family == AuthFamilyLocal) {
        char hostName[HOST_NAME_MAX + 1] = {};
        if (::gethostname(hostName, sizeof hostName - 1) != 0)
            return {};
        address = hostName;
    }
    const auto file = readXauthority(xauthorityPath(), deadline);
    return file ? findCookie(*file, family, address, std::to_string(display)) : XAuthorization();
}

bool sendAll(int fd, const std::vector<std::uint8_t> &bytes, Clock::time_point deadline)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t done = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (done > 0)
            sent += static_cast<std::size_t>(done);
        else if (done == 0 || (errno != EAGAIN && errno != EINTR) ||
                 !waitFor(fd, POLLOUT, deadline))
            return false;
    }
    return true;
}

bool receiveAll(int fd, std::uint8_t *bytes, std::size_t size, Clock::time_point deadline)
{
    std::size_t received = 0;
    while (received < size) {
        const ssize_t done = ::recv(fd, bytes + received, size - received, 0);
        if (done > 0)
            received += static_cast<std::size_t>(done);
        else if (done == 0 || (errno != EAGAIN && errno != EINTR) || !waitFor(fd, POLLIN, deadline))
            return false;
    }
    return true;
}

template <typename T> T valueAt(const std::vector<std::uint8_t> &bytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

constexpr std::size_t padded(std::size_t length)
{
    return (length + 3) & ~std::size_t(3);
}

// The set-up request in this machine's byte order, as xcb would send it.
std::vector<std::uint8_t> setUpRequest(const XAuthorization &authorization)
{
    const std::uint16_t probe = 1;
    std::uint8_t firstByte = 0;
    std::memcpy(&firstByte, &probe, 1);
    const auto name =
        static_cast<std::uint16_t>(std::min<std::size_t>(authorization.name.size(), 0xFFFF));
    const auto data =
        static_cast<std::uint16_t>(std::min<std::size_t>(authorization.data.size(), 0xFFFF));
    std::vector<std::uint8_t> request(12 + padded(name) + padded(data), 0);
    request[0] = firstByte == 1 ? 'l' : 'B';
    const std::uint16_t fields[] = {11, 0, name, data}; // protocol 11.0
    std::memcpy(request.data() + 2, fields, sizeof fields);
    std::memcpy(request.data() + 12, authorization.name.data(), name);
    std::memcpy(request.data() + 12 + padded(name), authorization.data.data(), data);
    return request;
}

// The server's set-up reply, whole; nothing when it doesn't come by the deadline.
std::optional<std::vector<std::uint8_t>> setUpReply(int fd, Clock::time_point deadline)
{
    constexpr std::size_t HeaderSize = 8;
    std::vector<std::uint8_t> reply(HeaderSize);
    if (!receiveAll(fd, reply.data(), HeaderSize, deadline))
        return std::nullopt;
    reply.resize(HeaderSize + 4 * std::size_t(valueAt<std::uint16_t>(reply, 6)));
    if (!receiveAll(fd, reply.data() + HeaderSize, reply.size() - HeaderSize, deadline))
        return std::nullopt;
    return reply;
}

// The root windows of a successful set-up reply, walked within its bytes: the vendor, the
// pixmap formats, then each screen with its depths and their visuals. Nothing when the server
// refused the client, or the lists don't fit the reply.
std::optional<std::vector<xcb_window_t>> checkedRoots(const std::vector<std::uint8_t> &setup)
{
    constexpr std::size_t FixedSize = sizeof(xcb_setup_t); // 40
    constexpr std::size_t FormatSize = sizeof(xcb_format_t);
    constexpr std::size_t ScreenSize = sizeof(xcb_screen_t);
    constexpr std::size_t DepthSize = sizeof(xcb_depth_t);
    constexpr std::size_t VisualSize = sizeof(xcb_visualtype_t);
    // The core protocol's smallest request limit: below it, xcb asks for more before sending.
    constexpr std::uint16_t SmallestRequestLimit = 4096;
    if (setup.size() < FixedSize || setup[0] != 1)
        return std::nullopt;
    const auto *fixed = reinterpret_cast<const xcb_setup_t *>(setup.data());
    if (fixed->maximum_request_length < SmallestRequestLimit)
        return std::nullopt;
    std::size_t offset =
        FixedSize + padded(fixed->vendor_len) + FormatSize * fixed->pixmap_formats_len;
    std::vector<xcb_window_t> roots;
    for (unsigned screen = 0; screen < fixed->roots_len; ++screen) {
        if (setup.size() - std::min(offset, setup.size()) < ScreenSize)
            return std::nullopt;
        roots.push_back(valueAt<xcb_window_t>(setup, offset + offsetof(xcb_screen_t, root)));
        const std::uint8_t depths = setup[offset + offsetof(xcb_screen_t, allowed_depths_len)];
        offset += ScreenSize;
        for (unsigned depth = 0; depth < depths; ++depth) {
            if (setup.size() - std::min(offset, setup.size()) < DepthSize)
                return std::nullopt;
            const auto visuals =
                valueAt<std::uint16_t>(setup, offset + offsetof(xcb_depth_t, visuals_len));
            offset += DepthSize + VisualSize * visuals;
        }
    }
    if (offset > setup.size())
        return std::nullopt;
    return roots;
}

// The set-up of `server`, done here: xcb reads a set-up reply without a bound and trusts its
// counts (it writes a refusal's reason to stderr from past its buffer, when the reason is
// longer than the reply). The checked reply is given to xcb_connect_to_fd() on a socket pair,
// by a thread that sends it once xcb's set-up request has come (xcb takes whatever comes
// before for replies); then the server's socket takes the place of xcb's end of the pair,
// under the same descriptor number. The server has seen one set-up request, ours.
xcb_connection_t *setUpConnection(const XcbLibrary &xcb, const UniqueFd &server,
                                  const XAuthorization &authorization, Clock::time_point deadline,
                                  std::vector<xcb_window_t> &roots)
{
    if (!sendAll(server.get(), setUpRequest(authorization), deadline))
        return nullptr;
    const auto setup = setUpReply(server.get(), deadline);
    if (!setup)
        return nullptr;
    auto checked = checkedRoots(*setup);
    if (!checked)
        return nullptr;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0)
        return nullptr;
    UniqueFd xcbEnd(pair[0]);
    UniqueFd ourEnd(pair[1]);
    const int fd = xcbEnd.get();
    std::thread feeder;
    try {
        // Closing its end, at the latest at the deadline, ends xcb's wait: it has been given
        // the set-up whole, or it reads the end of the stream.
        feeder = std::thread([end = std::move(ourEnd), &setup, deadline] {
            std::uint8_t request[64];
            if (waitFor(end.get(), POLLIN, deadline) &&
                ::recv(end.get(), request, sizeof request, 0) > 0)
                sendAll(end.get(), *setup, deadline);
        });
    } catch (const std::system_error &) {
        return nullptr;
    }
    // Owns the descriptor from here on, also when it fails.
    xcb_connection_t *connection = xcb.connectToFd(xcbEnd.release(), nullptr);
    feeder.join();
    if (xcb.connectionHasError(connection) || ::dup3(server.get(), fd, O_CLOEXEC) != fd) {
        xcb.disconnect(connection);
        return nullptr;
    }
    roots = std::move(*checked);
    return connection;
}

} // namespace

// xcb writes to its socket without MSG_NOSIGNAL, and writing to a connection that the server
// has closed raises SIGPIPE, which ends the process unless the application handles it. Blocked
// on this thread while the connection lives; one raised meanwhile is taken off again.
class XServerConnection::PipeSignalBlock
{
public:
    PipeSignalBlock()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
        sigset_t pending;
        m_wasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }

    ~PipeSignalBlock()
    {
        if (!m_wasPending) {
            const timespec now = {};
            sigtimedwait(&m_pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }

    PipeSignalBlock(const PipeSignalBlock &) = delete;
    PipeSignalBlock &operator=(const PipeSignalBlock &) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_previous;
    bool m_wasPending;
};

// Shuts the socket down at the deadline, unless stopped before: every wait of xcb's on it
// ends then, with a failed connection. It works on a descriptor of its own, so that it never
// touches a number that xcb has closed and the system handed out again.
class XServerConnection::Watchdog
{
public:
    static std::unique_ptr<Watchdog> start(int socket, Clock::time_point deadline)
    {
        UniqueFd watched(::fcntl(socket, F_DUPFD_CLOEXEC, 0));
        if (!watched)
            return nullptr;
        auto watchdog = std::unique_ptr<Watchdog>(new Watchdog(std::move(watched)));
        try {
            watchdog->m_thread = std::thread([dog = watchdog.get(), deadline] {
                std::unique_lock lock(dog->m_mutex);
                if (!dog->m_condition.wait_until(lock, deadline, [dog] { return dog->m_done; }))
                    ::shutdown(dog->m_watched.get(), SHUT_RDWR);
            });
        } catch (const std::system_error &) {
            return nullptr; // no thread to be had: no X server either
        }
        return watchdog;
    }

    ~Watchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_condition.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    explicit Watchdog(UniqueFd watched) : m_watched(std::move(watched)) {}

    UniqueFd m_watched;
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_done = false; // guarded by m_mutex
    std::thread m_thread;
};

std::unique_ptr<XServerConnection> XServerConnection::open(const XcbLibrary &xcb,
                                                           const std::string &display,
                                                           Clock::time_point deadline)
{
    char *host = nullptr;
    int number = 0;
    int screen = 0;
    if (!xcb.parseDisplay(display.c_str(), &host, &number, &screen))
        return nullptr;
    const std::string hostName(host);
    std::free(host);
    UniqueFd server = hostName.empty() || hostName == "unix"
                          ? localSocket(number, deadline)
                          : tcpSocket(hostName, number, deadline);
    if (!server)
        return nullptr;
    const XAuthorization authorization = authorizationFor(server.get(), number, deadline);
    return setUp(xcb, server.release(), authorization, deadline);
}

std::unique_ptr<XServerConnection> XServerConnection::setUp(const XcbLibrary &xcb, int socket,
                                                            const XAuthorization &authorization,
                                                            Clock::time_point deadline)
{
    const UniqueFd server(socket);
    const int flags = ::fcntl(server.get(), F_GETFL);
    if (flags < 0 || ::fcntl(server.get(), F_SETFL, flags | O_NONBLOCK) != 0)
        return nullptr;
    std::unique_ptr<XServerConnection> connection(new XServerConnection(xcb, deadline));
    connection->m_watchdog = Watchdog::start(server.get(), deadline);
    if (!connection->m_watchdog)
        return nullptr;
    connection->m_connection =
        setUpConnection(xcb, server, authorization, deadline, connection->m_roots);
    if (!connection->m_connection)
        return nullptr;
    connection->m_fd = xcb.getFileDescriptor(connection->m_connection);
    return connection;
}

XServerConnection::XServerConnection(const XcbLibrary &xcb, Clock::time_point deadline)
    : m_xcb(xcb), m_deadline(deadline), m_signalBlock(std::make_unique<PipeSignalBlock>())
{}

XServerConnection::~XServerConnection()
{
    if (m_connection)
        m_xcb.disconnect(m_connection);
}

void *XServerConnection::awaitReply(unsigned int sequence, std::size_t &size)
{
    if (m_xcb.flush(m_connection) <= 0)
        return nullptr;
    for (;;) {
        void *reply = nullptr;
        xcb_generic_error_t *error = nullptr;
        if (m_xcb.pollForReply(m_connection, sequence, &reply, &error)) {
            std::free(error);
            // What xcb read of it: the 32 bytes of every reply and its length field's words.
            if (reply)
                size = 32 + 4 * std::size_t(static_cast<xcb_generic_reply_t *>(reply)->length);
            return reply;
        }
        // Events nobody asked for would pile up in xcb's queue while a server sends them.
        while (xcb_generic_event_t *event = m_xcb.pollForQueuedEvent(m_connection))
            std::free(event);
        if (!waitFor(m_fd, POLLIN, m_deadline))
            return nullptr;
    }
}

} // namespace tessellon::standin
