// SPDX-License-Identifier: MIT
// LiveScreenInfo and LiveScreen, the 1.1 types, over screens that the test adds and removes
// through Qt's window-system interface and a device model that it changes between steps.

#include "compositoranswer.h"
#include "livescreen.h"
#include "livescreeninfo.h"
#include "moduleversions.h"
#include "monitordatabase.h"
#include "screeninfo.h"
#include "signallog.h"
#include "standin/devicemodel.h"
#include "testdevicemodel.h"
#include "testscreens.h"

#include <QMetaMethod>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

using namespace testmodel;
using testscreens::setup;

namespace {

// Lists the names in QML's order and slips in an extra entry where a screen's own index disagrees
// with its place. If DP-3 moved up to place 1 but still said 2, the result would be "DP-1",
// "DP-3", "(index 2)", so comparing the names checks the indexes too.
QStringList namesOf(LiveScreenInfo &info)
{
    QStringList names;
    QQmlListProperty<LiveScreen> list = info.screens();
    for (int i = 0; i < list.count(&list); ++i) {
        const LiveScreen *screen = list.at(&list, i);
        names.append(screen->name());
        if (screen->index() != i)
            names.append(QStringLiteral("(index %1)").arg(screen->index()));
    }
    return names;
}

// The returned Screen belongs to the info and dies with it. A test that may outlive it, or that
// expects a deletion, holds it in a QPointer.
LiveScreen *screenAt(LiveScreenInfo &info, int index)
{
    QQmlListProperty<LiveScreen> list = info.screens();
    return list.at(&list, index);
}

// Monitor devices of these EDID blocks, and outputs named like the test screens with the
// monitors of these PnP IDs.
DeviceModel machine(const QList<QByteArray> &edids,
                    const QList<std::pair<std::string, std::string>> &outputs)
{
    // The two lists are independent. An output may name a PnP ID for which no EDID block is given,
    // and that monitor then stays without a model, as collectedOncePerChange needs.
    DeviceModel model;
    for (const QByteArray &edid : edids)
        model.monitorDevices.push_back(monitorDevice(edid));
    for (const auto &[name, pnpId] : outputs)
        model.outputs.push_back(output(name, {monitor(name, pnpId)}));
    return model;
}

// An EDID packs the maker's three letters into five bits each, A being 1: D, E, L are 4, 5, 12,
// and 4 x 1024 + 5 x 32 + 12 = 0x10AC. The second number is the product code, which ends the PnP
// ID as A0C4.
const QByteArray &dellEdid() // DELA0C4
{
    static const QByteArray block = edidBlock(0x10AC, 0xA0C4, "DELL U2410");
    return block;
}

// The two leading spaces must not reach QML, where the model reads "Acer AL1916". The maker shows
// as the bare letters ACR, while Dell's shows as a name, so the two blocks cover both outcomes.
const QByteArray &acerEdid() // ACR0001, its name padded as some monitors send it
{
    static const QByteArray block = edidBlock(0x0472, 0x0001, "  Acer AL1916");
    return block;
}

// What followsQtScreens does to the three screens of init(). Each value needs a case in its switch
// and at least one data row.
enum class ListChange
{
    AddLast,
    AddPrimary,
    RemoveMiddle,
    MakeLastPrimary
};

// What screenChangeSignals does to DP-2, the middle screen. None of these adds, removes or
// reorders screens, so its index has to stay 1.
enum class ScreenChange
{
    Mode,
    Move,
    ModeAndPhysicalSize,
    RefreshRate,
    Orientation
};

} // namespace

// QFETCH and addColumn need the enums as metatypes. The macro has to stand at global scope, hence
// after the unnamed namespace, and before the first use in a data function.
Q_DECLARE_METATYPE(ListChange)
Q_DECLARE_METATYPE(ScreenChange)

class tst_LiveScreenInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void followsQtScreens_data();
    void followsQtScreens();
    void screenChangeSignals_data();
    void screenChangeSignals();
    void leftScreenReadsEmptyAndLivesOn();
    void identifiedAgainWhenScreensChange();
    void collectedOncePerChange();
    void version10Unchanged();
    void refreshRateReadAgainAfterChange();
    void listIsReadOnly();
    void orientationThePlatformLeavesOpen();

