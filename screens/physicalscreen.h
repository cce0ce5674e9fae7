// SPDX-License-Identifier: MIT
#pragma once

#include "devicescreen.h"
#include "physicalfacts.h"

#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A screen as version 1.3 of the module shows it: a DeviceScreen of 1.2 with its monitor as a
// physical object, from the monitor's EDID bytes, base block and extensions: the image size
// that the monitor states, oriented like the screen, the true pixel density, the native mode,
// colour and HDR capability. Every property reads 0, empty or false while the screen is
// unidentified or after it has left, and 0 where the monitor states nothing. Created by
// PhysicalScreenInfo; QML can read it but not create it.
class PhysicalScreen : public DeviceScreen
{
    Q_OBJECT
    Q_PROPERTY(QSizeF monitorSize READ monitorSize NOTIFY monitorSizeChanged)
    Q_PROPERTY(double monitorDotsPerInch READ monitorDotsPerInch NOTIFY monitorDotsPerInchChanged)
    Q_PROPERTY(
        double monitorPixelDensity READ monitorPixelDensity NOTIFY monitorPixelDensityChanged)
    Q_PROPERTY(QSize nativeResolution READ nativeResolution NOTIFY nativeResolutionChanged)
    Q_PROPERTY(double nativeRefreshRate READ nativeRefreshRate NOTIFY nativeRefreshRateChanged)
    Q_PROPERTY(bool atNativeResolution READ atNativeResolution NOTIFY atNativeResolutionChanged)
    Q_PROPERTY(double gamma READ gamma NOTIFY gammaChanged)
    Q_PROPERTY(QPointF redPrimary READ redPrimary NOTIFY redPrimaryChanged)
    Q_PROPERTY(QPointF greenPrimary READ greenPrimary NOTIFY greenPrimaryChanged)
    Q_PROPERTY(QPointF bluePrimary READ bluePrimary NOTIFY bluePrimaryChanged)
    Q_PROPERTY(QPointF whitePoint READ whitePoint NOTIFY whitePointChanged)
    Q_PROPERTY(int bitsPerColor READ bitsPerColor NOTIFY bitsPerColorChanged)
    Q_PROPERTY(QString videoInterface READ videoInterface NOTIFY videoInterfaceChanged)
    Q_PROPERTY(QStringList hdrTransferFunctions READ hdrTransferFunctions NOTIFY
                   hdrTransferFunctionsChanged)
    Q_PROPERTY(double maxLuminance READ maxLuminance NOTIFY maxLuminanceChanged)
    Q_PROPERTY(double maxFrameAverageLuminance READ maxFrameAverageLuminance NOTIFY
                   maxFrameAverageLuminanceChanged)
    Q_PROPERTY(double minLuminance READ minLuminance NOTIFY minLuminanceChanged)

public:
    // Reads the display device's mode beside Qt's facts, for the device pixels.
    PhysicalScreen(QScreen *screen, tessellon::MakerNames names);

    // The image size in mm as the monitor states it (real EDIDs get it wrong often: the rule
    // is in imagesize.h), swapped when the screen's geometry is portrait and the size
    // landscape, or the reverse; 0 x 0 unknown.
    QSizeF monitorSize() const;
    // Device pixels per inch along the screen's width: the device pixels' width over the
    // monitor's width in inches; 0 when the size is unknown.
    double monitorDotsPerInch() const;
    // QML pixels per mm along the width, what a ruler multiplies by: the device pixels' width
    // over devicePixelRatio, over the monitor's width in mm; 0 when the size is unknown.
    double monitorPixelDensity() const;
    // The preferred timing's active pixels (an interlaced mode's frame) and rate (its field
    // rate); 0 x 0 and 0 without one.
    QSize nativeResolution() const;
    double nativeRefreshRate() const;
    // The screen's device pixels, turned like the native mode, are the native mode's.
    bool atNativeResolution() const;
    // (byte 23 + 100) / 100; 0 when the EDID gives it elsewhere (byte 23 0xFF).
    double gamma() const;
    // CIE 1931 x, y.
    QPointF redPrimary() const;
    QPointF greenPrimary() const;
    QPointF bluePrimary() const;
    QPointF whitePoint() const;
    // EDID 1.4 digital colour depth, 6 to 16; 0 when undefined, reserved, analog or older.
    int bitsPerColor() const;
    // "analog", "DVI", "HDMI-a", "HDMI-b", "MDDI", "DisplayPort"; "" when a digital input
    // names none or the EDID is older than 1.4.
    QString videoInterface() const;
    // Of "sdr", "hdr", "pq", "hlg", in this order, those that the HDR Static Metadata Data
    // Block lists; empty without the block.
    QStringList hdrTransferFunctions() const;
    // Desired content luminances in cd/m²; 0 where the block omits them.
    double maxLuminance() const;
    double maxFrameAverageLuminance() const;
    double minLuminance() const;

signals:
    void monitorSizeChanged();
    void monitorDotsPerInchChanged();
    void monitorPixelDensityChanged();
    void nativeResolutionChanged();
    void nativeRefreshRateChanged();
    void atNativeResolutionChanged();
    void gammaChanged();
    void redPrimaryChanged();
    void greenPrimaryChanged();
    void bluePrimaryChanged();
    void whitePointChanged();
    void bitsPerColorChanged();
    void videoInterfaceChanged();
    void hdrTransferFunctionsChanged();
    void maxLuminanceChanged();
    void maxFrameAverageLuminanceChanged();
    void minLuminanceChanged();

private:
    // The facts of the monitor shown, all 0 without one.
    tessellon::PhysicalFacts facts() const;
    // The screen's device pixels, turned like its geometry (devicepixels.h).
    QSize devicePixels() const;
};
