// SPDX-License-Identifier: MIT
// PhysicalScreen's device pixels, from which 1.3's densities and atNativeResolution follow, at
// fractional device pixel ratios: the display device's current mode where the window system
// gives one (EnumDisplaySettingsW of the stand-in, over a device model), else the native mode
// or geometry x ratio; and which versions ask the window system for the mode at all.

#include "devicescreen.h"
#include "physicalscreen.h"
#include "standin/devicemodel.h"
#include "testdevicemodel.h"
#include "testscreens.h"

#include <QtTest>

#include <optional>

using namespace testmodel;

namespace {

constexpr double MillimetresPerInch = 25.4;

// The monitor that the screen shows, found by its own device, stating this size and mode.
tessellon::FoundMonitor physicalMonitor(QSize sizeMm, QSize native)
{
    tessellon::MonitorEntry entry{};
    entry.pnpId = "SAM04EA";
    entry.physical.monitorSize = {sizeMm.width(), sizeMm.height()};
    entry.physical.nativeResolution = {native.width(), native.height()};
    return {entry, tessellon::FoundMonitor::By::Device};
}

// The machine: one output, DP-1, running at `mode` when it has one.
void runAt(std::optional<QSize> mode)
{
    DeviceModel model;
    model.outputs = {output("DP-1")};
    if (mode)
        model.outputs[0].currentMode = DisplayMode{DWORD(mode->width()), DWORD(mode->height()), 60};
    setDeviceModel(model);
}

} // namespace

Q_DECLARE_METATYPE(std::optional<QSize>)

class TestPhysicalScreen : public QObject
{
    Q_OBJECT

private slots:
    void init() { callCounts() = {}; }
    void cleanup()
    {
        testscreens::removeAll();
        resetDeviceModel();
    }

    void devicePixels_data();
    void devicePixels();
    void modeIsReadWithQtsFacts();
};

void TestPhysicalScreen::devicePixels_data()
{
    QTest::addColumn<std::optional<QSize>>("mode"); // the display device's, none: not known
    QTest::addColumn<QSize>("geometry");            // QML pixels, as Qt rounds them
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("native");
    QTest::addColumn<QSize>("sizeMm"); // as the monitor states it, landscape
    QTest::addColumn<QSize>("pixels"); // the device pixels expected
    QTest::addColumn<bool>("atNative");

    const std::optional<QSize> unknown;
    const QSize uhd(3840, 2160);
    // 3840 / 2.25 = 1706.67: Qt's 1707 x 960 is 3840.75 x 2160 device pixels.
    QTest::newRow("4K at 225 %, mode known")
        << std::optional(uhd) << QSize(1707, 960) << 2.25 << uhd << QSize(598, 336) << uhd << true;
    QTest::newRow("4K at 225 %, native mode within a pixel")
        << unknown << QSize(1707, 960) << 2.25 << uhd << QSize(598, 336) << uhd << true;
    // 2880 / 1.75 = 1645.71 and 1800 / 1.75 = 1028.57.
    QTest::newRow("2880 x 1800 OLED at 175 %")
        << unknown << QSize(1646, 1029) << 1.75 << QSize(2880, 1800) << QSize(302, 189)
        << QSize(2880, 1800) << true;
    // 1366 x 768 at 175 % is 781 x 439, 1366.75 x 768.25: only the mode tells 1366 from 1367.
    QTest::newRow("below native at 175 %, mode known")
        << std::optional(QSize(1366, 768)) << QSize(781, 439) << 1.75 << QSize(1920, 1080)
        << QSize(527, 296) << QSize(1366, 768) << false;
    QTest::newRow("below native at 175 %, rounded")
        << unknown << QSize(781, 439) << 1.75 << QSize(1920, 1080) << QSize(527, 296)
        << QSize(1367, 768) << false;
    QTest::newRow("below native at 125 %")
        << unknown << QSize(1280, 720) << 1.25 << QSize(1920, 1080) << QSize(527, 296)
        << QSize(1600, 900) << false;
    // A portrait screen of a landscape panel: 1440 / 1.5 = 960, 2560 / 1.5 = 1706.67. The
    // window system gives the mode turned like the desktop.
    QTest::newRow("portrait at 150 %, mode known")
        << std::optional(QSize(1440, 2560)) << QSize(960, 1707) << 1.5 << QSize(2560, 1440)
        << QSize(597, 336) << QSize(1440, 2560) << true;
    QTest::newRow("portrait at 150 %, native mode turned")
        << unknown << QSize(960, 1707) << 1.5 << QSize(2560, 1440) << QSize(597, 336)
        << QSize(1440, 2560) << true;
    // The mode of another screen's device (a name that two devices answer to) is not taken.
    QTest::newRow("another screen's mode") << std::optional(QSize(1920, 1080)) << QSize(1707, 960)
                                           << 2.25 << uhd << QSize(598, 336) << uhd << true;
    // A driver's nonsense is no mode: 0xFFFFFFFF pixels wide would be -1 as an int.
    QTest::newRow("mode of 0xFFFFFFFF pixels") << std::optional(QSize(-1, 2160)) << QSize(1707, 960)
                                               << 2.25 << uhd << QSize(598, 336) << uhd << true;
    QTest::newRow("mode of 0 x 0 pixels") << std::optional(QSize(0, 0)) << QSize(1280, 720) << 1.5
                                          << uhd << QSize(598, 336) << QSize(1920, 1080) << false;
    // At 100 % there is no rounding: a mode one pixel from native is not native.
    QTest::newRow("100 %, a pixel short of native")
        << unknown << QSize(1919, 1080) << 1.0 << QSize(1920, 1080) << QSize(527, 296)
        << QSize(1919, 1080) << false;
}

