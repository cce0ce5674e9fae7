// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>

class QScreen;

// The pixels of the mode that the display device of `screen` runs at now, as the window system
// gives them (EnumDisplaySettingsW), turned like its desktop; empty when it can't tell.
QSize currentDisplayMode(const QScreen &screen);
