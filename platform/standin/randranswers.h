// SPDX-License-Identifier: MIT
#pragma once

// What the X server answered, kept so that it is asked once an identification pass
// (identificationpass.h) and, after it gave no answer, not again for a while: a server that
// never answers costs one XServerTimeLimit in that time, not one per screen.

#include "randroutputs.h"

#include <chrono>
#include <string>
#include <vector>

namespace tessellon::standin {

// How long a server that gave no answer is left alone.
inline constexpr std::chrono::seconds XServerRetryDelay{10};

// The RandR outputs of the X server that `display` names: its answer of this pass when one
// is open and it has answered in it, else asked afresh, unless it gave no answer less than
// XServerRetryDelay ago. Empty without an answer. Another display or Xauthority is another
// server.
std::vector<RandrOutput> currentRandrOutputs(const std::string &display);

// Forgets every answer and every server that gave none.
void forgetRandrAnswers();

} // namespace tessellon::standin
