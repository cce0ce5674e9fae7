// SPDX-License-Identifier: MIT
import QtQuick 2.0
import QtTest 1.0
import Tessellon 1.2 as Device
import Tessellon 1.3 as Physical

// 1.3 over a DRM tree: each screen's monitor as a physical object, from the EDID that its
// connector carries, beside the screen's geometry and device pixel ratio.
TestCase {
    name: "Physical"

    Component {
        id: bindings
        QtObject {
            property var screen: Physical.ScreenInfo.screens[1]
            property size monitorSize: screen.monitorSize
            property real dpi: screen.monitorDotsPerInch
            property real density: screen.monitorPixelDensity
            property size nativeResolution: screen.nativeResolution
            property real nativeRefreshRate: screen.nativeRefreshRate
            property bool atNative: screen.atNativeResolution
            property var hdr: screen.hdrTransferFunctions
            property real maxLuminance: screen.maxLuminance
        }
    }

    // DP-1 keeps reset()'s Samsung; the monitor under test is on DP-2.
    function show(monitor, geometry, ratio) {
        verify(machine.reset());
        verify(machine.plugPhysical("DP-2", monitor));
        verify(machine.addScaledScreen("DP-2", 1920, 0, geometry[0], geometry[1], ratio));
        var b = createTemporaryObject(bindings, this);
        verify(b);
        compare(String(Physical.ScreenInfo).indexOf("PhysicalScreenInfo("), 0);
        compare(b.screen.name, "DP-2");
        return b;
    }

    function test_monitor_data() {
        return [
            // 3840 x 2160 at 150 %: 2560 x 1440 QML pixels over 597 mm.
            {tag: "4K HDR monitor at 150 %",
             monitor: {widthCm: 60, heightCm: 34, widthMm: 597, heightMm: 336, width: 3840,
                       height: 2160, hdr: true},
             geometry: [2560, 1440], ratio: 1.5, size: [597, 336], dpi: 3840 / (597 / 25.4),
             density: 2560 / 597, native: [3840, 2160], atNative: true,
             hdr: ["sdr", "pq", "hlg"], maxLuminance: 1600},
            {tag: "portrait screen of a landscape panel",
             monitor: {}, geometry: [1080, 1920], ratio: 1, size: [293, 521],
             dpi: 1080 / (293 / 25.4), density: 1080 / 293, native: [1920, 1080],
             atNative: true, hdr: [], maxLuminance: 0},
            {tag: "below its native mode",
             monitor: {widthCm: 60, heightCm: 34, widthMm: 597, heightMm: 336, width: 2560,
                       height: 1440},
             geometry: [1920, 1080], ratio: 1, size: [597, 336], dpi: 1920 / (597 / 25.4),
             density: 1920 / 597, native: [2560, 1440], atNative: false, hdr: [],
             maxLuminance: 0},
            {tag: "monitor that states no size",
             monitor: {widthCm: 0, heightCm: 0, widthMm: 0, heightMm: 0}, geometry: [1920, 1080],
             ratio: 1, size: [0, 0], dpi: 0, density: 0, native: [1920, 1080], atNative: true,
             hdr: [], maxLuminance: 0},
        ];
    }

    function test_monitor(data) {
        var b = show(data.monitor, data.geometry, data.ratio);
        compare(b.monitorSize, Qt.size(data.size[0], data.size[1]));
        fuzzyCompare(b.dpi, data.dpi, 1e-9);
        fuzzyCompare(b.density, data.density, 1e-12);
        compare(b.nativeResolution, Qt.size(data.native[0], data.native[1]));
        fuzzyCompare(b.nativeRefreshRate, 60, 0.01);
        compare(b.atNative, data.atNative);
        compare(b.hdr, data.hdr);
        compare(b.maxLuminance, data.maxLuminance);
    }

    function test_colour() {
        var screen = show({hdr: true}, [1920, 1080], 1).screen;
        compare(screen.gamma, 2.2);
        compare(screen.redPrimary, Qt.point(655 / 1024, 338 / 1024));
        compare(screen.greenPrimary, Qt.point(307 / 1024, 614 / 1024));
        compare(screen.bluePrimary, Qt.point(154 / 1024, 61 / 1024));
        compare(screen.whitePoint, Qt.point(320 / 1024, 337 / 1024));
        compare(screen.bitsPerColor, 10);
        compare(screen.videoInterface, "DisplayPort");
        compare(screen.maxFrameAverageLuminance, 800);
        fuzzyCompare(screen.minLuminance, 0.64, 1e-12);
        // 1.2's facts are there too, and 1.2 itself has none of 1.3's.
        compare(screen.pnpId, "DEL4301");
        compare(Device.ScreenInfo.screens[1].monitorSize, undefined);
    }

    SignalSpy { id: densitySpy; signalName: "monitorPixelDensityChanged" }
    SignalSpy { id: sizeSpy; signalName: "monitorSizeChanged" }
    SignalSpy { id: nativeSpy; signalName: "atNativeResolutionChanged" }
    SignalSpy { id: hdrSpy; signalName: "hdrTransferFunctionsChanged" }

    // A new mode and a turn of the screen signal what they change; a monitor unplugged at the
    // next change of the screens takes every fact with it.
    function test_changes() {
        var b = show({}, [1920, 1080], 1);
        var screen = b.screen;
        for (var spy of [densitySpy, sizeSpy, nativeSpy, hdrSpy]) {
            spy.target = screen;
            spy.clear();
        }
        verify(machine.setGeometry("DP-2", 1920, 0, 1280, 720));
        compare(densitySpy.count, 1);
        compare(nativeSpy.count, 1);
        compare(sizeSpy.count, 0);
        compare(b.atNative, false);
        fuzzyCompare(b.density, 1280 / 521, 1e-12);

        verify(machine.setGeometry("DP-2", 1920, 0, 1080, 1920));
        compare(sizeSpy.count, 1);
        compare(b.monitorSize, Qt.size(293, 521));
        compare(b.atNative, true);

        verify(machine.unplug("DP-2"));
        verify(machine.addScreen("HDMI-A-1", 0, 1080, 1280, 1024));
        compare(b.monitorSize, Qt.size(0, 0));
        compare(b.density, 0);
        compare(b.nativeResolution, Qt.size(0, 0));
        compare(b.atNative, false);
        compare(screen.gamma, 0);
        compare(screen.videoInterface, "");
        compare(hdrSpy.count, 0);
    }
}