private:
    // The test's own handles, in the order in which it added the screens. Each add or remove must
    // be mirrored here, and a pointer is taken out of the list as its screen is removed, since the
    // QScreen doesn't survive that. Making another screen primary doesn't reorder this list.
    QList<QScreen *> m_screens;
};

void tst_LiveScreenInfo::initTestCase()
{
    // Both types carry the QML name Screen and differ by import version. Qt 5's QQmlListReference,
    // used in listIsReadOnly, accepts a list only when its element type is registered.
    qmlRegisterUncreatableType<LiveScreen>("Tessellon", 1, 1, "Screen", QString());
    qmlRegisterUncreatableType<Screen>("Tessellon", 1, 0, "Screen", QString());
}

void tst_LiveScreenInfo::cleanupTestCase()
{
    // Qt leaves screens that the platform did not remove to leak at exit.
    testscreens::removeAll();
}

void tst_LiveScreenInfo::init()
{
    // The model, the counters and the compositor are process-wide, so each test starts by clearing
    // them. collectedOncePerChange compares absolute call counts and would fail on what an earlier
    // test left.
    setDeviceModel({});
    callCounts() = {};
    tessellon::standin::resetCompositor();
    // DP-2 and DP-3 follow on the right: 1920 + 1280 = 3200, and 3200 + 1024 = 4224. With DP-1 as
    // the tallest, the desktop is 4224 x 1080, the value that the tests take as unchanged.
    m_screens = testscreens::replaceAll({setup("DP-1", {0, 0, 1920, 1080}),
                                         setup("DP-2", {1920, 0, 1280, 1024}),
                                         setup("DP-3", {3200, 0, 1024, 768})});
}

void tst_LiveScreenInfo::cleanup()
{
    tessellon::standin::resetCompositor();
}

void tst_LiveScreenInfo::followsQtScreens_data()
{
    QTest::addColumn<ListChange>("change");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QRect>("desktopRect");

    // The new screen lies above DP-1, so the desktop's top moves to -1080 and its height becomes
    // 1080 + 1080 = 2160. The width still comes from DP-3's right edge.
    QTest::newRow("screen added, last")
        << ListChange::AddLast << QStringList{"DP-1", "DP-2", "DP-3", "HDMI-A-1"}
        << QRect(0, -1080, 4224, 2160);
    QTest::newRow("primary screen added, first")
        << ListChange::AddPrimary << QStringList{"HDMI-A-1", "DP-1", "DP-2", "DP-3"}
        << QRect(0, -1080, 4224, 2160);
    // The gap left by DP-2 doesn't shrink the desktop, which is the rectangle around all screens:
    // DP-1 still gives the height and DP-3 the right edge.
    QTest::newRow("screen removed from the middle")
        << ListChange::RemoveMiddle << QStringList{"DP-1", "DP-3"} << QRect(0, 0, 4224, 1080);
    // The new primary screen trades places with the first one, and DP-2 stays in the middle. The
    // others are not shifted down by one.
    QTest::newRow("another screen made primary")
        << ListChange::MakeLastPrimary << QStringList{"DP-3", "DP-2", "DP-1"}
        << QRect(0, 0, 4224, 1080);
}

void tst_LiveScreenInfo::followsQtScreens()
{
    QFETCH(ListChange, change);
    QFETCH(QStringList, names);
    QFETCH(QRect, desktopRect);

    LiveScreenInfo info(moduleversions::Version11);
    QCOMPARE(namesOf(info), (QStringList{"DP-1", "DP-2", "DP-3"}));
    QCOMPARE(info.desktopRect(), QRect(0, 0, 4224, 1080));
    // A QPointer turns null if the object is deleted, so the check at the end can tell a kept
    // Screen from a new one that took its place.
    const QPointer<LiveScreen> kept = screenAt(info, 0);
    // The log starts after the info is built and read, so it holds the signals of the change
    // alone.
    SignalLog log(&info);

    const TestScreenSetup added = setup("HDMI-A-1", {0, -1080, 1920, 1080});
    switch (change) {
    case ListChange::AddLast:
        m_screens.append(testscreens::add(added));
        break;
    case ListChange::AddPrimary:
        m_screens.prepend(addTestScreen(added, true));
        break;
    case ListChange::RemoveMiddle:
        testscreens::remove(m_screens.takeAt(1));
        break;
    case ListChange::MakeLastPrimary:
        QWindowSystemInterface::handlePrimaryScreenChanged(m_screens.last()->handle());
        break;
    }

    // Checks first that Qt itself took the change. Without this, a mistake in the test's screen
    // handling would look like one in LiveScreenInfo.
    QCOMPARE(QGuiApplication::screens().size(), names.size());
    QCOMPARE(namesOf(info), names);
    QCOMPARE(info.desktopRect(), desktopRect);
    QStringList signalsExpected = {"screensChanged"};
    // desktopRectChanged is expected only where the value differs. Removing DP-2 or changing the
    // primary screen leaves the rectangle alone and must stay silent.
    if (desktopRect != QRect(0, 0, 4224, 1080))
        signalsExpected.append("desktopRectChanged");
    signalsExpected.sort();
    QCOMPARE(log.emitted(), signalsExpected);
    // A screen that stays keeps its Screen, at its new place.
    QVERIFY(kept);
    QCOMPARE(kept->name(), QStringLiteral("DP-1"));
    // In the four rows DP-1 ends at 0, 1, 0 and 2.
    QCOMPARE(kept->index(), names.indexOf("DP-1"));
}

