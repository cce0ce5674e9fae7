// SPDX-License-Identifier: MIT
#pragma once

// Whether the X server gave no answer lately, so that a server that never answers is not asked
// again for a while: it costs one XServerTimeLimit in that time, not one per identification.

#include "randroutputs.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tessellon::standin {

// How long a server that gave no answer is left alone.
inline constexpr std::chrono::seconds XServerRetryDelay{10};

class RandrAnswers
{
public:
    // The RandR outputs of the X server that `display` names, asked afresh, unless it gave no
    // answer less than XServerRetryDelay ago. Empty without an answer. Another display or
    // Xauthority is another server. Calls on two threads take turns.
    std::vector<RandrOutput> outputs(const std::string &display);

private:
    using Clock = std::chrono::steady_clock;

    // Held through an exchange: an enumeration waits for the one before it, as it waits anyway
    // for the display devices.
    std::mutex m_mutex;
    // The server that gave no answer last, and when; guarded by m_mutex.
    std::optional<std::string> m_silentServer;
    Clock::time_point m_silentSince;
};

} // namespace tessellon::standin
