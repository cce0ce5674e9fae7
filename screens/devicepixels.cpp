// SPDX-License-Identifier: MIT
#include "devicepixels.h"

#include <cmath>

namespace {

// Strict, as in isLandscape, so a square is neither and orientedLike never turns to or from one.
bool isPortrait(QSizeF size)
{
    return size.height() > size.width();
}

bool isLandscape(QSizeF size)
{
    return size.width() > size.height();
}

// `pixels` is what `scaled` rounds from, to within one QML pixel of `ratio` device pixels.
bool withinOnePixel(QSize pixels, QSizeF scaled, qreal ratio)
{
    // An empty size means unknown and never matches; each side must be off by less than `ratio`,
    // one QML pixel in device pixels.
    return !pixels.isEmpty() && std::abs(pixels.width() - scaled.width()) < ratio &&
           std::abs(pixels.height() - scaled.height()) < ratio;
}

} // namespace

QSizeF orientedLike(QSizeF size, QSizeF like)
{
    const bool turned =
        (isPortrait(like) && isLandscape(size)) || (isLandscape(like) && isPortrait(size));
    return turned ? size.transposed() : size;
}

QSize devicePixels(QSize mode, QSize geometry, qreal ratio, QSize native)
{
    const QSizeF scaled = QSizeF(geometry) * ratio;
    // A 1440 x 2560 mode with a 1707 x 960 geometry at 1.5 (2560.5 x 1440) turns to 2560 x 1440,
    // 0.5 off, and is taken.
    const QSize turnedMode = orientedLike(QSizeF(mode), scaled).toSize();
    if (withinOnePixel(turnedMode, scaled, ratio))
        return turnedMode;
    const QSize turnedNative = orientedLike(QSizeF(native), scaled).toSize();
    if (withinOnePixel(turnedNative, scaled, ratio))
        return turnedNative;
    return QSize(qRound(scaled.width()), qRound(scaled.height()));
}
