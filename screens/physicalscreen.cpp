// SPDX-License-Identifier: MIT
#include "physicalscreen.h"

#include "hdrstaticmetadata.h"


#include <cmath>

namespace {

// Derives each value on demand from two sources: the monitor's facts, which facts() takes from
// monitor() or leaves at their defaults when there is none, and the geometry and pixel ratio kept
// by the base class. Nothing is cached here, so LiveScreen::changing() can read the properties
// before and after a change and signal those that differ. Sizes pass through orientedLike() first,
// so that on a rotated screen width is set against width.
constexpr double MillimetresPerInch = 25.4;

bool isPortrait(double width, double height)
{
    return height > width;
}

bool isLandscape(double width, double height)
{
    return width > height;
}

// `size` turned like the screen of `geometry`: swapped when one is portrait and the other
// landscape.
QSizeF orientedLike(QSizeF size, QSize geometry)
{
    // A square has no orientation, so it is never turned, nor is an unknown 0 x 0 size. 600 x 340
    // on a 1080 x 1920 geometry becomes 340 x 600.
    const bool turned = (isPortrait(geometry.width(), geometry.height()) &&
                         isLandscape(size.width(), size.height())) ||
                        (isLandscape(geometry.width(), geometry.height()) &&
                         isPortrait(size.width(), size.height()));
    return turned ? size.transposed() : size;
}

QPointF point(const tessellon::ChromaticityPoint &point)
{
    return QPointF(point.x, point.y);
}

} // namespace

tessellon::PhysicalFacts PhysicalScreen::facts() const
{
    return monitor() ? monitor()->entry.physical : tessellon::PhysicalFacts{};
}

QSize PhysicalScreen::devicePixels() const
{
    const qreal ratio = devicePixelRatio();
    // Rounded because a fractional ratio can miss whole pixels: 1536 x 1.25 is 1920, but 1707 x
    // 1.5 is 2560.5 and gives 2561.
    return QSize(qRound(geometry().width() * ratio), qRound(geometry().height() * ratio));
}

QSizeF PhysicalScreen::monitorSize() const
{
    const tessellon::Extent size = facts().monitorSize;
    return orientedLike(QSizeF(size.width, size.height), geometry().size());
}

double PhysicalScreen::monitorDotsPerInch() const
{
    const double widthMm = monitorSize().width();
    // 3840 device pixels over 600 mm: 600 / 25.4 is 23.62 inches, so about 162.6 per inch.
    return widthMm > 0 ? devicePixels().width() / (widthMm / MillimetresPerInch) : 0;
}

double PhysicalScreen::monitorPixelDensity() const
{
    const double widthMm = monitorSize().width();
    return widthMm > 0 ? geometry().width() / widthMm : 0;
}

QSize PhysicalScreen::nativeResolution() const
{
    const tessellon::Extent resolution = facts().nativeResolution;
    return QSize(resolution.width, resolution.height);
}

double PhysicalScreen::nativeRefreshRate() const
{
    return facts().nativeRefreshRate;
}

bool PhysicalScreen::atNativeResolution() const
{
    const QSize native = nativeResolution();
    // Once the screen has left, its device pixels are 0 x 0 too and would equal an unknown native
    // mode.
    if (native.isEmpty())
        return false;
    const QSize pixels = devicePixels();
    // Here the screen is turned to suit the mode: 1080 x 1920 pixels match a native 1920 x 1080.
    return orientedLike(QSizeF(pixels), native).toSize() == native;
}

double PhysicalScreen::gamma() const
{
    return facts().gamma;
}

QPointF PhysicalScreen::redPrimary() const
{
    return point(facts().chromaticity.red);
}

QPointF PhysicalScreen::greenPrimary() const
{
    return point(facts().chromaticity.green);
}

QPointF PhysicalScreen::bluePrimary() const
{
    return point(facts().chromaticity.blue);
}

QPointF PhysicalScreen::whitePoint() const
{
    return point(facts().chromaticity.white);
}

int PhysicalScreen::bitsPerColor() const
{
    return facts().bitsPerColor;
}

QString PhysicalScreen::videoInterface() const
{
    return QString::fromLatin1(tessellon::videoInterfaceName(facts().videoInterface));
}

QStringList PhysicalScreen::hdrTransferFunctions() const
{
    const std::uint8_t functions = facts().hdr.transferFunctions;
    QStringList names;
    for (const auto &[function, name] : tessellon::HdrTransferFunctionNames) {
        // The functions are bits of one mask; the names keep the table's order.
        if (functions & function)
            names.append(QString::fromLatin1(name));
    }
    return names;
}

double PhysicalScreen::maxLuminance() const
{
    return facts().hdr.maxLuminance;
}

double PhysicalScreen::maxFrameAverageLuminance() const
{
    return facts().hdr.maxFrameAverageLuminance;
}

double PhysicalScreen::minLuminance() const
{
    return facts().hdr.minLuminance;
}
