// SPDX-License-Identifier: MIT
#include "physicalscreen.h"

#include "devicepixels.h"
#include "hdrstaticmetadata.h"

namespace {

// Derives a screen's physical properties from the identified monitor's facts and from the device
// pixels, for which the constructor has the display mode read. Nothing is cached here: each getter
// computes from the current state, which lets the base class compare property values around a
// change and signal those that differ.
constexpr double MillimetresPerInch = 25.4;

QPointF point(const tessellon::ChromaticityPoint &point)
{
    return QPointF(point.x, point.y);
}

} // namespace

tessellon::PhysicalFacts PhysicalScreen::facts() const
{
    return monitor() ? monitor()->entry.physical : tessellon::PhysicalFacts{};
}

PhysicalScreen::PhysicalScreen(QScreen *screen, tessellon::MakerNames names)
    : DeviceScreen(screen, names, DisplayModeReading::Read)
{}

QSize PhysicalScreen::devicePixels() const
{
    // The leading :: is needed: this member hides the free function of the same name.
    return ::devicePixels(displayMode(), geometry().size(), devicePixelRatio(), nativeResolution());
}

QSizeF PhysicalScreen::monitorSize() const
{
    const tessellon::Extent size = facts().monitorSize;
    return orientedLike(QSizeF(size.width, size.height), geometry().size());
}

double PhysicalScreen::monitorDotsPerInch() const
{
    const double widthMm = monitorSize().width();
    // Both widths run along the same edge, as the monitor's size is already turned like the
    // geometry: 3840 pixels over 508 mm, or 20 inches, give 192.
    return widthMm > 0 ? devicePixels().width() / (widthMm / MillimetresPerInch) : 0;
}

double PhysicalScreen::monitorPixelDensity() const
{
    const double widthMm = monitorSize().width();
    const qreal ratio = devicePixelRatio();
    // The ratio is 0 once the screen has left, so it is tested before dividing. With 3840 pixels,
    // ratio 2 and 508 mm the result is about 3.78.
    return widthMm > 0 && ratio > 0 ? devicePixels().width() / ratio / widthMm : 0;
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
    // Without this, an unknown native mode could equal empty device pixels and read true.
    if (native.isEmpty())
        return false;
    // A portrait screen of 1080 x 1920 is turned to 1920 x 1080 before the comparison.
    return orientedLike(QSizeF(devicePixels()), QSizeF(native)).toSize() == native;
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
    // The table's order, not the bits', sets the order of the names.
    for (const auto &[function, name] : tessellon::HdrTransferFunctionNames) {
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
