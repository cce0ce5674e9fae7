// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <QSizeF>
#include <QtGlobal>

// `size` turned like `like`: swapped when one of them is portrait and the other landscape.
QSizeF orientedLike(QSizeF size, QSizeF like);

// The device pixels of a screen of `geometry` (QML pixels) at `ratio` device pixels per QML
// pixel, turned like the geometry. Qt rounds the geometry to whole QML pixels, so at a
// fractional ratio geometry x ratio misses the device pixels by up to one QML pixel (1707 x 960
// at 2.25 is 3840.75 x 2160): they are `mode`, the display device's current mode, where it is
// within one QML pixel of geometry x ratio (another one belongs to another screen); else
// `native`, the monitor's native mode, where that is as close; else geometry x ratio rounded.
// Empty `mode` and `native` are unknown.
QSize devicePixels(QSize mode, QSize geometry, qreal ratio, QSize native);
