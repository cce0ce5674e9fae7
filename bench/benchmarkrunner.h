// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace tessellon::bench {

enum class Goal
{
    AtLeast,
    AtMost
};

// A figure of the summary printed after the run: the median CPU time per iteration of the
// benchmark `numerator` divided by that of `denominator` (names as registered, arguments
// included, e.g. "MonitorDatabase/lookup/1000"), checked against `bound`. Both must iterate
// over the same work for the ratio to mean something.
void addRatio(std::string label, std::string numerator, std::string denominator, Goal goal,
              double bound);

// Runs the benchmarks that the command line selects (Google Benchmark's flags), then prints
// every ratio whose two benchmarks ran. Returns 0, or 1 when a benchmark reported an error or
// a ratio missed its goal.
int runBenchmarks(int argc, char **argv);

} // namespace tessellon::bench
