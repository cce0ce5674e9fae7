// SPDX-License-Identifier: MIT
import QtQuick 2.0
import QtTest 1.0
import Tessellon 1.0 as Constant
import Tessellon 1.1 as Live

// Both versions in one engine: each its own singleton, and 1.0 keeps what it read first while
// 1.1 follows a monitor plugged in.
TestCase {
    name: "Versions"

    // Made after the machine is set up, so that both singletons are first used then.
    Component {
        id: bindings
        QtObject {
            property int constantCount: Constant.ScreenInfo.screens.length
            property rect constantDesktop: Constant.ScreenInfo.desktopRect
            property var constantScreen: Constant.ScreenInfo.screens[0]
            property string constantModel: constantScreen.model
            property int constantIndex: constantScreen.index
            property int constantWidth: constantScreen.geometry.width
            property int liveCount: Live.ScreenInfo.screens.length
            property rect liveDesktop: Live.ScreenInfo.desktopRect
            property int liveWidth: Live.ScreenInfo.screens[0].geometry.width
        }
    }

    // One test: the 1.0 singleton is built at its first use and keeps that for good.
    function test_constantBesideLive() {
        verify(machine.reset());
        var b = createTemporaryObject(bindings, this);
        verify(b);
        verify(Constant.ScreenInfo !== Live.ScreenInfo);
        compare(String(Constant.ScreenInfo).indexOf("ScreenInfo("), 0);
        compare(String(Live.ScreenInfo).indexOf("LiveScreenInfo("), 0);
        verify(Constant.ScreenInfo.screens[0] !== Live.ScreenInfo.screens[0]);
        compare([b.constantCount, b.liveCount], [1, 1]);
        compare(b.constantModel, "SyncMaster");

        verify(machine.plug("HDMI-A-1", 0x10AC, 0xA0C4, "DELL U2410"));
        verify(machine.addScreen("HDMI-A-1", 1920, 0, 1920, 1200));
        verify(machine.setGeometry("DP-1", 0, 0, 2560, 1440));

        compare(b.liveCount, 2);
        compare(Live.ScreenInfo.screens[1].model, "DELL U2410");
        compare(b.liveDesktop, Qt.rect(0, 0, 3840, 1440));
        compare(b.liveWidth, 2560);
        // 1.0: the settled list, and every binding keeps the value it read first.
        compare(b.constantCount, 1);
        compare(b.constantDesktop, Qt.rect(0, 0, 1920, 1080));
        compare(b.constantModel, "SyncMaster");
        compare(b.constantIndex, 0);
        compare(b.constantWidth, 1920);
        compare(Constant.ScreenInfo.screens.length, 1);
        // A new read of Qt's facts gives the new value, as 1.0 always did.
        compare(b.constantScreen.geometry.width, 2560);
    }
}
