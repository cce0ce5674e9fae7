// SPDX-License-Identifier: MIT
#include "compositoranswer.h"
#include "screen.h"
#include "screeninfo.h"
#include "standin/devicemodel.h"
#include "standin/testing/callcounts.h"
#include "standin/testing/setdevicemodel.h"
#include "testscreens.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(QList<TestScreenSetup>)

using testscreens::setup;

namespace {

// Copies what a message handler is given, since the context's pointers need not stay valid after
// the handler returns.
struct LoggedMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
    bool hasContext;
};

// Global because a Qt message handler is a plain function with no user data. Tests clear it before
// they install recordMessage, so messages from an earlier test are not counted.
QList<LoggedMessage> loggedMessages;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // One set member is enough to count as context, so a false value means that file, line and
    // function were all absent.
    const bool hasContext =
        context.file != nullptr || context.line != 0 || context.function != nullptr;
    loggedMessages.append({type, QByteArray(context.category), text, hasContext});
}

// Tests take this count before they build a ScreenInfo and compare the difference, so they do not
// rely on the counter starting at zero.
int compositorCalls()
{
    return tessellon::standin::callCounts().compositionTimingInfo;
}

} // namespace

class tst_ScreenInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a slot with the slot of the same name plus _data: geometries_data fills the
    // table first, then geometries runs once for each row.
    void geometries_data();
    void geometries();
    void noScreens();
    void refreshRate_data();
    void refreshRate();
    void refreshRateOfPrimaryScreen();
    void refreshRateFailure();
    void refreshRateFailureWithCriticalDisabled();
    void screenPassesOnQScreen();
    void screenOutlivesQScreen();
    void listAccessOutOfRange();
    void listClearKeepsScreens();
    void listAppendOwnership();
    void screenFromOtherScreenInfo();

private:
    // The current test screens in the order they were added, so position 1 is the screen after the
    // one from init. A test that removes a screen through this list takes the pointer out at the
    // same time.
    QList<QScreen *> m_screens;
};

void tst_ScreenInfo::initTestCase()
{
    // As the plug-in does: QML list access needs the Screen types known.
    qmlRegisterUncreatableType<Screen>("Tessellon", 1, 0, "Screen", QString());
    // No monitor anywhere, whatever this machine has.
    tessellon::standin::setDeviceModel({});
}

void tst_ScreenInfo::cleanupTestCase()
{
    // Qt leaves screens that the platform did not remove to leak at exit.
    testscreens::removeAll();
}

// Runs before each test function and before each data row, so a row never sees the screens or
// compositor settings of the row before.
void tst_ScreenInfo::init()
{
    tessellon::standin::resetCompositor();
    m_screens = testscreens::replaceAll({setup("DP-1", {0, 0, 1920, 1080})});
}

// Runs even when a check has ended the test early, so a simulated failure or the logging rule of
// refreshRateFailureWithCriticalDisabled does not reach the next test.
void tst_ScreenInfo::cleanup()
{
    tessellon::standin::resetCompositor();
    QLoggingCategory::setFilterRules(QString());
}

void tst_ScreenInfo::geometries_data()
{
    QTest::addColumn<QList<TestScreenSetup>>("screens");
    QTest::addColumn<QRect>("desktopRect");

    QTest::newRow("one screen") << QList<TestScreenSetup>{setup("DP-1", {0, 0, 1920, 1080})}
                                << QRect(0, 0, 1920, 1080);
    // The desktop is the bounding rectangle: 1920 + 1280 = 3200 wide and max(1080, 1024) = 1080
    // high. The 56 rows below the second screen belong to it although no screen covers them.
    QTest::newRow("second screen to the right, corner left uncovered")
        << QList<TestScreenSetup>{setup("DP-1", {0, 0, 1920, 1080}),
                                  setup("DP-2", {1920, 0, 1280, 1024})}
        << QRect(0, 0, 3200, 1080);
    // The origin may be negative: the rectangle runs from x = -1280 to x = 1920, which is 3200
    // wide.
    QTest::newRow("first screen left of the origin")
        << QList<TestScreenSetup>{setup("DP-1", {-1280, 0, 1280, 1024}),
                                  setup("DP-2", {0, 0, 1920, 1080})}
        << QRect(-1280, 0, 3200, 1080);
    // Left is -1200 and right is 2560 + 1920 = 4480, so the width is 5680. Top is -240 and the
    // lowest edge is -240 + 1920 = 1680, below 1440 and 1260, so the height is 1920.
    QTest::newRow("three screens")
        << QList<TestScreenSetup>{setup("HDMI-A-1", {2560, 180, 1920, 1080}),
                                  setup("DP-1", {0, 0, 2560, 1440}),
                                  setup("DVI-D-1", {-1200, -240, 1200, 1920})}
        << QRect(-1200, -240, 5680, 1920);
}