void tst_LiveScreenInfo::screenChangeSignals_data()
{
    QTest::addColumn<ScreenChange>("change");
    QTest::addColumn<QStringList>("screenSignals");
    QTest::addColumn<QRect>("desktopRect");

    // DP-2 now reaches 1920 + 2560 = 4480, beyond DP-3's 4224, and its 1440 lines exceed DP-1's
    // 1080. The signal names are in alphabetical order here and in the other rows, to match the
    // log.
    QTest::newRow("new mode") << ScreenChange::Mode
                              << QStringList{"geometryChanged", "sizeChanged", "virtualSizeChanged"}
                              << QRect(0, 0, 4480, 1440);
    // Only the position changes, so the two size signals must be absent. The desktop grows
    // downwards to 100 + 1024 = 1124.
    QTest::newRow("moved") << ScreenChange::Move << QStringList{"geometryChanged"}
                           << QRect(0, 0, 4224, 1124);
    QTest::newRow("new mode of another monitor size")
        << ScreenChange::ModeAndPhysicalSize
        << QStringList{"geometryChanged", "physicalSizeChanged", "sizeChanged",
                       "virtualSizeChanged"}
        << QRect(0, 0, 4480, 1440);
    QTest::newRow("refresh rate") << ScreenChange::RefreshRate << QStringList{"refreshRateChanged"}
                                  << QRect(0, 0, 4224, 1080);
    QTest::newRow("orientation") << ScreenChange::Orientation << QStringList{"orientationChanged"}
                                 << QRect(0, 0, 4224, 1080);
}

void tst_LiveScreenInfo::screenChangeSignals()
{
    QFETCH(ScreenChange, change);
    QFETCH(QStringList, screenSignals);
    QFETCH(QRect, desktopRect);

    LiveScreenInfo info(moduleversions::Version11);
    LiveScreen *screen = screenAt(info, 1);
    QScreen *qtScreen = m_screens.at(1);
    SignalLog screenLog(screen);
    SignalLog infoLog(&info);
    // The screens here come from testscreens, whose platform screens are TestPlatformScreen. The
    // unchecked cast depends on that.
    auto *platform = static_cast<TestPlatformScreen *>(qtScreen->handle());

    switch (change) {
    case ScreenChange::Mode:
        testscreens::changeGeometry(qtScreen, {1920, 0, 2560, 1440});
        break;
    case ScreenChange::Move:
        testscreens::changeGeometry(qtScreen, {1920, 100, 1280, 1024});
        break;
    case ScreenChange::ModeAndPhysicalSize:
        // Qt's window-system interface has no event for the physical size. The new size must be in
        // place before the geometry change, which is what causes the screen to be read again.
        platform->setPhysicalSize({597.0, 336.0});
        testscreens::changeGeometry(qtScreen, {1920, 0, 2560, 1440});
        break;
    case ScreenChange::RefreshRate:
        // The platform screen and the event state the same rate, so it doesn't matter which of
        // them Qt reads. The flush delivers a queued event before the checks.
        platform->setRefreshRate(143.98);
        QWindowSystemInterface::handleScreenRefreshRateChange(qtScreen, 143.98);
        QWindowSystemInterface::flushWindowSystemEvents();
        break;
    case ScreenChange::Orientation:
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
        // Qt 5 passes on only the orientations that the application asked for.
        qtScreen->setOrientationUpdateMask(Qt::PortraitOrientation);
#endif
        QWindowSystemInterface::handleScreenOrientationChange(qtScreen, Qt::PortraitOrientation);
        QWindowSystemInterface::flushWindowSystemEvents();
        break;
    }

    QCOMPARE(screenLog.emitted(), screenSignals);
    QCOMPARE(info.desktopRect(), desktopRect);
    QCOMPARE(infoLog.emitted(), desktopRect == QRect(0, 0, 4224, 1080)
                                    ? QStringList()
                                    : QStringList{"desktopRectChanged"});
    // The values are compared with QScreen's own, not with constants, so a signal sent while the
    // Screen still holds the old value is caught as well.
    QCOMPARE(screen->geometry(), qtScreen->geometry());
    QCOMPARE(screen->size(), qtScreen->size());
    QCOMPARE(screen->virtualSize(), qtScreen->virtualSize());
    QCOMPARE(screen->physicalSize(), qtScreen->physicalSize());
    QCOMPARE(screen->refreshRate(), qtScreen->refreshRate());
    QCOMPARE(screen->orientation(), qtScreen->orientation());
    QCOMPARE(screen->index(), 1);
}

