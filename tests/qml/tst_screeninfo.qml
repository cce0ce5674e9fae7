// SPDX-License-Identifier: MIT
import QtQuick 2.0
import QtTest 1.0
import Tessellon 1.0

TestCase {
    name: "ScreenInfo"

    function creationError(source) {
        try {
            var object = Qt.createQmlObject("import Tessellon 1.0\n" + source, this, "created.qml");
            object.destroy();
        } catch (e) {
            return e.qmlErrors.map(function (error) { return error.message; }).join("\n");
        }
        return "";
    }

    function test_singleton() {
        verify(ScreenInfo !== null && ScreenInfo !== undefined);
        compare(ScreenInfo, ScreenInfo, "one object on every use");
        compare(String(ScreenInfo).indexOf("ScreenInfo"), 0);
    }

    function test_notCreatable_data() {
        return [
            { tag: "ScreenInfo", source: "ScreenInfo {}" },
            { tag: "Screen", source: "Screen {}" }
        ];
    }

    function test_notCreatable(data) {
        compare(creationError(data.source), "Element is not creatable.");
    }

    function test_screenInfoProperties() {
        compare(typeof ScreenInfo.screens, "object");
        verify(ScreenInfo.screens.length >= 1, "the offscreen platform has a screen");
        var rect = ScreenInfo.desktopRect;
        compare(typeof rect.x, "number");
        compare(typeof rect.width, "number");
        verify(rect.width > 0 && rect.height > 0);
        var rate = ScreenInfo.refreshRate;
        compare(typeof rate.width, "number");
        compare(typeof rate.height, "number");
        verify(rate.width > 0 && rate.height > 0);
    }

    function test_screenProperties() {
        for (var i = 0; i < ScreenInfo.screens.length; ++i) {
            var screen = ScreenInfo.screens[i];
            compare(screen.index, i, "indexes follow the application's screen list");
            compare(typeof screen.depth, "number");
            compare(typeof screen.name, "string");
            compare(typeof screen.orientation, "number");
            compare(typeof screen.refreshRate, "number");
            compare(typeof screen.model, "string");
            compare(typeof screen.manufacturer, "string");
            compare(typeof screen.geometry.width, "number");
            compare(typeof screen.size.width, "number");
            compare(typeof screen.virtualSize.width, "number");
            compare(typeof screen.physicalSize.width, "number");
            compare(screen.size.width, screen.geometry.width);
            compare(screen.size.height, screen.geometry.height);
            verify(screen.orientation === Qt.PrimaryOrientation
                   || screen.orientation === Qt.LandscapeOrientation
                   || screen.orientation === Qt.PortraitOrientation
                   || screen.orientation === Qt.InvertedLandscapeOrientation
                   || screen.orientation === Qt.InvertedPortraitOrientation);
        }
    }

    function test_desktopRectCoversEveryScreen() {
        var desktop = ScreenInfo.desktopRect;
        for (var i = 0; i < ScreenInfo.screens.length; ++i) {
            var g = ScreenInfo.screens[i].geometry;
            verify(g.x >= desktop.x && g.y >= desktop.y);
            verify(g.x + g.width <= desktop.x + desktop.width);
            verify(g.y + g.height <= desktop.y + desktop.height);
        }
    }

    function test_readOnly_data() {
        return [
            { tag: "desktopRect", object: function () { return ScreenInfo; }, value: Qt.rect(1, 2, 3, 4) },
            { tag: "refreshRate", object: function () { return ScreenInfo; }, value: Qt.size(1, 1) },
            { tag: "screen model", object: function () { return ScreenInfo.screens[0]; }, property: "model", value: "x" },
            { tag: "screen index", object: function () { return ScreenInfo.screens[0]; }, property: "index", value: 7 }
        ];
    }

    function test_readOnly(data) {
        var object = data.object();
        var property = data.property || data.tag;
        var before = object[property];
        var failed = false;
        try {
            object[property] = data.value;
        } catch (e) {
            failed = true;
        }
        verify(failed, "assigning a read-only property throws");
        compare(object[property], before);
    }
}
