// SPDX-License-Identifier: MIT
import QtQuick 2.0
import QtTest 1.0
import Tessellon 1.2 as Device
import Tessellon 1.3 as Physical

// 1.3 over a DRM tree at Qt's fractional scale factors, passed through unrounded (Qt 5 takes
// them from QT_SCREEN_SCALE_FACTORS, Qt 6 from the screen's logical DPI, as on Windows):
// Qt rounds a screen's geometry to whole QML pixels, so geometry x devicePixelRatio misses the
// device pixels by up to one QML pixel, and the densities and atNativeResolution must not.
// A DRM tree doesn't tell the mode a connector runs at, so here the device pixels come from the
// native mode where geometry x devicePixelRatio is within a QML pixel of it.
TestCase {
    name: "Scale"

    Component {
        id: bindings
        QtObject {
            property var screen: Physical.ScreenInfo.screens[1]
            property size monitorSize: screen.monitorSize
            property real dpi: screen.monitorDotsPerInch
            property real density: screen.monitorPixelDensity
            property bool atNative: screen.atNativeResolution
        }
    }

    function test_factor_data() {
        return [
            // 3840 / 2.25 = 1706.67: geometry x ratio is 3840.75 x 2160.
            {tag: "3840 x 2160 panel at 225 %",
             monitor: {widthCm: 60, heightCm: 34, widthMm: 598, heightMm: 336, width: 3840,
                       height: 2160},
             mode: [3840, 2160], factor: 2.25, geometry: [1707, 960], size: [598, 336],
             pixels: 3840, atNative: true},
            // 1646 x 1029 QML pixels, 2880.5 x 1800.75.
            {tag: "2880 x 1800 OLED at 175 %",
             monitor: {widthCm: 30, heightCm: 19, widthMm: 302, heightMm: 189, width: 2880,
                       height: 1800},
             mode: [2880, 1800], factor: 1.75, geometry: [1646, 1029], size: [302, 189],
             pixels: 2880, atNative: true},
            {tag: "1920 x 1080 laptop at 125 %",
             monitor: {widthCm: 34, heightCm: 19, widthMm: 344, heightMm: 194},
             mode: [1920, 1080], factor: 1.25, geometry: [1536, 864], size: [344, 194],
             pixels: 1920, atNative: true},
            // A portrait screen of a landscape panel: 960 x 1706.67, 1440 x 2560.5.
            {tag: "portrait screen at 150 %",
             monitor: {widthCm: 60, heightCm: 34, widthMm: 597, heightMm: 336, width: 2560,
                       height: 1440},
             mode: [1440, 2560], factor: 1.5, geometry: [960, 1707], size: [336, 597],
             pixels: 1440, atNative: true},
            {tag: "below its native mode at 125 %",
             monitor: {widthCm: 34, heightCm: 19, widthMm: 344, heightMm: 194},
             mode: [1600, 900], factor: 1.25, geometry: [1280, 720], size: [344, 194],
             pixels: 1600, atNative: false},
            // 1680 / 1.75 = 960, 1050 / 1.75 = 600.
            {tag: "below its native mode at 175 %",
             monitor: {widthCm: 30, heightCm: 19, widthMm: 302, heightMm: 189, width: 2880,
                       height: 1800},
             mode: [1680, 1050], factor: 1.75, geometry: [960, 600], size: [302, 189],
             pixels: 1680, atNative: false},
        ];
    }

    // The densities are the device pixels' over the monitor's width: per inch, and per mm in
    // QML pixels (device pixels over the ratio), what a ruler multiplies by.
    function test_factor(data) {
        verify(machine.reset());
        verify(machine.plugPhysical("eDP-1", data.monitor));
        verify(machine.addScreenAtFactor("eDP-1", 1920, 0, data.mode[0], data.mode[1],
                                         data.factor));
        var b = createTemporaryObject(bindings, this);
        verify(b);
        compare(b.screen.name, "eDP-1");
        compare(b.screen.geometry, Qt.rect(1920, 0, data.geometry[0], data.geometry[1]));
        compare(b.monitorSize, Qt.size(data.size[0], data.size[1]));
        fuzzyCompare(b.dpi, data.pixels / (data.size[0] / 25.4), 1e-9);
        fuzzyCompare(b.density, data.pixels / data.factor / data.size[0], 1e-12);
        compare(b.atNative, data.atNative);
        // 1.2 reads Qt's values as it did.
        compare(Device.ScreenInfo.screens[1].geometry, b.screen.geometry);
        verify(machine.removeScreen("eDP-1"));
    }
}
