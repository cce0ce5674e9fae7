// SPDX-License-Identifier: MIT
#pragma once

#include <string>

class QScreen;

// The name of the display device that shows `screen`, as the window system's display calls
// take it ("\\.\DISPLAY1" on Windows, the output's name in the stand-in); "" for none. Qt 5
// names its screens so.
std::wstring displayDeviceName(const QScreen &screen);