void tst_LiveScreenInfo::leftScreenReadsEmptyAndLivesOn()
{
    // DP-3 needs a monitor that can be identified. With an empty model from the start, the later
    // checks for empty texts and for modelChanged would prove nothing.
    setDeviceModel(machine({samsungEdid()}, {{"DP-3", "SAM04EA"}}));
    // Declared outside the block so that it can show, after the info is gone, that the info's end
    // deleted the Screen that had left.
    QPointer<LiveScreen> left;
    {
        LiveScreenInfo info(moduleversions::Version11);
        left = screenAt(info, 2);
        QCOMPARE(left->model(), QStringLiteral("SyncMaster"));
        SignalLog log(left);

        testscreens::remove(m_screens.takeLast());
        QVERIFY(left);
        QCOMPARE(namesOf(info), (QStringList{"DP-1", "DP-2"}));
        // The QScreen no longer exists, so the Screen must have let go of it, and each getter has
        // to answer without one.
        QCOMPARE(left->screen(), nullptr);
        QCOMPARE(left->name(), QString());
        QCOMPARE(left->depth(), 0);
        QCOMPARE(left->geometry(), QRect());
        QCOMPARE(left->size(), QSize());
        QCOMPARE(left->virtualSize(), QSize());
        QCOMPARE(left->physicalSize(), QSizeF());
        QCOMPARE(left->refreshRate(), 0.0);
        QCOMPARE(left->orientation(), Qt::PrimaryOrientation);
        QCOMPARE(left->index(), -1);
        QCOMPARE(left->model(), QString());
        QCOMPARE(left->manufacturer(), QString());
        // Each property said once that it changed, so no binding keeps the old value.
        QCOMPARE(
            log.emitted(),
            (QStringList{"depthChanged", "geometryChanged", "indexChanged", "manufacturerChanged",
                         "modelChanged", "nameChanged", "orientationChanged", "physicalSizeChanged",
                         "refreshRateChanged", "sizeChanged", "virtualSizeChanged"}));

        // Neither further changes nor a garbage collection delete it.
        m_screens.append(testscreens::add(setup("DP-3", {3200, 0, 1024, 768})));
        // No event loop runs here, so a deletion requested with deleteLater() would still be
        // waiting. Sending the DeferredDelete events by hand makes it happen before the check.
        QQmlEngine engine;
        engine.collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(left);
        QCOMPARE(left->name(), QString());
        // The new DP-3 has the old one's name, place and index, yet gets a Screen of its own. The
        // old object is not brought back to life.
        QVERIFY(screenAt(info, 2) != left.data());
    }
    QVERIFY(left.isNull());
}

