// SPDX-License-Identifier: MIT
// The device layer over the Win32 stand-in and a device model: collecting the records of 16
// monitor devices from the device registry, and finding the PnP ID of a display output among
// 12 display device records. The figures include the stand-in's answers, which stand for the
// system calls on Windows.
#include "allocationcounter.h"
#include "benchmarkrunner.h"
#include "displaydevices.h"
#include "edidcollection.h"
#include "monitordatabase.h"
#include "testdevicemodel.h"

#include <benchmark/benchmark.h>

#include <string>

using tessellon::bench::allocationCount;
using namespace testmodel;

namespace {

constexpr int MonitorDevices = 16;
constexpr int Outputs = 6; // two monitors each: 12 records

void measureCollectMonitorRecords(benchmark::State &state)
{
    DeviceModel model;
    for (int i = 0; i < MonitorDevices; ++i)
        model.monitorDevices.push_back(
            monitorDevice(edidBlock(0x4C2D, std::uint16_t(0x0F00 + i), "SyncMaster")));
    setDeviceModel(model);
    std::size_t stored = 0;
    for (auto _ : state) {
        tessellon::MonitorDatabase database;
        benchmark::DoNotOptimize(tessellon::collectMonitorRecords(database));
        stored = database.size();
    }
    resetDeviceModel();
    state.counters["time/device"] =
        benchmark::Counter(MonitorDevices, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
    if (stored != MonitorDevices)
        state.SkipWithError("not every monitor device was stored");
}

// Each output has an attached monitor and an active one after it; the active monitor of the
// last output is the last of the 12 records, so the lookup walks them all.
void measureFindMonitorPnpId(benchmark::State &state)
{
    DeviceModel model;
    for (int i = 1; i <= Outputs; ++i) {
        const std::string name = displayName(i);
        const std::string pnpId = "SAM0F0" + std::to_string(i);
        model.outputs.push_back(output(
            name, {monitor(name, "ACR0001", DISPLAY_DEVICE_ATTACHED),
                   monitor(name, pnpId, DISPLAY_DEVICE_ACTIVE | DISPLAY_DEVICE_ATTACHED, 1)}));
    }
    setDeviceModel(model);
    const std::string name = displayName(Outputs);
    std::string pnpId;
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        pnpId = tessellon::findMonitorPnpId(name.c_str());
        benchmark::DoNotOptimize(pnpId);
    }
    state.counters["allocs/call"] =
        benchmark::Counter(double(allocationCount() - before), benchmark::Counter::kAvgIterations);
    resetDeviceModel();
    if (pnpId != "SAM0F0" + std::to_string(Outputs))
        state.SkipWithError("the lookup found the wrong monitor");
}

} // namespace

BENCHMARK(measureCollectMonitorRecords)
    ->Name("collectMonitorRecords/16 devices")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(measureFindMonitorPnpId)
    ->Name("findMonitorPnpId/12 records")
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return tessellon::bench::runBenchmarks(argc, argv);
}
