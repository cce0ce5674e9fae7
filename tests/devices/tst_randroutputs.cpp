// SPDX-License-Identifier: MIT
// Reading an X server's RandR outputs: from Xvfb, and from X servers that aren't there, don't
// answer, answer slowly or answer with replies that don't add up, with which the
// identification must go on by DRM names within XServerTimeLimit; and a ScreenInfo that asks
// the server once for all its screens.

#include "drmtree.h"
#include "fakexserver.h"
#include "testdevicemodel.h"
#include "testscreens.h"
#include "xvfbserver.h"

#include "displaydevices.h"
#include "screeninfo.h"
#include "standin/randroutputs.h"

#include <QtTest>

#include <sys/stat.h>

using namespace tessellon;
using namespace testmodel;

namespace {

using fakex::Bytes;
using fakex::put;

// The DRM connector's name, kept whenever the X server's answer is not used.
const QByteArray DrmName = "HDMI-A-1";
// The output's name as the fake server gives it, with the connector's EDID.
const QByteArray XName = "HDMI-1";

FakeXScript conversation(std::size_t outputs = 1)
{
    std::vector<fakex::Output> list;
    for (std::size_t i = 0; i < outputs; ++i)
        list.push_back({XName.toStdString(), bytesOf(samsungEdid())});
    return {fakex::setUp(), fakex::replies(list)};
}

// The well-formed conversation with one field of one of its replies changed.
template <typename T> FakeXScript withField(std::size_t reply, std::size_t offset, T value)
{
    FakeXScript script = conversation();
    put<T>(script.replies[reply], offset, value);
    return script;
}

template <typename T> FakeXScript withSetUpField(std::size_t offset, T value)
{
    FakeXScript script = conversation();
    put<T>(script.setup, offset, value);
    return script;
}

// The reply positions in the conversation with one output.
constexpr std::size_t ResourcesReply = 4;
constexpr std::size_t InfoReply = 5;
constexpr std::size_t PropertyReply = 6;

FakeXScript setUpOnly(Bytes setup)
{
    FakeXScript script;
    script.setup = std::move(setup);
    return script;
}

// A refusal: status 0, the reason's length, protocol 11.0, the length of the reason.
Bytes refusal(std::uint8_t reasonLength, const Bytes &reason)
{
    Bytes setup = {0, reasonLength, 11, 0, 0, 0, std::uint8_t(reason.size() / 4), 0};
    fakex::append(setup, reason);
    return setup;
}

enum class Xauthority
{
    Missing,
    Fifo,
    DeviceNode, // /dev/zero, which reads for ever
    Huge,       // 50 MB
};

} // namespace

Q_DECLARE_METATYPE(Behaviour)
Q_DECLARE_METATYPE(FakeXScript)
Q_DECLARE_METATYPE(Xauthority)

class TestRandrOutputs : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void identificationGoesOn_data();
    void identificationGoesOn();
    void screenInfoAsksOnce_data();
    void screenInfoAsksOnce();
    void xvfbOutputs();
};

void TestRandrOutputs::cleanup()
{
    qunsetenv("DISPLAY");
    qunsetenv("XAUTHORITY");
    qunsetenv("TESSELLON_DRM_ROOT");
    standin::resetDeviceModel();
    testscreens::removeAll();
}

