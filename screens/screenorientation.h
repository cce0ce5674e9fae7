// SPDX-License-Identifier: MIT
#pragma once

#include <QScreen>

// A screen's orientation as Qt 5 reports it: where the platform states none
// (Qt::PrimaryOrientation), the screen's primary orientation, which Qt 6 leaves to the caller to
// look up. So every version of the module shows the same orientation under Qt 5 and Qt 6.
inline Qt::ScreenOrientation screenOrientation(const QScreen &screen)
{
    const Qt::ScreenOrientation orientation = screen.orientation();
    return orientation == Qt::PrimaryOrientation ? screen.primaryOrientation() : orientation;
}