// A monitor swapped on DP-1 shows when the screens next change, here when HDMI-A-1 is
// connected: one collection finds both new monitors.
void tst_LiveScreenInfo::identifiedAgainWhenScreensChange()
{
    m_screens = testscreens::replaceAll({setup("DP-1", {0, 0, 1920, 1080})});
    setDeviceModel(machine({samsungEdid()}, {{"DP-1", "SAM04EA"}}));
    LiveScreenInfo info(moduleversions::Version11);
    LiveScreen *first = screenAt(info, 0);
    QCOMPARE(first->model(), QStringLiteral("SyncMaster"));
    QCOMPARE(first->manufacturer(), QStringLiteral("Samsung"));
    const int atStart = callCounts().getClassDevs;

    // A new geometry alone doesn't start a new identification, so the texts of the monitor that
    // was there before remain.
    setDeviceModel(machine({dellEdid()}, {{"DP-1", "DELA0C4"}}));
    testscreens::changeGeometry(m_screens.at(0), {0, 0, 1920, 1200});
    QCOMPARE(first->model(), QStringLiteral("SyncMaster"));

    setDeviceModel(
        machine({dellEdid(), acerEdid()}, {{"DP-1", "DELA0C4"}, {"HDMI-A-1", "ACR0001"}}));
    // The spies start after the geometry change, and the counts of 1 belong to the connection of
    // HDMI-A-1.
    QSignalSpy modelChanged(first, &LiveScreen::modelChanged);
    QSignalSpy manufacturerChanged(first, &LiveScreen::manufacturerChanged);
    m_screens.append(testscreens::add(setup("HDMI-A-1", {1920, 0, 1280, 1024})));
    QCOMPARE(first->model(), QStringLiteral("DELL U2410"));
    QCOMPARE(first->manufacturer(), QStringLiteral("Dell"));
    QCOMPARE(modelChanged.count(), 1);
    QCOMPARE(manufacturerChanged.count(), 1);
    QCOMPARE(screenAt(info, 1)->model(), QStringLiteral("Acer AL1916"));
    QCOMPARE(screenAt(info, 1)->manufacturer(), QStringLiteral("ACR"));
    QCOMPARE(callCounts().getClassDevs, atStart + 1);
}

// Screens whose monitors the registry doesn't hold, followed by two LiveScreenInfos as two
// engines would: each takes one snapshot of the monitors at its start and at each change of
// the screens, and shares none with the other.
void tst_LiveScreenInfo::collectedOncePerChange()
{
    // No EDID blocks at all, and pairs of screens with the same PnP ID: a search repeated for each
    // unidentified screen would show in the counts.
    setDeviceModel(machine(
        {},
        {{"DP-1", "NEC0001"}, {"DP-2", "NEC0001"}, {"DP-3", "LGD0002"}, {"HDMI-A-1", "LGD0002"}}));
    LiveScreenInfo first(moduleversions::Version11);
    QCOMPARE(callCounts().getClassDevs, 1);
    LiveScreenInfo second(moduleversions::Version11);
    QCOMPARE(callCounts().getClassDevs, 2);

    m_screens.append(testscreens::add(setup("HDMI-A-1", {4224, 0, 1920, 1080})));
    QCOMPARE(callCounts().getClassDevs, 4);
    testscreens::remove(m_screens.takeFirst()); // the primary: two signals, one change
    QCOMPARE(callCounts().getClassDevs, 6);
    // With DP-1 gone, this is DP-2. A geometry change is no change of the set of screens, so the
    // count stays at 6.
    testscreens::changeGeometry(m_screens.at(0), {0, 0, 800, 600});
    QCOMPARE(callCounts().getClassDevs, 6);
    QCOMPARE(screenAt(first, 0)->model(), QString());
    QCOMPARE(screenAt(second, 2)->model(), QString());
}

