// SPDX-License-Identifier: MIT
#include "logging.h"

namespace tessellon {

Q_LOGGING_CATEGORY(lcTessellon, "Tessellon")
Q_LOGGING_CATEGORY(lcIdentify, "tessellon.identify", QtInfoMsg)

} // namespace tessellon
