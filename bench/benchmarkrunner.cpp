// SPDX-License-Identifier: MIT
#include "benchmarkrunner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace tessellon::bench {

namespace {

// Runs the registered benchmarks and turns their timings into ratios that pass or miss a goal.
// Ratios are queued through addRatio before runBenchmarks is called; during the run the reporter
// keeps a time per benchmark name, and afterwards runBenchmarks looks up both names of each ratio,
// prints the quotient and folds the outcome into the exit code. The queue is one list for the
// whole process, has no locking and isn't emptied after a run.
struct Ratio
{
    std::string label;
    std::string numerator;
    std::string denominator;
    Goal goal;
    double bound;
};

// The list is built on the first call, so a ratio can be added even during static initialization.
std::vector<Ratio> &ratios()
{
    static std::vector<Ratio> all;
    return all;
}

// The console output as usual, and on the side each benchmark's CPU time per iteration in
// nanoseconds: the median of its repetitions, or else the time of its (last) run.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // "MonitorDatabase/lookup" with args "1000" gives "MonitorDatabase/lookup/1000". Other
            // parts of the run name, such as a repetitions suffix, are left out, so a ratio must
            // not name them.
            const std::string name = run.run_name.function_name +
                                     (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            if (run.error_occurred) {
                m_failed = true;
                continue;
            }
            // The adjusted time is in the run's own unit: 2.5 microseconds become 2.5 * 1e9 / 1e6
            // = 2500 ns, which lets benchmarks of different units be divided.
            const double nanoseconds =
                run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration)
                m_singleRuns[name] = nanoseconds;
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[name] = nanoseconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    bool failed() const { return m_failed; }

    const double *timeOf(const std::string &name) const
    {
        if (const auto median = m_medians.find(name); median != m_medians.end())
            return &median->second;
        if (const auto single = m_singleRuns.find(name); single != m_singleRuns.end())
            return &single->second;
        return nullptr;
    }

private:
    std::map<std::string, double> m_medians;
    std::map<std::string, double> m_singleRuns;
    bool m_failed = false;
};

} // namespace

void addRatio(std::string label, std::string numerator, std::string denominator, Goal goal,
              double bound)
{
    ratios().push_back(
        {std::move(label), std::move(numerator), std::move(denominator), goal, bound});
}

int runBenchmarks(int argc, char **argv)
{
    // Initialize takes its own flags out of argv, so whatever is left is unrecognized and ends the
    // program with 2 before anything runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool missed = false;
    bool header = false;
    for (const Ratio &ratio : ratios()) {
        const double *numerator = reporter.timeOf(ratio.numerator);
        const double *denominator = reporter.timeOf(ratio.denominator);
        // A benchmark that was filtered out or only reported errors has no time; its ratio is
        // skipped and doesn't count as missed.
        if (numerator == nullptr || denominator == nullptr || *denominator <= 0)
            continue;
        if (!header) {
            std::printf("\nRatios of median CPU times, measured in this run:\n");
            header = true;
        }
        const double value = *numerator / *denominator;
        const bool met = ratio.goal == Goal::AtLeast ? value >= ratio.bound : value <= ratio.bound;
        missed = missed || !met;
        std::printf("  %-58s %8.2f   goal %s %g: %s\n", ratio.label.c_str(), value,
                    ratio.goal == Goal::AtLeast ? ">=" : "<=", ratio.bound, met ? "met" : "MISSED");
    }
    std::fflush(stdout);
    return reporter.failed() || missed ? 1 : 0;
}

} // namespace tessellon::bench
