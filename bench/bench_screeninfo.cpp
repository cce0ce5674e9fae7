// SPDX-License-Identifier: MIT
// Constructing the ScreenInfo of four screens, which Qt's window-system interface adds to the
// application, each identified through the device model: the display devices enumerated
// afresh for every screen, and its monitor looked up in the process-wide database. And what
// a change of the screens costs the 1.1 LiveScreenInfo and the 1.2 DeviceScreenInfo, which take
// a new snapshot of the monitors at every change and identify every screen in it again, and
// what a burst of display notices costs them and the 1.3 PhysicalScreenInfo when nothing
// changed: one snapshot, no signal, at the burst's end and again at each of the two reads after
// it.
#include "allocationcounter.h"
#include "benchmarkrunner.h"
#include "devicescreeninfo.h"
#include "livescreeninfo.h"
#include "moduleversions.h"
#include "physicalscreeninfo.h"
#include "screeninfo.h"
#include "signallog.h"
#include "testdevicemodel.h"
#include "testscreens.h"

#include <QGuiApplication>
#include <QSignalSpy>

#include <benchmark/benchmark.h>

#include <memory>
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

// The end of a burst of display notices after which nothing has changed, as each burst ends:
// one snapshot of the monitors, and not one signal from the ScreenInfo or its screens. Checked
// once through the notices themselves, a burst of them, then measured from the burst's end. The
// reads 1 s and 3 s after a burst are the same look again, so a burst costs three of these.
template <class Info> void measureNotice(benchmark::State &state, IdentificationSettings settings)
{
    testscreens::replaceAll(fourScreens());
    bool quiet = false;
    {
        Info info(settings);
        auto screens = info.screens();
        std::vector<std::unique_ptr<SignalLog>> logs;
        logs.push_back(std::make_unique<SignalLog>(&info));
        for (int i = 0; i < screens.count(&screens); ++i)
            logs.push_back(std::make_unique<SignalLog>(screens.at(&screens, i)));
        DisplayChangeNotices &notices = info.displayChangeNotices();

        QSignalSpy burst(&notices, &DisplayChangeNotices::displaysChanged);
        const int burstBefore = callCounts().getClassDevs;
        for (int i = 0; i < 20; ++i)
            notices.notice();
        const bool oneLook = burst.wait(10 * DisplayChangeNotices::MaxBurstMs) &&
                             callCounts().getClassDevs - burstBefore == 1;

        const CallCounts callsBefore = callCounts();
        const std::uint64_t before = allocationCount();
        for (auto _ : state)
            emit notices.displaysChanged();
        const CallCounts &calls = callCounts();
        const int collections = calls.getClassDevs - callsBefore.getClassDevs;
        state.counters["allocs"] = benchmark::Counter(double(allocationCount() - before),
                                                      benchmark::Counter::kAvgIterations);
        // What a look asks the system: one device set and, per monitor device, its key and
        // its values; the display devices, an output and its monitors at a time.
        const int win32Calls = (calls.getClassDevs - callsBefore.getClassDevs) +
                               (calls.openDevRegKey - callsBefore.openDevRegKey) +
                               (calls.regEnumValue - callsBefore.regEnumValue) +
                               (calls.enumDisplayDevices - callsBefore.enumDisplayDevices);
        state.counters["win32 calls"] =
            benchmark::Counter(double(win32Calls), benchmark::Counter::kAvgIterations);
        state.counters["collections"] =
            benchmark::Counter(double(collections), benchmark::Counter::kAvgIterations);
        int emitted = 0;
        for (const auto &log : logs)
            emitted += log->emitted().size();
        state.counters["signals"] = emitted;
        quiet = oneLook && emitted == 0 && collections == int(state.iterations());
    }
    testscreens::removeAll();
    resetDeviceModel();
    if (!quiet)
        state.SkipWithError(
            "a notice with nothing changed cost more than one snapshot or signalled");
}

void measureLiveNotice(benchmark::State &state)
{
    measureNotice<LiveScreenInfo>(state, moduleversions::Version11);
}

void measureDeviceNotice(benchmark::State &state)
{
    measureNotice<DeviceScreenInfo>(state, moduleversions::Version12);
}

void measurePhysicalNotice(benchmark::State &state)
{
    measureNotice<PhysicalScreenInfo>(state, moduleversions::Version13);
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

BENCHMARK(measureLiveNotice)
    ->Name("LiveScreenInfo/4 screens, a notice with nothing changed")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(measureDeviceNotice)
    ->Name("DeviceScreenInfo/4 screens, a notice with nothing changed")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(measurePhysicalNotice)
    ->Name("PhysicalScreenInfo/4 screens, a notice with nothing changed")
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return tessellon::bench::runBenchmarks(argc, argv);
}
