// SPDX-License-Identifier: MIT
#pragma once

#include <QLoggingCategory>

namespace tessellon {

// The library's one logging category, "Tessellon", with Qt's default levels.
Q_DECLARE_LOGGING_CATEGORY(lcTessellon)

} // namespace tessellon
