// SPDX-License-Identifier: MIT
#include "xserverconnection.h"

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>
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
constexpr const char *CookieAuthorization = "MIT-MAGIC-COOKIE-1";
// Address families of Xauthority entries (X11/Xauth.h, X11/X.h).
constexpr unsigned short AuthFamilyInternet = 0;
constexpr unsigned short AuthFamilyInternet6 = 6;
constexpr unsigned short AuthFamilyLocal = 256;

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

struct Authorization
{
    std::string name;
    std::string data;
};

// The MIT-MAGIC-COOKIE-1 that Xauthority ($XAUTHORITY, else ~/.Xauthority) holds for the
// server at the other end of `fd`, looked up as libxcb does: local connections, loopback TCP
// included, by this host's name, others by the server's address. None when there is no entry
// (the server may still let us in, by user or by host).
Authorization authorizationFor(const XcbLibrary &xcb, int fd, int display)
{
    sockaddr_storage peer = {};
    socklen_t peerLength = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerLength) != 0)
        return {};
    unsigned short family = AuthFamilyLocal;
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

    const std::string number = std::to_string(display);
    char *names[] = {const_cast<char *>(CookieAuthorization)};
    int nameLengths[] = {static_cast<int>(std::strlen(CookieAuthorization))};
    Xauth *entry = xcb.getBestAuthByAddr(family, static_cast<unsigned short>(address.size()),
                                         address.data(), static_cast<unsigned short>(number.size()),
                                         number.data(), 1, names, nameLengths);
    if (!entry)
        return {};
    Authorization authorization{std::string(entry->name, entry->name_length),
                                std::string(entry->data, entry->data_length)};
    xcb.disposeAuth(entry);
    return authorization;
}

// The connection on `server`, set up by xcb_connect_to_fd(), which waits without a bound for
// the server's answer. A watchdog thread shuts the socket down at the deadline,
// which ends xcb's wait with a failed connection; it works on a descriptor of its own, so that
// it never touches a number that xcb has closed and the system handed out again.
xcb_connection_t *setUp(const XcbLibrary &xcb, UniqueFd server, Authorization authorization,
                        Clock::time_point deadline)
{
    const UniqueFd watched(::fcntl(server.get(), F_DUPFD_CLOEXEC, 0));
    if (!watched)
        return nullptr;
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
    std::thread watchdog;
    try {
        watchdog = std::thread([&] {
            std::unique_lock lock(mutex);
            if (!condition.wait_until(lock, deadline, [&] { return done; }))
                ::shutdown(watched.get(), SHUT_RDWR);
        });
    } catch (const std::system_error &) {
        return nullptr; // no thread to be had: no X server either
    }
    xcb_auth_info_t auth = {static_cast<int>(authorization.name.size()), authorization.name.data(),
                            static_cast<int>(authorization.data.size()), authorization.data.data()};
    // Owns the descriptor from here on, also when it fails.
    xcb_connection_t *connection = xcb.connectToFd(server.release(), &auth);
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    condition.notify_one();
    watchdog.join();
    if (xcb.connectionHasError(connection)) {
        xcb.disconnect(connection);
        return nullptr;
    }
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

std::unique_ptr<XServerConnection> XServerConnection::open(const XcbLibrary &xcb,
                                                           const std::string &display,
                                                           Clock::time_point deadline)
{
    auto signalBlock = std::make_unique<PipeSignalBlock>();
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
    const int fd = server.get();
    Authorization authorization = authorizationFor(xcb, fd, number);
    xcb_connection_t *connection =
        setUp(xcb, std::move(server), std::move(authorization), deadline);
    if (!connection)
        return nullptr;
    return std::unique_ptr<XServerConnection>(
        new XServerConnection(std::move(signalBlock), xcb, connection, fd, deadline));
}

XServerConnection::XServerConnection(std::unique_ptr<PipeSignalBlock> signalBlock,
                                     const XcbLibrary &xcb, xcb_connection_t *connection, int fd,
                                     Clock::time_point deadline)
    : m_signalBlock(std::move(signalBlock)), m_xcb(xcb), m_connection(connection), m_fd(fd),
      m_deadline(deadline)
{}

XServerConnection::~XServerConnection()
{
    m_xcb.disconnect(m_connection);
}

void *XServerConnection::awaitReply(unsigned int sequence)
{
    if (m_xcb.flush(m_connection) <= 0)
        return nullptr;
    for (;;) {
        void *reply = nullptr;
        xcb_generic_error_t *error = nullptr;
        if (m_xcb.pollForReply(m_connection, sequence, &reply, &error)) {
            std::free(error);
            return reply;
        }
        if (!waitFor(m_fd, POLLIN, m_deadline))
            return nullptr;
    }
}

} // namespace tessellon::standin