void tst_ScreenInfo::geometries()
{
    QFETCH(QList<TestScreenSetup>, screens);
    QFETCH(QRect, desktopRect);
    // Takes the place of the screen from init, and has to come before ScreenInfo is built.
    m_screens = testscreens::replaceAll(screens);

    ScreenInfo info;
    QCOMPARE(info.desktopRect(), desktopRect);
    // The list's functions take the property itself as their first argument, which is why a named
    // local is needed instead of the temporary.
    QQmlListProperty<Screen> list = info.screens();
    QCOMPARE(list.count(&list), screens.size());
    for (int i = 0; i < screens.size(); ++i) {
        const Screen *screen = list.at(&list, i);
        QVERIFY(screen);
        // The index follows the order in which the screens were set up, not their position on the
        // desktop: "three screens" starts with the rightmost one.
        QCOMPARE(screen->index(), i);
        QCOMPARE(screen->name(), screens.at(i).name);
        QCOMPARE(screen->geometry(), screens.at(i).geometry);
    }
}

void tst_ScreenInfo::noScreens()
{
    testscreens::removeAll();
    // The refresh rate comes from the compositor, so it must be available even with no screen to
    // ask.
    tessellon::standin::setCompositionRefreshRate(60000, 1001);
    const int callsBefore = compositorCalls();

    ScreenInfo info;
    QQmlListProperty<Screen> list = info.screens();
    QCOMPARE(list.count(&list), 0);
    // isNull means that width and height are both 0, so no screens give a null rectangle rather
    // than some leftover one.
    QVERIFY(info.desktopRect().isNull());
    QCOMPARE(info.desktopRect(), QRect());
    QCOMPARE(info.refreshRate(), QSize(60000, 1001));
    QCOMPARE(compositorCalls() - callsBefore, 1);
}

void tst_ScreenInfo::refreshRate_data()
{
    QTest::addColumn<uint>("numerator");
    QTest::addColumn<uint>("denominator");

    QTest::newRow("59.94 Hz") << 60000u << 1001u;
    QTest::newRow("60 Hz") << 60u << 1u;
    QTest::newRow("143.98 Hz, not reduced") << 143981u << 1000u;
    // A successful answer of 0/0 must stay 0/0; the 60/1 fallback is for a failed call, as
    // refreshRateFailure shows.
    QTest::newRow("zero, passed on as is") << 0u << 0u;
}

void tst_ScreenInfo::refreshRate()
{
    QFETCH(uint, numerator);
    QFETCH(uint, denominator);
    tessellon::standin::setCompositionRefreshRate(numerator, denominator);
    const int callsBefore = compositorCalls();

    ScreenInfo info;
    // Ten reads, half through the getter and half through the property system, must still add up
    // to the single compositor call counted below.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(info.refreshRate(), QSize(int(numerator), int(denominator)));
        QCOMPARE(info.property("refreshRate").toSize(), QSize(int(numerator), int(denominator)));
    }
    QCOMPARE(compositorCalls() - callsBefore, 1);
}

void tst_ScreenInfo::refreshRateOfPrimaryScreen()
{
    TestScreenSetup primary = setup("DP-1", {0, 0, 1920, 1080});
    primary.refreshRate = 59.94;
    m_screens = testscreens::replaceAll({primary});

    ScreenInfo info;
    // No composition rate is set here, so the answer follows the primary screen: 59.94 Hz becomes
    // 59940 over 1000.
    QCOMPARE(info.refreshRate(), QSize(59940, 1000));
}