// The 1.0 types beside 1.1: one collection in the process, and a ScreenInfo 1.0 built after
// a monitor was plugged in still doesn't know it, while 1.1 does.
void tst_LiveScreenInfo::version10Unchanged()
{
    m_screens = testscreens::replaceAll({setup("DP-1", {0, 0, 1920, 1080})});
    setDeviceModel(machine({samsungEdid()}, {{"DP-1", "SAM04EA"}}));
    auto before = std::make_unique<ScreenInfo>();
    LiveScreenInfo live(moduleversions::Version11);
    // One collection for 1.0 and one for 1.1. This relies on no other test in this program
    // building a ScreenInfo, which could have made the 1.0 collection earlier.
    QCOMPARE(callCounts().getClassDevs, 2);

    setDeviceModel(
        machine({samsungEdid(), dellEdid()}, {{"DP-1", "SAM04EA"}, {"HDMI-A-1", "DELA0C4"}}));
    m_screens.append(testscreens::add(setup("HDMI-A-1", {1920, 0, 1920, 1200})));
    QCOMPARE(screenAt(live, 1)->model(), QStringLiteral("DELL U2410"));

    QQmlListProperty<Screen> beforeList = before->screens();
    // A 1.0 list is fixed when it is built, so it still counts one screen.
    QCOMPARE(beforeList.count(&beforeList), 1);
    ScreenInfo after;
    QQmlListProperty<Screen> afterList = after.screens();
    QCOMPARE(afterList.count(&afterList), 2);
    QCOMPARE(afterList.at(&afterList, 0)->model(), QStringLiteral("SyncMaster"));
    QCOMPARE(afterList.at(&afterList, 1)->model(), QString());
    // The third collection is LiveScreenInfo's, for the added screen. Building `after` added none,
    // which is why its second screen has no model.
    QCOMPARE(callCounts().getClassDevs, 3);
    before.reset();
}

void tst_LiveScreenInfo::refreshRateReadAgainAfterChange()
{
    // The rate is a fraction kept in a QSize, numerator as width: 60000 / 1001 is about 59.94 Hz.
    tessellon::standin::setCompositionRefreshRate(60000, 1001);
    const int callsBefore = callCounts().compositionTimingInfo;
    LiveScreenInfo info(moduleversions::Version11);
    QCOMPARE(info.refreshRate(), QSize(60000, 1001));
    QSignalSpy changed(&info, &LiveScreenInfo::refreshRateChanged);

    tessellon::standin::setCompositionRefreshRate(144, 1);
    // Reading the property returns the stored value and doesn't ask the compositor. Neither does a
    // geometry change, so the count below is 1 after three reads.
    QCOMPARE(info.refreshRate(), QSize(60000, 1001));
    testscreens::changeGeometry(m_screens.at(0), {0, 0, 2560, 1440});
    QCOMPARE(info.refreshRate(), QSize(60000, 1001));
    QCOMPARE(callCounts().compositionTimingInfo - callsBefore, 1);

    m_screens.append(testscreens::add(setup("HDMI-A-1", {4224, 0, 1920, 1080})));
    QCOMPARE(info.refreshRate(), QSize(144, 1));
    QCOMPARE(changed.count(), 1);
    // The removal asks a third time, but the answer is 144 / 1 again, so no second signal follows.
    testscreens::remove(m_screens.takeLast());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(callCounts().compositionTimingInfo - callsBefore, 3);
}

void tst_LiveScreenInfo::listIsReadOnly()
{
    LiveScreenInfo info(moduleversions::Version11);
    QQmlListReference list(&info, "screens");
    QVERIFY(list.isValid());
    QCOMPARE(list.count(), 3);
    QVERIFY(!list.canAppend());
    QVERIFY(!list.canClear());
    // Valid indexes are 0 to 2. One past the end and a negative one both give null.
    QCOMPARE(list.at(3), nullptr);
    QCOMPARE(list.at(-1), nullptr);
}

// A platform that states no orientation (Qt::PrimaryOrientation): Qt 5's QScreen shows the
// primary orientation, Qt 6's passes on the platform's; both versions show the primary one.
void tst_LiveScreenInfo::orientationThePlatformLeavesOpen()
{
    // A portrait shape on purpose: for a landscape screen, a fallback fixed to landscape would
    // pass unnoticed.
    TestScreenSetup unstated = setup("HDMI-A-1", {4224, 0, 1080, 1920});
    unstated.orientation = Qt::PrimaryOrientation;
    QScreen *qtScreen = testscreens::add(unstated);
    m_screens.append(qtScreen);
    const Qt::ScreenOrientation primary = qtScreen->primaryOrientation();
    QCOMPARE(primary, Qt::PortraitOrientation);

    LiveScreenInfo info(moduleversions::Version11);
    QCOMPARE(screenAt(info, 3)->orientation(), primary);
    const Screen version10(qtScreen, 3, tessellon::emptyMonitorRecord);
    QCOMPARE(version10.orientation(), primary);
}

// QScreen needs a QGuiApplication, so the guiless main wouldn't do here.
QTEST_MAIN(tst_LiveScreenInfo)
#include "tst_livescreeninfo.moc"
