// SPDX-License-Identifier: MIT
// Constructing the ScreenInfo of four screens, which Qt's window-system interface adds to the
// application, each identified through the device model: the display devices enumerated
// afresh for every screen, and its monitor looked up in the process-wide database. And what
// a change of the screens costs the 1.1 LiveScreenInfo and the 1.2 DeviceScreenInfo, which take
// a new snapshot of the monitors at every change and identify every screen in it again.
#include "allocationcounter.h"
#include "benchmarkrunner.h"
#include "devicescreeninfo.h"
#include "livescreeninfo.h"
#include "moduleversions.h"
#include "screeninfo.h"
#include "testdevicemodel.h"
#include "testscreens.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <string>

using tessellon::bench::allocationCount;
using namespace testmodel;

namespace {

constexpr int Screens = 4;

// Four screens, \\.\DISPLAY1 to 4, each with a Samsung monitor device of its own in the device
// model, found by its driver key; a fifth output, \\.\DISPLAY5, with a monitor that the
// registry doesn't hold.
QList<TestScreenSetup> fourScreens()
{
    DeviceModel model;
    QList<TestScreenSetup> setups;
    for (int i = 0; i < Screens; ++i) {
        const std::string name = displayName(i + 1);
        const auto product = std::uint16_t(0x04EA + i);
        char pnpId[8];
        std::snprintf(pnpId, sizeof pnpId, "SAM%04X", product);
        model.monitorDevices.push_back(monitorDevice(edidBlock(0x4C2D, product, "SyncMaster")));
        model.monitorDevices.back().driver = driverKey(i);
        DisplayMonitor shown = monitor(name, pnpId);
        shown.deviceId = monitorDeviceId(pnpId, i);
        model.outputs.push_back(output(name, {shown}));
        setups.append(
            testscreens::setup(QString::fromStdString(name), QRect(1920 * i, 0, 1920, 1080)));
    }
    // Its DeviceID's driver key is its own, which no device carries.
    DisplayMonitor unknown = monitor(displayName(Screens + 1), "DELA0C4");
    unknown.deviceId = monitorDeviceId("DELA0C4", Screens);
    model.outputs.push_back(output(displayName(Screens + 1), {unknown}));
    setDeviceModel(model);
    return setups;
}

void measureScreenInfo(benchmark::State &state)
{
    testscreens::replaceAll(fourScreens());

    // The first one fills the process-wide database, as the first ScreenInfo of a process
    // does; the loop measures every later one.
    bool identified = false;
    {
        ScreenInfo first;
        QQmlListProperty<Screen> screens = first.screens();
        identified = screens.count(&screens) == Screens &&
                     screens.at(&screens, Screens - 1)->model() == QLatin1String("SyncMaster");
    }
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        ScreenInfo info;
        benchmark::DoNotOptimize(info.desktopRect());
    }
    state.counters["allocs"] =
        benchmark::Counter(double(allocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["time/screen"] = benchmark::Counter(
        Screens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    testscreens::removeAll();
    resetDeviceModel();
    if (!identified)
        state.SkipWithError("the screens' monitors were not identified");
}

// A fifth screen added and removed again: two changes, after each of which all screens are
// identified again. Its monitor is known (`knownMonitor`), or missing from the registry; each
// change costs one snapshot of the monitors either way.
template <class Info>
void measureScreenChange(benchmark::State &state, bool knownMonitor,
                         IdentificationSettings settings)
{
    testscreens::replaceAll(fourScreens());
    const TestScreenSetup fifth =
        testscreens::setup(QString::fromStdString(displayName(knownMonitor ? 1 : Screens + 1)),
                           QRect(1920 * Screens, 0, 1920, 1080));

    bool identified = false;
    {
        Info info(settings);
        const int collectionsBefore = callCounts().getClassDevs;
        const std::uint64_t before = allocationCount();
        for (auto _ : state) {
            QScreen *screen = testscreens::add(fifth);
            testscreens::remove(screen);
        }
        state.counters["allocs"] = benchmark::Counter(double(allocationCount() - before),
                                                      benchmark::Counter::kAvgIterations);
        state.counters["collections"] =
            benchmark::Counter(double(callCounts().getClassDevs - collectionsBefore),
                               benchmark::Counter::kAvgIterations);
        auto screens = info.screens();
        identified = screens.count(&screens) == Screens &&
                     screens.at(&screens, Screens - 1)->model() == QLatin1String("SyncMaster");
    }
    testscreens::removeAll();
    resetDeviceModel();
    if (!identified)
        state.SkipWithError("the screens' monitors were not identified");
}

void measureLiveScreenChange(benchmark::State &state, bool knownMonitor)
{
    measureScreenChange<LiveScreenInfo>(state, knownMonitor, moduleversions::Version11);
}

void measureDeviceScreenChange(benchmark::State &state, bool knownMonitor)
{
    measureScreenChange<DeviceScreenInfo>(state, knownMonitor, moduleversions::Version12);
}

} // namespace

BENCHMARK(measureScreenInfo)->Name("ScreenInfo/4 screens")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(measureLiveScreenChange, known, true)
    ->Name("LiveScreenInfo/4 screens, a fifth added and removed")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(measureLiveScreenChange, unknown, false)
    ->Name("LiveScreenInfo/4 screens, a fifth of an unknown monitor added and removed")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(measureDeviceScreenChange, known, true)
    ->Name("DeviceScreenInfo/4 screens, a fifth added and removed")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(measureDeviceScreenChange, unknown, false)
    ->Name("DeviceScreenInfo/4 screens, a fifth of an unknown monitor added and removed")
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return tessellon::bench::runBenchmarks(argc, argv);
}
