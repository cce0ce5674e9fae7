// SPDX-License-Identifier: MIT
import QtQuick 2.0
import QtTest 1.0
import Tessellon 1.1 as Live
import Tessellon 1.2 as Device

// Two monitors of one model on DP-1 and DP-2 of the DRM tree: 1.2 shows each its own serial
// number, and when the two change places the serial numbers follow them; 1.1 beside it reads
// the model on both.
TestCase {
    name: "Devices"

    Component {
        id: bindings
        QtObject {
            property var first: Device.ScreenInfo.screens[0]
            property var second: Device.ScreenInfo.screens[1]
            property var serials: [first.serialNumber, second.serialNumber]
            property var models: [first.model, second.model]
            property var pnpIds: [first.pnpId, second.pnpId]
            property var manufacturers: [first.manufacturer, second.manufacturer]
            property var dates: [first.manufactureYear, first.manufactureWeek]
            property var liveModels: [Live.ScreenInfo.screens[0].model,
                                      Live.ScreenInfo.screens[1].model]
            property string liveManufacturer: Live.ScreenInfo.screens[0].manufacturer
        }
    }

    function plugBoth(first, second) {
        return machine.plugSerial("DP-1", 0x10AC, 0xA0C4, "DELL U2410", first[0], first[1])
            && machine.plugSerial("DP-2", 0x10AC, 0xA0C4, "DELL U2410", second[0], second[1]);
    }

    function test_twoAlike_data() {
        return [
            {tag: "serial texts", first: ["CN0A123", 0], second: ["CN0B456", 0],
             serials: ["CN0A123", "CN0B456"]},
            {tag: "no serial text, serial number fields", first: ["", 16843009],
             second: ["", 4294967295], serials: ["16843009", "4294967295"]},
        ];
    }

    function test_twoAlike(data) {
        verify(machine.reset());
        verify(plugBoth(data.first, data.second));
        verify(machine.addScreen("DP-2", 1920, 0, 1920, 1200));
        var b = createTemporaryObject(bindings, this);
        verify(b);
        compare(String(Device.ScreenInfo).indexOf("DeviceScreenInfo("), 0);
        compare(b.serials, data.serials);
        compare(b.models, ["DELL U2410", "DELL U2410"]);
        compare(b.pnpIds, ["DELA0C4", "DELA0C4"]);
        compare(b.manufacturers, ["Dell Inc.", "Dell Inc."]);
        compare(b.dates, [2010, 12]);
        compare(b.liveModels, ["DELL U2410", "DELL U2410"]);
        compare(b.liveManufacturer, "Dell");

        // Swapped, then a change of the screens: the bindings follow the monitors.
        verify(plugBoth(data.second, data.first));
        verify(machine.addScreen("HDMI-A-1", 3840, 0, 1280, 1024));
        compare(b.serials, [data.serials[1], data.serials[0]]);
        compare(b.models, ["DELL U2410", "DELL U2410"]);
    }

    // HDMI-A-1 of two cards, each with its own unit: a screen named HDMI-A-1, as Wayland names
    // either, can't tell which card's it is and shows no monitor, in 1.1 too, rather than
    // perhaps the other unit's serial number. DP-1, on one card only, keeps its own.
    function test_twoCardsOneConnectorName() {
        verify(machine.reset());
        verify(machine.plugEntrySerial("card0-HDMI-A-1", 0x10AC, 0xA0C4, "DELL U2410", "CN0A123"));
        verify(machine.plugEntrySerial("card1-HDMI-A-1", 0x10AC, 0xA0C4, "DELL U2410", "CN0B456"));
        verify(machine.addScreen("HDMI-A-1", 1920, 0, 1920, 1200));
        var b = createTemporaryObject(bindings, this);
        verify(b);
        compare(b.serials, ["H9XS912345", ""]);
        compare(b.models, ["SyncMaster", ""]);
        compare(b.pnpIds, ["SAM04EA", ""]);
        compare(b.liveModels, ["SyncMaster", ""]);
    }

    function test_unplugged() {
        verify(machine.reset());
        verify(machine.addScreen("DP-2", 1920, 0, 1920, 1200));
        var b = createTemporaryObject(bindings, this);
        compare(b.pnpIds, ["SAM04EA", ""]);
        compare(b.serials, ["H9XS912345", ""]);
        verify(machine.unplug("DP-1"));
        verify(machine.removeScreen("DP-2"));
        compare(Device.ScreenInfo.screens[0].pnpId, "");
        compare(Device.ScreenInfo.screens[0].serialNumber, "");
        compare(Device.ScreenInfo.screens[0].manufactureYear, 0);
    }
}