void TestRandrOutputs::identificationGoesOn_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<FakeXScript>("script");
    QTest::addColumn<QByteArray>("display"); // when no fake server serves it
    QTest::addColumn<Xauthority>("xauthority");
    QTest::addColumn<QByteArray>("name"); // the connector's, for SAM04EA

    using Info = xcb_randr_get_output_info_reply_t;
    using Property = xcb_randr_get_output_property_reply_t;
    using Resources = xcb_randr_get_screen_resources_current_reply_t;
    const auto row = [](const char *name, FakeXScript script, const QByteArray &result = DrmName,
                        Xauthority xauthority = Xauthority::Missing) {
        QTest::newRow(name) << Behaviour::PlaysScript << script << QByteArray() << xauthority
                            << result;
    };
    const auto silent = [](Behaviour behaviour, const char *name, const QByteArray &display = {}) {
        QTest::newRow(name) << behaviour << FakeXScript() << display << Xauthority::Missing
                            << DrmName;
    };

    row("answers: the output's name", conversation(), XName);
    row("answers, a second screen without outputs",
        {fakex::setUp(2), fakex::replies({{XName.toStdString(), bytesOf(samsungEdid())}}, 1)},
        XName);

    silent(Behaviour::Absent, "nothing listens");
    silent(Behaviour::NeverAccepts, "listens, never answers");
    silent(Behaviour::NeverAnswers, "TCP, never answers");
    silent(Behaviour::ClosesAtOnce, "hangs up at once");
    silent(Behaviour::Absent, "not a display name", "no display");
    silent(Behaviour::Absent, "host name, not looked up", "x.invalid:0");
    row("accepts, never answers", setUpOnly({}));
    row("refuses the client", setUpOnly(refusal(4, {'N', 'o', '!', '!'})));
    row("refuses, its reason longer than the reply", setUpOnly(refusal(255, {})));

    // The set-up.
    Bytes partial = fakex::setUp();
    partial.resize(20);
    row("stops in the middle of its set-up", setUpOnly(partial));
    row("screen count past the set-up",
        withSetUpField<std::uint8_t>(offsetof(xcb_setup_t, roots_len), 255));
    const std::size_t depth =
        fakex::setUp().size() - sizeof(xcb_visualtype_t) - sizeof(xcb_depth_t);
    row("visual count past the set-up",
        withSetUpField<std::uint16_t>(depth + offsetof(xcb_depth_t, visuals_len), 0xFFFF));
    row("depth count past the set-up",
        withSetUpField<std::uint8_t>(
            depth - sizeof(xcb_screen_t) + offsetof(xcb_screen_t, allowed_depths_len), 255));
    row("request limit below the core protocol's",
        withSetUpField<std::uint16_t>(offsetof(xcb_setup_t, maximum_request_length), 16));

    // Counts and lengths past the replies.
    row("output count past the resources",
        withField<std::uint16_t>(ResourcesReply, offsetof(Resources, num_outputs), 0xFFFF));
    row("CRTC count past the resources",
        withField<std::uint16_t>(ResourcesReply, offsetof(Resources, num_crtcs), 0x4000));
    row("CRTC count past the output info",
        withField<std::uint16_t>(InfoReply, offsetof(Info, num_crtcs), 0xFFFF));
    row("clone count past the output info",
        withField<std::uint16_t>(InfoReply, offsetof(Info, num_clones), 0xFFFF));
    row("name length past the output info",
        withField<std::uint16_t>(InfoReply, offsetof(Info, name_len), 0xFFFF));
    row("1024 EDID bytes said, 128 sent",
        withField<std::uint32_t>(PropertyReply, offsetof(Property, num_items), 1024));
    row("64 KiB EDID said",
        withField<std::uint32_t>(PropertyReply, offsetof(Property, num_items), 0x10000));
    row("2^31 EDID bytes said",
        withField<std::uint32_t>(PropertyReply, offsetof(Property, num_items), 0x80000000u));
    row("2^32 - 1 EDID bytes said",
        withField<std::uint32_t>(PropertyReply, offsetof(Property, num_items), 0xFFFFFFFFu));
    row("property of format 7",
        withField<std::uint8_t>(PropertyReply, offsetof(Property, format), 7));
    FakeXScript refused = conversation();
    refused.replies[ResourcesReply] = fakex::reply(5, Bytes(32, 0));
    refused.replies[ResourcesReply][0] = 0; // an error: BadWindow, say
    refused.replies[ResourcesReply][1] = 3;
    row("an error for the resources", refused);
    FakeXScript shortInfo = conversation();
    shortInfo.replies[InfoReply] = fakex::reply(6, Bytes(32, 0));
    row("output info shorter than its fixed part", shortInfo);
    row("more outputs than any machine has", conversation(standin::RandrOutputLimit + 1));

    // Waits.
    FakeXScript silence = conversation();
    silence.replies[PropertyReply].resize(32);
    put<std::uint32_t>(silence.replies[PropertyReply], 4, 1000);
    row("a reply's header, then silence", silence);
    FakeXScript deaf = conversation();
    deaf.readsRequests = false;
    row("reads nothing after the set-up", deaf);
    FakeXScript trickle = conversation();
    trickle.trickles = true;
    row("trickles its answer byte by byte", trickle);

    // Xauthority that can't be read: the exchange goes on without a cookie.
    row("Xauthority a FIFO", conversation(), XName, Xauthority::Fifo);
    row("Xauthority /dev/zero", conversation(), XName, Xauthority::DeviceNode);
    row("Xauthority of 50 MB", conversation(), XName, Xauthority::Huge);
}

// With any of these, the stand-in gives the DRM names unless the server answered in full, and
// every exchange ends within XServerTimeLimit (the margin is for a loaded machine, not part of
// the bound).
void TestRandrOutputs::identificationGoesOn()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(FakeXScript, script);
    QFETCH(QByteArray, display);
    QFETCH(Xauthority, xauthority);
    QFETCH(QByteArray, name);
    const FakeXServer server(behaviour, script);
    if (display.isEmpty())
        display = server.display();
    QVERIFY(!display.isEmpty());

    QTemporaryDir dir;
    const QString cookies = dir.filePath(QStringLiteral("Xauthority"));
    switch (xauthority) {
    case Xauthority::Missing:
        qputenv("XAUTHORITY", QFile::encodeName(cookies));
        break;
    case Xauthority::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(cookies).constData(), 0600), 0);
        qputenv("XAUTHORITY", QFile::encodeName(cookies));
        break;
    case Xauthority::DeviceNode:
        qputenv("XAUTHORITY", "/dev/zero");
        break;
    case Xauthority::Huge: {
        QFile file(cookies);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(50 * 1000 * 1000));
        qputenv("XAUTHORITY", QFile::encodeName(cookies));
        break;
    }
    }

    DrmTree tree;
    tree.connector("card0-HDMI-A-1", "connected", "enabled", samsungEdid());
    qputenv("TESSELLON_DRM_ROOT", tree.root().toLocal8Bit());
    qputenv("DISPLAY", display);
    standin::resetDeviceModel();

    const auto limit = standin::XServerTimeLimit.count();
    QElapsedTimer timer;
    timer.start();
    const auto answer = standin::readRandrOutputs(display.toStdString());
    QVERIFY2(timer.elapsed() < limit + 1000, QByteArray::number(timer.elapsed()));
    QCOMPARE(answer.has_value(), name == XName);

    timer.restart();
    QCOMPARE(findMonitorPnpId(name.constData()), std::string("SAM04EA"));
    QVERIFY2(timer.elapsed() < limit + 1000, QByteArray::number(timer.elapsed()));
}

