// SPDX-License-Identifier: MIT
#pragma once

#include <QLoggingCategory>

namespace tessellon {

// The library's logging category, "Tessellon", with Qt's default levels.
Q_DECLARE_LOGGING_CATEGORY(lcTessellon)

// How the live versions identify each screen, at debug level, which is off unless asked for
// (QT_LOGGING_RULES="tessellon.identify.debug=true"): the devices that a screen was matched
// to, and why none was.
Q_DECLARE_LOGGING_CATEGORY(lcIdentify)

} // namespace tessellon
