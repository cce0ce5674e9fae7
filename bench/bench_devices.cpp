// The device layer over the Win32 stand-in and a device model: collecting the records of 16
// monitor devices from the device registry, and finding the PnP ID of a display output among
// 12 display device records. The figures include the stand-in's answers, which stand for the
// system calls on Windows.
#include "allocationcounter.h"
#include "benchmarkrunner.h"
#include "displaydevices.h"
#include "edidblock.h"
#include "edidcollection.h"
#include "monitordatabase.h"
#include "standin/devicemodel.h"

#include <benchmark/benchmark.h>

#include <string>

using tessellon::bench::allocationCount;
using namespace tessellon::standin;

namespace {

constexpr int MonitorDevices = 16;
constexpr int Outputs = 6; // two monitors each: 12 records

// A base block and one extension block, as most monitors of the last years carry.
std::vector<std::uint8_t> edidValue(int product)
{
    QByteArray base = EdidBlock()
                          .set({{8, 0x4C}, {9, 0x2D}, {10, std::uint8_t(product)}, {11, 0x0F}})
                          .set({{20, 0xA5}, {126, 1}})
                          .descriptor(1, 0xFD, QByteArray::fromHex("384b1e5111000a"))
                          .descriptor(2, 0xFC, "SyncMaster\n")
                          .descriptor(3, 0xFF, "H1AK500000\n")
                          .bytes();
    QByteArray extension(128, '\0');
    extension[0] = 0x02;
    extension[1] = 0x03;
    extension[127] = static_cast<char>(0x100 - 0x05);
    base += extension;
    return {edidData(base), edidData(base) + base.size()};
}

void measureCollectMonitorRecords(benchmark::State &state)
{
    DeviceModel model;
    for (int i = 0; i < MonitorDevices; ++i) {
        MonitorDevice device;
        device.values = {{"EDID", edidValue(i)}};
        device.description = "Generic PnP Monitor";
        model.monitorDevices.push_back(device);
    }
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

// The active monitor of the last output is the last of the 12 records, so the lookup walks
// them all.
void measureFindMonitorPnpId(benchmark::State &state)
{
    DeviceModel model;
    for (int i = 1; i <= Outputs; ++i) {
        DisplayOutput output;
        output.deviceName = "\\\\.\\DISPLAY" + std::to_string(i);
        output.deviceString = "NVIDIA GeForce RTX 3060";
        output.stateFlags = 0x1;
        for (int j = 0; j < 2; ++j) {
            DisplayMonitor monitor;
            monitor.deviceName = output.deviceName + "\\Monitor" + std::to_string(j);
            monitor.deviceString = "Generic PnP Monitor";
            monitor.stateFlags = j == 1 ? 0x3u : 0x2u;
            monitor.deviceId = "MONITOR\\SAM0F0" + std::to_string(i) +
                               "\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\000" + std::to_string(j);
            output.monitors.push_back(monitor);
        }
        model.outputs.push_back(output);
    }
    setDeviceModel(model);
    const std::string name = model.outputs.back().deviceName;
    std::string pnpId;
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        pnpId = tessellon::findMonitorPnpId(name.c_str());
        benchmark::DoNotOptimize(pnpId);
    }
    state.counters["allocs/call"] =
        benchmark::Counter(double(allocationCount() - before), benchmark::Counter::kAvgIterations);
    resetDeviceModel();
    if (pnpId != "SAM0F06")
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
