// SPDX-License-Identifier: MIT
// Constructing the ScreenInfo of four screens, which Qt's window-system interface adds to the
// application, each identified through the device model: the display devices enumerated
// afresh for every screen, and its monitor looked up in the process-wide database.
#include "allocationcounter.h"
#include "benchmarkrunner.h"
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

void measureScreenInfo(benchmark::State &state)
{
    DeviceModel model;
    QList<TestScreenSetup> setups;
    for (int i = 0; i < Screens; ++i) {
        const std::string name = displayName(i + 1);
        const auto product = std::uint16_t(0x04EA + i);
        char pnpId[8];
        std::snprintf(pnpId, sizeof pnpId, "SAM%04X", product);
        model.monitorDevices.push_back(monitorDevice(edidBlock(0x4C2D, product, "SyncMaster")));
        model.outputs.push_back(output(name, {monitor(name, pnpId)}));
        TestScreenSetup setup;
        setup.name = QString::fromStdString(name);
        setup.geometry = QRect(1920 * i, 0, 1920, 1080);
        setups.append(setup);
    }
    setDeviceModel(model);
    testscreens::replaceAll(setups);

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

} // namespace

BENCHMARK(measureScreenInfo)->Name("ScreenInfo/4 screens")->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return tessellon::bench::runBenchmarks(argc, argv);
}