void tst_ScreenInfo::refreshRateFailure()
{
    tessellon::standin::setCompositionTimingFailure(true);
    const int callsBefore = compositorCalls();
    loggedMessages.clear();
    // The handler is swapped in just for the construction, where the failure is logged. It is put
    // back before the first check, because a failing QCOMPARE returns at once and would leave it
    // installed.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    std::unique_ptr<ScreenInfo> info = std::make_unique<ScreenInfo>();
    qInstallMessageHandler(previous);

    // A failed call gives 60/1. The second read shows that the failure is remembered too: the
    // compositor is not asked again.
    QCOMPARE(info->refreshRate(), QSize(60, 1));
    QCOMPARE(info->refreshRate(), QSize(60, 1));
    QCOMPARE(compositorCalls() - callsBefore, 1);
    QCOMPARE(loggedMessages.size(), 1);
    QCOMPARE(loggedMessages.at(0).type, QtCriticalMsg);
    QCOMPARE(loggedMessages.at(0).category, QByteArray("Tessellon"));
    QCOMPARE(loggedMessages.at(0).text, QStringLiteral("DwmGetCompositionTimingInfo failed"));
    QVERIFY2(!loggedMessages.at(0).hasContext, "the message carries no file, line or function");

    // And through Qt Test's own message check: one message, at critical level.
    QTest::ignoreMessage(QtCriticalMsg, "DwmGetCompositionTimingInfo failed");
    // The expected message must be announced before this construction logs it; Qt Test fails the
    // test if an announced message never arrives.
    info = std::make_unique<ScreenInfo>();
    QCOMPARE(info->refreshRate(), QSize(60, 1));
}

void tst_ScreenInfo::refreshRateFailureWithCriticalDisabled()
{
    // Has to be in force before ScreenInfo is built, since the message is logged there. The
    // fallback rate must not depend on whether the message is let through.
    QLoggingCategory::setFilterRules(QStringLiteral("Tessellon.critical=false"));
    tessellon::standin::setCompositionTimingFailure(true);
    loggedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    ScreenInfo info;
    qInstallMessageHandler(previous);

    QCOMPARE(info.refreshRate(), QSize(60, 1));
    QVERIFY(loggedMessages.isEmpty());
}

void tst_ScreenInfo::screenPassesOnQScreen()
{
    TestScreenSetup portrait = setup("DP-2", {1920, 0, 1200, 1920});
    portrait.physicalSize = {323.0, 518.0};
    portrait.refreshRate = 75.0;
    portrait.depth = 30;
    portrait.orientation = Qt::PortraitOrientation;
    // Added after the DP-1 screen from init, so it has index 1 in both m_screens and the list
    // below.
    m_screens.append(testscreens::add(portrait));

    ScreenInfo info;
    QQmlListProperty<Screen> list = info.screens();
    const Screen *screen = list.at(&list, 1);
    QVERIFY(screen);
    QCOMPARE(screen->name(), QStringLiteral("DP-2"));
    QCOMPARE(screen->geometry(), QRect(1920, 0, 1200, 1920));
    QCOMPARE(screen->size(), QSize(1200, 1920));
    QCOMPARE(screen->virtualSize(), QSize(1200, 1920));
    QCOMPARE(screen->physicalSize(), QSizeF(323.0, 518.0));
    QCOMPARE(screen->refreshRate(), 75.0);
    QCOMPARE(screen->depth(), 30);
    QCOMPARE(screen->orientation(), Qt::PortraitOrientation);
    // The same value read through the meta-object, as QML would, which needs the property's type
    // to convert to the Qt enum.
    QCOMPARE(screen->property("orientation").value<Qt::ScreenOrientation>(),
             Qt::PortraitOrientation);

    // Qt's facts are read again on every access, without a change signal.
    testscreens::changeGeometry(m_screens.at(1), QRect(1920, 0, 1920, 1200));
    QCOMPARE(screen->geometry(), QRect(1920, 0, 1920, 1200));
    // The desktop still has its size from construction: 1920 + 1200 = 3120 by 1920. With the
    // changed geometry it would be 3840 by 1200.
    QCOMPARE(info.desktopRect(), QRect(0, 0, 3120, 1920));
}

