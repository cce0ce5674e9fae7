// SPDX-License-Identifier: MIT
#include "randranswers.h"

#include "identificationpass.h"
#include "xauthority.h"

#include <mutex>
#include <optional>

namespace tessellon::standin {

namespace {

using Clock = std::chrono::steady_clock;

struct Answers
{
    int passes = 0; // open identification passes
    // The answer of the open passes, and whose it is.
    std::optional<std::optional<std::vector<RandrOutput>>> passAnswer;
    std::string passServer;
    // The server that gave no answer last, and when.
    std::optional<std::string> silentServer;
    Clock::time_point silentSince;
};

// Held through an exchange: an enumeration waits for the one before it, as it waits anyway
// for the display devices.
std::mutex answersMutex;
Answers answers; // guarded by answersMutex

} // namespace

std::vector<RandrOutput> currentRandrOutputs(const std::string &display)
{
    const std::string server = display + '\n' + xauthorityPath();
    const std::lock_guard lock(answersMutex);
    if (answers.passes > 0 && answers.passAnswer && answers.passServer == server)
        return answers.passAnswer->value_or(std::vector<RandrOutput>());
    if (answers.silentServer == server && Clock::now() - answers.silentSince < XServerRetryDelay)
        return {};

    std::optional<std::vector<RandrOutput>> answer = readRandrOutputs(display);
    if (answer) {
        answers.silentServer.reset();
    } else {
        answers.silentServer = server;
        answers.silentSince = Clock::now();
    }
    if (answers.passes > 0) {
        answers.passAnswer = answer;
        answers.passServer = server;
    }
    return std::move(answer).value_or(std::vector<RandrOutput>());
}

void forgetRandrAnswers()
{
    const std::lock_guard lock(answersMutex);
    answers.passAnswer.reset();
    answers.silentServer.reset();
}

void beginIdentificationPass()
{
    const std::lock_guard lock(answersMutex);
    ++answers.passes;
}

void endIdentificationPass()
{
    const std::lock_guard lock(answersMutex);
    if (--answers.passes == 0)
        answers.passAnswer.reset();
}

} // namespace tessellon::standin
