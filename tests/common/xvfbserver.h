// SPDX-License-Identifier: MIT
#pragma once

// An Xvfb server of a test's own, on a display that Xvfb picks, that admits only clients with
// its cookie, and a way to put an EDID on its RandR output as a display driver does. Link
// libxcb and libxcb-randr; TESSELLON_XVFB names the Xvfb program.

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

class XvfbServer
{
public:
    static constexpr const char *CookieName = "MIT-MAGIC-COOKIE-1";

    // Starts Xvfb and waits until it is ready. -noreset, as Xvfb otherwise drops the atoms and
    // properties that clients made when its last client disconnects.
    XvfbServer()
    {
        for (int i = 0; i < 16; ++i)
            m_cookie += static_cast<char>(QRandomGenerator::system()->bounded(256));
        if (!m_dir.isValid() || !writeXauthority(xauthority(), m_cookie))
            return;
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        const QByteArray program = TESSELLON_XVFB;
        const QByteArray auth = QFile::encodeName(xauthority());
        const QByteArray log = QFile::encodeName(logPath());
        const char *argv[] = {program.constData(), "-displayfd", "3",           "-noreset",
                              "-nolisten",         "tcp",        "-auth",       auth.constData(),
                              "-screen",           "0",          "1024x768x24", nullptr};
        const int logFd = ::open(log.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only async-signal-safe calls between fork and exec. Xvfb ends with the test,
            // also when the test crashes.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // Descriptor 3 last: it may be the log's. dup2() onto itself keeps close-on-exec.
            if (::getppid() != parent || ::dup2(logFd, 1) < 0 || ::dup2(logFd, 2) < 0 ||
                (ready[1] == 3 ? ::fcntl(3, F_SETFD, 0) : ::dup2(ready[1], 3)) < 0)
                ::_exit(127);
            ::execv(program.constData(), const_cast<char **>(argv));
            ::_exit(127);
        }
        ::close(logFd);
        ::close(ready[1]);
        if (m_pid > 0)
            m_display = readDisplayNumber(ready[0]);
        ::close(ready[0]);
    }

    ~XvfbServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    bool running() const { return !m_display.isEmpty(); }
    // Why it isn't running: what Xvfb said.
    QByteArray log() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no log)");
    }
    QByteArray display() const { return m_display; }
    QString xauthority() const { return m_dir.filePath(QStringLiteral("Xauthority")); }

    // An Xauthority file that holds `cookie` for any display, as xauth writes one.
    static bool writeXauthority(const QString &path, const QByteArray &cookie)
    {
        QByteArray entry;
        const auto field = [&entry](const QByteArray &bytes) {
            entry += static_cast<char>(bytes.size() >> 8);
            entry += static_cast<char>(bytes.size() & 0xFF);
            entry += bytes;
        };
        entry += "\xff\xff"; // FamilyWild
        field({});           // any address
        field({});           // any display number
        field(CookieName);
        field(cookie);
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(entry) == entry.size();
    }

    // Gives every RandR output (Xvfb has one, "screen") the EDID property `edid`, type
    // INTEGER and format 8 as drivers set it, or takes the property away when `edid` is empty.
    bool setOutputEdid(const QByteArray &edid) const
    {
        xcb_auth_info_t auth = {int(std::strlen(CookieName)), const_cast<char *>(CookieName),
                                int(m_cookie.size()), const_cast<char *>(m_cookie.constData())};
        const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> connection(
            xcb_connect_to_display_with_auth_info(m_display.constData(), &auth, nullptr),
            xcb_disconnect);
        xcb_connection_t *c = connection.get();
        if (xcb_connection_has_error(c))
            return false;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const Reply<xcb_randr_get_screen_resources_current_reply_t> resources(
            xcb_randr_get_screen_resources_current_reply(
                c, xcb_randr_get_screen_resources_current(c, screen->root), nullptr));
        const Reply<xcb_intern_atom_reply_t> atom(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 4, "EDID"), nullptr));
        if (!resources || !atom)
            return false;
        const xcb_randr_output_t *outputs =
            xcb_randr_get_screen_resources_current_outputs(resources.get());
        bool done = true;
        for (int i = 0; i < xcb_randr_get_screen_resources_current_outputs_length(resources.get());
             ++i) {
            const xcb_void_cookie_t request =
                edid.isEmpty()
                    ? xcb_randr_delete_output_property_checked(c, outputs[i], atom->atom)
                    : xcb_randr_change_output_property_checked(
                          c, outputs[i], atom->atom, XCB_ATOM_INTEGER, 8, XCB_PROP_MODE_REPLACE,
                          std::uint32_t(edid.size()), edid.constData());
            const Reply<xcb_generic_error_t> error(xcb_request_check(c, request));
            done = done && !error;
        }
        return done;
    }

private:
    struct FreeReply
    {
        void operator()(void *reply) const { std::free(reply); }
    };
    template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

    QString logPath() const { return m_dir.filePath(QStringLiteral("Xvfb.log")); }

    // Xvfb writes its display number and a line feed to -displayfd once it accepts clients.
    static QByteArray readDisplayNumber(int fd)
    {
        QByteArray number;
        for (;;) {
            pollfd ready = {fd, POLLIN, 0};
            char c;
            if (::poll(&ready, 1, 30000) != 1 || ::read(fd, &c, 1) != 1)
                return {};
            if (c == '\n')
                return number.isEmpty() ? QByteArray() : ':' + number;
            number += c;
        }
    }

    QTemporaryDir m_dir;
    QByteArray m_cookie;
    pid_t m_pid = -1;
    QByteArray m_display;
};
