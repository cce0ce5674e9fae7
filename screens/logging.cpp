// SPDX-License-Identifier: MIT
#include "logging.h"

namespace tessellon {

Q_LOGGING_CATEGORY(lcTessellon, "Tessellon")

} // namespace tessellon
