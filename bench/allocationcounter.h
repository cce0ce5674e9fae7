// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace tessellon::bench {

// The number of heap allocations the process has made so far, on any thread: every malloc,
// calloc and realloc on glibc (operator new allocates through them), every operator new
// elsewhere. Take it before and after the measured loop.
std::uint64_t allocationCount();

} // namespace tessellon::bench