void tst_ScreenInfo::screenOutlivesQScreen()
{
    m_screens.append(testscreens::add(setup("HDMI-A-1", {1920, 0, 1280, 1024})));
    ScreenInfo info;
    QQmlListProperty<Screen> list = info.screens();
    const Screen *screen = list.at(&list, 1);
    QVERIFY(screen);
    // Read while the QScreen still exists, so the checks below can tell that these values survive
    // its removal.
    const QString model = screen->model();
    const QString manufacturer = screen->manufacturer();

    testscreens::remove(m_screens.takeLast());

    // Removing the QScreen does not shrink the list or delete the Screen; the pointer taken
    // earlier stays usable as long as info lives.
    QCOMPARE(list.count(&list), 2);
    QCOMPARE(screen->index(), 1);
    QCOMPARE(screen->model(), model);
    QCOMPARE(screen->manufacturer(), manufacturer);
    // From here on the values come from Qt's screen, which is gone, so each getter falls back to
    // an empty or zero default instead of following a dead pointer.
    QCOMPARE(screen->name(), QString());
    QCOMPARE(screen->geometry(), QRect());
    QCOMPARE(screen->size(), QSize());
    QCOMPARE(screen->virtualSize(), QSize());
    QCOMPARE(screen->physicalSize(), QSizeF());
    QCOMPARE(screen->depth(), 0);
    QCOMPARE(screen->refreshRate(), 0.0);
    QCOMPARE(screen->orientation(), Qt::PrimaryOrientation);
    // Still 1920 + 1280 = 3200 wide, although the right-hand screen has been removed.
    QCOMPARE(info.desktopRect(), QRect(0, 0, 3200, 1080));
}

void tst_ScreenInfo::listAccessOutOfRange()
{
    ScreenInfo info;
    QQmlListProperty<Screen> list = info.screens();
    QCOMPARE(list.count(&list), 1);
    QVERIFY(list.at(&list, 0));
    // With one screen, index 1 is the first one past the end. It gives null, as do a negative
    // index and the largest int.
    QCOMPARE(list.at(&list, 1), nullptr);
    QCOMPARE(list.at(&list, -1), nullptr);
    QCOMPARE(list.at(&list, std::numeric_limits<int>::max()), nullptr);
}

void tst_ScreenInfo::listClearKeepsScreens()
{
    ScreenInfo info;
    QQmlListReference list(&info, "screens");
    QVERIFY(list.isValid());
    QVERIFY(list.canClear());
    // A QPointer turns null when its object is deleted, so it can show whether clear deleted the
    // screen.
    const QPointer<QObject> screen = list.at(0);
    QVERIFY(screen);

    QVERIFY(list.clear());
    QCOMPARE(list.count(), 0);
    // clear empties the list but must leave the Screen alive, because QML may still hold a
    // reference to it.
    QVERIFY(screen);
    QCOMPARE(screen->property("index").toInt(), 0);
}

void tst_ScreenInfo::listAppendOwnership()
{
    QPointer<QObject> screen;
    {
        ScreenInfo info;
        QQmlListReference list(&info, "screens");
        screen = list.at(0);
        QVERIFY(list.append(screen));
        QVERIFY(list.append(screen));
        // The same Screen may be listed more than once: the original entry and two appended ones
        // make 3.
        QCOMPARE(list.count(), 3);
        QVERIFY(list.clear());
        // The list is empty at this point, so the Screen comes back as the one entry. Its
        // ScreenInfo must still delete it even though it left the list in between.
        QVERIFY(list.append(screen));
        QCOMPARE(list.at(0), screen.data());
        QVERIFY(screen);
    }
    // Deleted exactly once, with its ScreenInfo (a second delete shows under ASan and valgrind).
    QVERIFY(screen.isNull());
}

void tst_ScreenInfo::screenFromOtherScreenInfo()
{
    auto first = std::make_unique<ScreenInfo>();
    auto second = std::make_unique<ScreenInfo>();
    QQmlListReference firstList(first.get(), "screens");
    QQmlListReference secondList(second.get(), "screens");
    const QPointer<QObject> foreign = secondList.at(0);
    // Appending does not move ownership: the Screen still belongs to second and dies with it
    // below.
    QVERIFY(firstList.append(foreign));
    QCOMPARE(firstList.count(), 2);

    second.reset();
    QVERIFY(foreign.isNull());
    // The entry of a deleted Screen stays in place and reads as null, so the count and the
    // positions of other entries do not shift.
    QCOMPARE(firstList.count(), 2);
    QCOMPARE(firstList.at(1), nullptr);

    const QPointer<QObject> own = firstList.at(0);
    // Destroying a ScreenInfo whose list holds a dead entry must still delete its own Screen.
    first.reset();
    QVERIFY(own.isNull());
}

// Creates an application object, which the QScreens need; the text parsing tests do without one.
QTEST_MAIN(tst_ScreenInfo)
#include "tst_screeninfo.moc"
