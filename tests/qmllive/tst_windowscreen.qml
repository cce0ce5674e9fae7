// SPDX-License-Identifier: MIT
import QtQuick 2.12
import QtQuick.Window 2.12
import QtTest 1.0
import Tessellon 1.3 as Physical
import Tessellon 1.4 as Tessellon

// 1.4's WindowScreen.screen over a DRM tree with two screens, DP-1 (a Samsung) and DP-2 (a
// Philips): the listed Screen of the window's screen, as the window moves, the item moves
// between windows or out of them, and the screen under the window goes.
TestCase {
    name: "WindowScreen"

    Component {
        id: windowComponent
        Window {
            property alias item: item
            readonly property var windowScreen: Tessellon.WindowScreen.screen
            width: 200
            height: 100
            Item {
                id: item
                property var itemScreen: Tessellon.WindowScreen.screen
                property real bar: 50 * Tessellon.WindowScreen.screen.monitorPixelDensity
            }
        }
    }

    Component {
        id: looseItem
        Item {
            property var itemScreen: Tessellon.WindowScreen.screen
        }
    }

    Component {
        id: plainObject
        QtObject {
            property var objectScreen: Tessellon.WindowScreen.screen
        }
    }

    // Moved from one window into the other, or a window moved, it signals once, never null
    // in between.
    SignalSpy {
        id: spy
        signalName: "itemScreenChanged"
    }

    function qtScreen(name) {
        for (var i = 0; i < Qt.application.screens.length; ++i) {
            if (Qt.application.screens[i].name === name)
                return Qt.application.screens[i];
        }
        return null;
    }

    function listed(name) {
        var screens = Tessellon.ScreenInfo.screens;
        for (var i = 0; i < screens.length; ++i) {
            if (screens[i].name === name)
                return screens[i];
        }
        return null;
    }

    function twoScreens() {
        verify(machine.reset());
        verify(machine.plugPhysical("DP-2", {widthCm: 60, heightCm: 34, widthMm: 597,
                                             heightMm: 336, width: 2560, height: 1440}));
        verify(machine.addScreen("DP-2", 1920, 0, 2560, 1440));
    }

    function windowOn(name) {
        var window = createTemporaryObject(windowComponent, this, {screen: qtScreen(name)});
        verify(window);
        compare(window.screen.name, name);
        return window;
    }

    function test_sameObjectAsListed() {
        twoScreens();
        var window = windowOn("DP-2");
        verify(window.windowScreen !== null);
        verify(window.windowScreen === listed("DP-2"));
        verify(window.item.itemScreen === listed("DP-2"));
        // 1.4 lists 1.3's Screens: the same objects.
        verify(window.windowScreen === Physical.ScreenInfo.screens[1]);
        compare(window.item.itemScreen.model, "DELL TEST");
        fuzzyCompare(window.item.bar, 50 * 2560 / 597, 1e-9);
    }

    function test_windowMoved() {
        twoScreens();
        var window = windowOn("DP-1");
        spy.target = window.item;
        spy.clear();
        compare(window.item.itemScreen.name, "DP-1");
        window.screen = qtScreen("DP-2");
        compare(spy.count, 1);
        verify(window.item.itemScreen === listed("DP-2"));
        verify(window.windowScreen === listed("DP-2"));
        window.screen = qtScreen("DP-1");
        compare(spy.count, 2);
        verify(window.item.itemScreen === listed("DP-1"));
    }

    function test_itemReparented() {
        twoScreens();
        var first = windowOn("DP-1");
        var second = windowOn("DP-2");
        var item = first.item;
        spy.target = item;
        spy.clear();
        item.parent = second.contentItem;
        compare(spy.count, 1);
        verify(item.itemScreen === listed("DP-2"));
        // Out of every window: no screen, once the event loop has turned.
        item.parent = null;
        tryCompare(item, "itemScreen", null);
        compare(spy.count, 2);
        item.parent = first.contentItem;
        compare(spy.count, 3);
        verify(item.itemScreen === listed("DP-1"));
    }

    function test_noWindow() {
        twoScreens();
        var item = createTemporaryObject(looseItem, null);
        verify(item);
        compare(item.parent, null);
        compare(item.itemScreen, null);
        var object = createTemporaryObject(plainObject, this);
        compare(object.objectScreen, null);
        // Into a window, and it has one.
        var window = windowOn("DP-2");
        item.parent = window.contentItem;
        verify(item.itemScreen === listed("DP-2"));
    }

    function test_screenUnpluggedUnderWindow() {
        twoScreens();
        var window = windowOn("DP-2");
        var before = window.item.itemScreen;
        verify(before === listed("DP-2"));
        spy.target = window.item;
        spy.clear();
        verify(machine.unplug("DP-2"));
        verify(machine.removeScreen("DP-2"));
        // Qt moves the window to the primary screen once the screen has left its list.
        tryCompare(spy, "count", 1);
        verify(window.item.itemScreen === listed("DP-1"));
        compare(window.item.itemScreen.model, "SyncMaster");
        compare(before.index, -1);
        // Straight from one Screen to the other, never null in between.
        wait(0);
        compare(spy.count, 1);
    }

    function test_listedScreenReplaced() {
        twoScreens();
        var window = windowOn("DP-2");
        var before = window.item.itemScreen;
        spy.target = window.item;
        spy.clear();
        // The same output comes back as a new QScreen: a new Screen is listed for it.
        verify(machine.removeScreen("DP-2"));
        verify(machine.addScreen("DP-2", 1920, 0, 2560, 1440));
        window.screen = qtScreen("DP-2");
        tryVerify(function () { return window.item.itemScreen === listed("DP-2"); });
        verify(window.item.itemScreen !== before);
    }
}
