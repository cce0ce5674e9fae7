// SPDX-License-Identifier: MIT
// Reading an X server's RandR outputs: from Xvfb, and from X servers that aren't there, don't
// answer or answer wrongly, with which the identification must go on by DRM names within
// XServerTimeLimit.

#include "drmtree.h"
#include "testdevicemodel.h"
#include "xvfbserver.h"

#include "displaydevices.h"
#include "standin/randroutputs.h"

#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>

using namespace tessellon;
using namespace testmodel;

namespace {

// What a fake X server does with a connection.
enum class Behaviour
{
    Absent,       // nothing listens on the display
    NeverAccepts, // listens; the kernel completes the connection, nobody reads or answers
    NeverAnswers, // as NeverAccepts, over TCP
    ClosesAtOnce, // accepts and hangs up
    StopsMidway,  // accepts, reads the request, sends part of a successful answer
    Refuses,      // answers "Failed", as a server that wants another cookie does
    StopsReading, // sets the connection up, then reads no more: writing to it fails
};

// A fake X server on a display of its own: display N's abstract Unix socket (or TCP port
// 6000 + N) for the first N from 4000 that is free.
class FakeXServer
{
public:
    explicit FakeXServer(Behaviour behaviour) : m_behaviour(behaviour)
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
            m_thread = std::thread([this] { serve(); });
        }
    }

    ~FakeXServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (const int fd : m_connections)
            ::close(fd);
        if (m_listener >= 0)
            ::close(m_listener);
    }

    QByteArray display() const { return m_display; }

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

    void serve()
    {
        while (!m_stop) {
            pollfd ready = {m_listener, POLLIN, 0};
            if (::poll(&ready, 1, 20) != 1)
                continue;
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            if (m_behaviour == Behaviour::ClosesAtOnce) {
                ::close(fd);
                continue;
            }
            m_connections.push_back(fd);
            char request[12];
            if (::recv(fd, request, sizeof request, MSG_WAITALL) != sizeof request)
                continue;
            const QByteArray answer = answerFor(m_behaviour);
            ::send(fd, answer.constData(), std::size_t(answer.size()), MSG_NOSIGNAL);
            if (m_behaviour == Behaviour::StopsReading)
                ::shutdown(fd, SHUT_RD);
        }
    }

    // Little-endian, as the client on this machine speaks: status, reason length (for a
    // refusal), protocol 11.0, then the length of what follows in units of four bytes.
    static QByteArray answerFor(Behaviour behaviour)
    {
        if (behaviour == Behaviour::Refuses)
            return QByteArray("\x00\x04\x0b\x00\x00\x00\x01\x00No!!", 12);
        if (behaviour == Behaviour::StopsMidway)
            return QByteArray("\x01\x00\x0b\x00\x00\x00\x40\x00partial", 15);
        // A whole set-up with no screens: release, resource ID base and mask, motion buffer,
        // vendor length 4, request length, no roots or formats, byte and bit order,
        // scanline unit and pad, keycodes 8 to 255, four bytes of padding, the vendor.
        return QByteArray("\x01\x00\x0b\x00\x00\x00\x09\x00"
                          "\x00\x00\x00\x00\x00\x00\x20\x00\xff\xff\x1f\x00\x00\x00\x00\x00"
                          "\x04\x00\xff\xff\x00\x00\x00\x00\x20\x20\x08\xff\x00\x00\x00\x00"
                          "fake",
                          44);
    }

    Behaviour m_behaviour;
    int m_listener = -1;
    QByteArray m_display;
    std::vector<int> m_connections; // held open until the end
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

Q_DECLARE_METATYPE(Behaviour)

class TestRandrOutputs : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void identificationGoesOn_data();
    void identificationGoesOn();
    void xvfbOutputs();
};

void TestRandrOutputs::cleanup()
{
    qunsetenv("DISPLAY");
    qunsetenv("XAUTHORITY");
    qunsetenv("TESSELLON_DRM_ROOT");
    standin::resetDeviceModel();
}

void TestRandrOutputs::identificationGoesOn_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<QByteArray>("display"); // when no fake server serves it

    QTest::newRow("nothing listens") << Behaviour::Absent << QByteArray();
    QTest::newRow("listens, never answers") << Behaviour::NeverAccepts << QByteArray();
    QTest::newRow("TCP, never answers") << Behaviour::NeverAnswers << QByteArray();
    QTest::newRow("hangs up at once") << Behaviour::ClosesAtOnce << QByteArray();
    QTest::newRow("stops in the middle of its answer") << Behaviour::StopsMidway << QByteArray();
    QTest::newRow("refuses the client") << Behaviour::Refuses << QByteArray();
    QTest::newRow("stops reading after the set-up") << Behaviour::StopsReading << QByteArray();
    QTest::newRow("not a display name") << Behaviour::Absent << QByteArray("no display");
    QTest::newRow("host name, not looked up") << Behaviour::Absent << QByteArray("x.invalid:0");
}

// With any of these, the stand-in gives the DRM names, and the connection attempt ends within
// XServerTimeLimit (the margin is for a loaded machine, not part of the bound).
void TestRandrOutputs::identificationGoesOn()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(QByteArray, display);
    const FakeXServer server(behaviour);
    if (display.isEmpty())
        display = server.display();
    QVERIFY(!display.isEmpty());

    DrmTree tree;
    tree.connector("card0-HDMI-A-1", "connected", "enabled", samsungEdid());
    qputenv("TESSELLON_DRM_ROOT", tree.root().toLocal8Bit());
    qputenv("DISPLAY", display);
    standin::resetDeviceModel();

    QElapsedTimer timer;
    timer.start();
    QVERIFY(standin::readRandrOutputs(display.toStdString()).empty());
    QCOMPARE(findMonitorPnpId("HDMI-A-1"), std::string("SAM04EA"));
    const auto limit = standin::XServerTimeLimit.count();
    QVERIFY2(timer.elapsed() < 2 * limit + 2000, QByteArray::number(timer.elapsed()));
}

void TestRandrOutputs::xvfbOutputs()
{
    const XvfbServer xvfb;
    QVERIFY2(xvfb.running(), xvfb.log());
    const std::string display = xvfb.display().toStdString();
    qputenv("XAUTHORITY", QFile::encodeName(xvfb.xauthority()));

    const QByteArray edid = samsungEdid() + QByteArray(128, '\x5a');
    QVERIFY(xvfb.setOutputEdid(edid));
    std::vector<RandrOutput> outputs = standin::readRandrOutputs(display);
    QCOMPARE(outputs.size(), std::size_t(1));
    QCOMPARE(outputs[0].name, std::string("screen"));
    QVERIFY(outputs[0].edid == bytesOf(edid));

    QVERIFY(xvfb.setOutputEdid({}));
    outputs = standin::readRandrOutputs(display);
    QCOMPARE(outputs.size(), std::size_t(1));
    QCOMPARE(outputs[0].name, std::string("screen"));
    QVERIFY(outputs[0].edid.empty());

    // Without the cookie the server refuses the client.
    QTemporaryDir dir;
    const QString otherCookie = dir.filePath(QStringLiteral("Xauthority"));
    QVERIFY(XvfbServer::writeXauthority(otherCookie, QByteArray(16, '\x01')));
    qputenv("XAUTHORITY", QFile::encodeName(otherCookie));
    QVERIFY(xvfb.setOutputEdid(edid));
    QVERIFY(standin::readRandrOutputs(display).empty());
}

QTEST_GUILESS_MAIN(TestRandrOutputs)
#include "tst_randroutputs.moc"