// The densities are the device pixels' over the monitor's width: per inch, and per mm in QML
// pixels, what a ruler multiplies by.
void TestPhysicalScreen::devicePixels()
{
    QFETCH(std::optional<QSize>, mode);
    QFETCH(QSize, geometry);
    QFETCH(qreal, ratio);
    QFETCH(QSize, native);
    QFETCH(QSize, sizeMm);
    QFETCH(QSize, pixels);
    QFETCH(bool, atNative);

    runAt(mode);
    TestScreenSetup setup = testscreens::setup("DP-1", QRect(QPoint(0, 0), geometry));
    setup.devicePixelRatio = ratio;
    PhysicalScreen screen(testscreens::add(setup), tessellon::MakerNames::Registered);
    screen.showMonitor(physicalMonitor(sizeMm, native));

    const double widthMm = geometry.width() > geometry.height() ? sizeMm.width() : sizeMm.height();
    QCOMPARE(screen.monitorDotsPerInch(), pixels.width() / (widthMm / MillimetresPerInch));
    QCOMPARE(screen.monitorPixelDensity(), pixels.width() / ratio / widthMm);
    QCOMPARE(screen.atNativeResolution(), atNative);
}

// 1.3 asks the window system when Qt's facts change, never at a property read; 1.1 and 1.2,
// which don't need the device pixels, never ask.
void TestPhysicalScreen::modeIsReadWithQtsFacts()
{
    runAt(QSize(3840, 2160));
    TestScreenSetup setup = testscreens::setup("DP-1", QRect(0, 0, 1707, 960));
    setup.devicePixelRatio = 2.25;
    QScreen *qtScreen = testscreens::add(setup);

    DeviceScreen deviceScreen(qtScreen, tessellon::MakerNames::Registered);
    QCOMPARE(deviceScreen.displayMode(), QSize());
    QCOMPARE(callCounts().enumDisplaySettings, 0);

    PhysicalScreen screen(qtScreen, tessellon::MakerNames::Registered);
    screen.showMonitor(physicalMonitor(QSize(598, 336), QSize(3840, 2160)));
    QCOMPARE(screen.displayMode(), QSize(3840, 2160));
    QCOMPARE(callCounts().enumDisplaySettings, 1);
    for (int i = 0; i < 3; ++i)
        QVERIFY(screen.atNativeResolution() && screen.monitorDotsPerInch() > 0);
    QCOMPARE(callCounts().enumDisplaySettings, 1);

    runAt(QSize(2560, 1440));
    testscreens::changeGeometry(qtScreen, QRect(0, 0, 1138, 640));
    const int asked = callCounts().enumDisplaySettings;
    QVERIFY(asked > 1);
    QCOMPARE(screen.displayMode(), QSize(2560, 1440));
    QVERIFY(!screen.atNativeResolution());
    QCOMPARE(screen.monitorDotsPerInch(), 2560 / (598 / MillimetresPerInch));
    QCOMPARE(callCounts().enumDisplaySettings, asked);
    QCOMPARE(deviceScreen.displayMode(), QSize());
}

QTEST_MAIN(TestPhysicalScreen)
#include "tst_physicalscreen.moc"
