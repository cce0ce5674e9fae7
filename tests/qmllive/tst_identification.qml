// SPDX-License-Identifier: MIT
import QtQuick 2.0
import QtTest 1.0
import Tessellon 1.1

// Which monitor a screen shows, on machines with many outputs and monitors with long names.
TestCase {
    name: "Identification"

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
    }

    // Two GPUs and a dock: the screen's output is the last of 40, all of them looked at.
    function test_lastOfFortyOutputs() {
        for (var i = 2; i < 40; ++i) {
            if (i % 2)
                verify(machine.unplug("DP-" + i));
            else
                verify(machine.plug("DP-" + i, 0x4C2D, 0x05EA, "SyncMaster 2"));
        }
        verify(machine.plug("DP-40", 0x10AC, 0xA0C4, "DELL U2410"));
        verify(machine.addScreen("DP-40", 1920, 0, 1920, 1200));
        compare(labels(), ["0 DP-1 Samsung SyncMaster", "1 DP-40 Dell DELL U2410"]);
    }

    function test_nameOverSeveralDescriptors_data() {
        return [
            { tag: "a text that fills its descriptor goes on in the next",
              product: 0x3B55, texts: ["FLATRON L1510", "S\n"], model: "FLATRON L1510S" },
            { tag: "texts ended by a line feed, joined by a space",
              product: 0x06C0, texts: ["Belinea\n", "101710\n"], model: "Belinea 101710" },
            { tag: "a blank second text",
              product: 0x4458, texts: ["L1752HQ\n", " \n"], model: "L1752HQ" },
        ];
    }

    function test_nameOverSeveralDescriptors(data) {
        // A product code of its own each: a monitor already known is not collected again.
        verify(machine.plugNamedOver("HDMI-A-1", 0x1E6D, data.product, data.texts));
        verify(machine.addScreen("HDMI-A-1", 1920, 0, 1280, 1024));
        compare(labels(), ["0 DP-1 Samsung SyncMaster",
                           "1 HDMI-A-1 LG Electroins " + data.model]);
    }
}
