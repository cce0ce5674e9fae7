// SPDX-License-Identifier: MIT
// MonitorDatabase: filling it with 10, 100 and 1000 monitors, and looking them up.
#include "allocationcounter.h"
#include "benchmarkrunner.h"
#include "monitordatabase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using tessellon::MonitorDatabase;
using tessellon::MonitorRecord;
using tessellon::bench::allocationCount;

namespace {

// Lookups per iteration, whatever the size, so that the time per iteration follows the cost
// of one lookup.
constexpr int LookupsPerIteration = 1000;

// `count` distinct PnP IDs: three letters and four hexadecimal digits, in a shuffled order so
// that neither the stores nor the lookups walk the tree in key order.
std::vector<std::string> pnpIds(std::size_t count)
{
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < count; ++i) {
        char id[8];
        std::snprintf(id, sizeof id, "%c%c%c%04X", 'A' + int(i / 676 % 26), 'A' + int(i / 26 % 26),
                      'A' + int(i % 26), unsigned(i * 40503 % 65536));
        ids.emplace_back(id);
    }
    std::shuffle(ids.begin(), ids.end(), std::mt19937(2024));
    return ids;
}

MonitorRecord recordOf(const std::string &pnpId)
{
    MonitorRecord record{};
    pnpId.copy(record.manufacturerCode, 3);
    pnpId.copy(record.productCode, 4, 3);
    record.valid = true;
    return record;
}

// A new database filled with the records of `state.range(0)` monitors, then destroyed.
void measureStore(benchmark::State &state)
{
    const std::vector<std::string> ids = pnpIds(std::size_t(state.range(0)));
    std::vector<MonitorRecord> records;
    for (const std::string &id : ids)
        records.push_back(recordOf(id));
    for (auto _ : state) {
        MonitorDatabase database;
        for (std::size_t i = 0; i < ids.size(); ++i)
            benchmark::DoNotOptimize(&database.store(ids[i], records[i]));
    }
    state.counters["time/store"] =
        benchmark::Counter(double(ids.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
}

// LookupsPerIteration lookups of stored monitors in a database of `state.range(0)`.
void measureLookup(benchmark::State &state)
{
    const std::vector<std::string> ids = pnpIds(std::size_t(state.range(0)));
    MonitorDatabase database;
    for (const std::string &id : ids)
        database.store(id, recordOf(id));
    std::vector<const std::string *> order;
    for (int i = 0; i < LookupsPerIteration; ++i)
        order.push_back(&ids[std::size_t(i) % ids.size()]);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));

    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        for (const std::string *id : order)
            benchmark::DoNotOptimize(database.lookup(*id).valid);
    }
    const std::uint64_t allocations = allocationCount() - before;
    state.counters["time/lookup"] =
        benchmark::Counter(LookupsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
    // Nearly the same for every size when a lookup costs one step per level of the tree.
    state.counters["time/level"] = benchmark::Counter(
        LookupsPerIteration * std::log2(double(ids.size())),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs/lookup"] = benchmark::Counter(double(allocations) / LookupsPerIteration,
                                                         benchmark::Counter::kAvgIterations);
    state.SetComplexityN(state.range(0));
    if (allocations != 0)
        state.SkipWithError("lookup allocated on the heap");
}

} // namespace

BENCHMARK(measureStore)
    ->Name("MonitorDatabase/store")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(measureLookup)
    ->Name("MonitorDatabase/lookup")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oLogN);

int main(int argc, char **argv)
{
    // log2(1000) / log2(10) = 3; a linear search would give 100.
    tessellon::bench::addRatio("lookup in 1000 / lookup in 10 (logarithmic: 3)",
                               "MonitorDatabase/lookup/1000", "MonitorDatabase/lookup/10",
                               tessellon::bench::Goal::AtMost, 6);
    return tessellon::bench::runBenchmarks(argc, argv);
}