void TestRandrOutputs::screenInfoAsksOnce_data()
{
    QTest::addColumn<bool>("answers");
    QTest::newRow("silent server") << false;
    QTest::newRow("answering server") << true;
}

// Four screens, four connectors with monitors of their own, and an X server that names the
// outputs HDMI-1 to HDMI-4: one ScreenInfo is one exchange with it, whether it answers or not,
// and a server that gave no answer is left alone for a while.
void TestRandrOutputs::screenInfoAsksOnce()
{
    QFETCH(bool, answers);
    constexpr int Screens = 4;
    DrmTree tree;
    std::vector<fakex::Output> outputs;
    QList<TestScreenSetup> screens;
    for (int i = 1; i <= Screens; ++i) {
        const QByteArray edid = edidBlock(0x4C2D, std::uint16_t(0x0F00 + i), "SyncMaster");
        tree.connector("card0-HDMI-A-" + QString::number(i), "connected", "enabled", edid);
        const QByteArray xName = "HDMI-" + QByteArray::number(i);
        outputs.push_back({xName.toStdString(), bytesOf(edid)});
        const QByteArray name = answers ? xName : "HDMI-A-" + QByteArray::number(i);
        screens.append(
            testscreens::setup(QString::fromLatin1(name), QRect(1920 * (i - 1), 0, 1920, 1080)));
    }
    FakeXScript script;
    if (answers) {
        script.setup = fakex::setUp();
        script.replies = fakex::replies(outputs);
        // One screen with four outputs.
        script.replies[ResourcesReply] =
            fakex::screenResourcesReply(5, fakex::FirstOutput, Screens);
    }
    const FakeXServer server(Behaviour::PlaysScript, script);
    QTemporaryDir dir;
    qputenv("XAUTHORITY", QFile::encodeName(dir.filePath(QStringLiteral("Xauthority"))));
    qputenv("TESSELLON_DRM_ROOT", tree.root().toLocal8Bit());
    qputenv("DISPLAY", server.display());
    standin::resetDeviceModel();
    testscreens::replaceAll(screens);

    QElapsedTimer timer;
    timer.start();
    delete new ScreenInfo;
    QVERIFY2(timer.elapsed() < standin::XServerTimeLimit.count() + 1000,
             QByteArray::number(timer.elapsed()));
    QCOMPARE(server.connections(), 1);

    // The next one asks again, unless the server gave no answer just now.
    ScreenInfo again;
    QCOMPARE(server.connections(), answers ? 2 : 1);
    QQmlListProperty<Screen> list = again.screens();
    QCOMPARE(list.count(&list), Screens);
    for (int i = 0; i < Screens; ++i)
        QCOMPARE(list.at(&list, i)->model(), QStringLiteral("SyncMaster"));
}

void TestRandrOutputs::xvfbOutputs()
{
    const XvfbServer xvfb;
    QVERIFY2(xvfb.running(), xvfb.log());
    const std::string display = xvfb.display().toStdString();
    qputenv("XAUTHORITY", QFile::encodeName(xvfb.xauthority()));

    const QByteArray edid = samsungEdid() + QByteArray(128, '\x5a');
    QVERIFY(xvfb.setOutputEdid(edid));
    auto outputs = standin::readRandrOutputs(display);
    QVERIFY(outputs);
    QCOMPARE(outputs->size(), std::size_t(1));
    QCOMPARE(outputs->at(0).name, std::string("screen"));
    QVERIFY(outputs->at(0).edid == bytesOf(edid));

    QVERIFY(xvfb.setOutputEdid({}));
    outputs = standin::readRandrOutputs(display);
    QVERIFY(outputs);
    QCOMPARE(outputs->size(), std::size_t(1));
    QCOMPARE(outputs->at(0).name, std::string("screen"));
    QVERIFY(outputs->at(0).edid.empty());

    // Without the cookie the server refuses the client.
    QTemporaryDir dir;
    const QString otherCookie = dir.filePath(QStringLiteral("Xauthority"));
    QVERIFY(XvfbServer::writeXauthority(otherCookie, QByteArray(16, '\x01')));
    qputenv("XAUTHORITY", QFile::encodeName(otherCookie));
    QVERIFY(xvfb.setOutputEdid(edid));
    QVERIFY(!standin::readRandrOutputs(display));
}

QTEST_MAIN(TestRandrOutputs)
#include "tst_randroutputs.moc"
