// SPDX-License-Identifier: MIT
import QtQuick 2.0
import QtTest 1.0
import Tessellon 1.1

// Bindings over the 1.1 types follow the machine: a new mode, a screen added or removed, a
// monitor swapped on a connector.
TestCase {
    id: test
    name: "Bindings"

    property var first: ScreenInfo.screens.length > 0 ? ScreenInfo.screens[0] : null
    property int firstWidth: first ? first.geometry.width : -1
    property int firstHeight: first ? first.size.height : -1
    property string firstModel: first ? first.model : "none"
    property string firstManufacturer: first ? first.manufacturer : "none"
    property int count: ScreenInfo.screens.length
    property rect desktop: ScreenInfo.desktopRect

    Repeater {
        id: repeater
        model: ScreenInfo.screens
        Item {
            property string label: modelData.index + " " + modelData.name + " "
                                   + modelData.manufacturer + " " + modelData.model
        }
    }

    function labels() {
        var all = [];
        for (var i = 0; i < repeater.count; ++i)
            all.push(repeater.itemAt(i).label);
        return all;
    }

    function init() {
        verify(machine.reset());
        compare(labels(), ["0 DP-1 Samsung SyncMaster"]);
    }

    function test_geometryChange() {
        compare(firstWidth, 1920);
        compare(firstHeight, 1080);
        verify(machine.setGeometry("DP-1", 0, 0, 2560, 1440));
        compare(firstWidth, 2560);
        compare(firstHeight, 1440);
        compare(desktop, Qt.rect(0, 0, 2560, 1440));
    }

    // A monitor that no test plugs in before, after the records were first collected: the
    // application sees its model without a restart.
    function test_screenAdded() {
        verify(machine.plug("HDMI-A-1", 0x153A, 0x2451, "EV2451"));
        verify(machine.addScreen("HDMI-A-1", 1920, 0, 1920, 1200));
        compare(count, 2);
        compare(labels(), ["0 DP-1 Samsung SyncMaster", "1 HDMI-A-1 Eizo EV2451"]);
        compare(desktop, Qt.rect(0, 0, 3840, 1200));
    }

    function test_screenRemoved() {
        verify(machine.plug("HDMI-A-1", 0x10AC, 0xA0C4, "DELL U2410"));
        verify(machine.addScreen("HDMI-A-1", -1920, 0, 1920, 1200));
        var held = ScreenInfo.screens[1];
        compare(held.name, "HDMI-A-1");
        compare(desktop, Qt.rect(-1920, 0, 3840, 1200));

        verify(machine.removeScreen("HDMI-A-1"));
        compare(count, 1);
        compare(labels(), ["0 DP-1 Samsung SyncMaster"]);
        compare(desktop, Qt.rect(0, 0, 1920, 1080));
        // Still held here: it reads empty values, and lives on.
        compare(held.name, "");
        compare(held.index, -1);
        compare(held.model, "");
        compare(held.geometry, Qt.rect(0, 0, 0, 0));
        gc();
        compare(held.size, Qt.size(-1, -1));
    }

    function test_monitorSwapped_data() {
        return [
            { tag: "screen removed and added again, as a platform reports a new monitor",
              reconnect: true },
            { tag: "another connector connected at the same time", reconnect: false }
        ];
    }

    function test_monitorSwapped(data) {
        compare(firstModel, "SyncMaster");
        verify(machine.plug("DP-1", 0x10AC, 0xA0C4, "DELL U2410"));
        compare(firstModel, "SyncMaster", "nothing tells before the screens change");
        if (data.reconnect) {
            verify(machine.removeScreen("DP-1"));
            compare(count, 0);
            compare(first, null);
            verify(machine.addScreen("DP-1", 0, 0, 1920, 1200));
            compare(labels(), ["0 DP-1 Dell DELL U2410"]);
        } else {
            verify(machine.plug("DP-2", 0x410C, 0x0001, "Philips 24"));
            verify(machine.addScreen("DP-2", 1920, 0, 1920, 1080));
            compare(labels(), ["0 DP-1 Dell DELL U2410", "1 DP-2 Philips Philips 24"]);
        }
        compare(firstModel, "DELL U2410");
        compare(firstManufacturer, "Dell");
    }

    function test_monitorUnplugged() {
        verify(machine.plug("HDMI-A-1", 0x10AC, 0xA0C4, "DELL U2410"));
        verify(machine.addScreen("HDMI-A-1", 1920, 0, 1920, 1200));
        verify(machine.unplug("DP-1"));
        verify(machine.removeScreen("DP-1"));
        compare(labels(), ["0 HDMI-A-1 Dell DELL U2410"]);
        compare(firstModel, "DELL U2410");
    }

    function test_readOnly() {
        var failed = false;
        try {
            ScreenInfo.screens = [];
        } catch (e) {
            failed = true;
        }
        verify(failed, "the list is Qt's");
        compare(count, 1);
    }
}
