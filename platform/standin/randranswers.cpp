// SPDX-License-Identifier: MIT
#include "randranswers.h"

#include "xauthority.h"

namespace tessellon::standin {

// Holds the lock through the exchange and remembers only the last server that gave no answer, so a
// failure of another server replaces it.
std::vector<RandrOutput> RandrAnswers::outputs(const std::string &display)
{
    const std::string server = display + '\n' + xauthorityPath();
    const std::lock_guard lock(m_mutex);
    if (m_silentServer == server && Clock::now() - m_silentSince < XServerRetryDelay)
        return {};

    std::optional<std::vector<RandrOutput>> answer = readRandrOutputs(display);
    if (answer) {
        m_silentServer.reset();
    } else {
        m_silentServer = server;
        // Taken after the exchange, so the delay runs from the failure, not from the call's start.
        m_silentSince = Clock::now();
    }
    return std::move(answer).value_or(std::vector<RandrOutput>());
}

} // namespace tessellon::standin
