// SPDX-License-Identifier: MIT
import QtQuick 2.12
import QtQuick.Window 2.12
// Qualified: QtQuick.Window has types named Screen and ScreenInfo of its own.
import Tessellon 1.4 as Tessellon

Window {
    id: window

    // The Tessellon Screen of the screen this window is on; it follows the window to another.
    readonly property QtObject monitor: Tessellon.WindowScreen.screen

    width: Math.max(480, bar.width + 48)
    height: 240
    visible: true
    title: "Screens"

    ListView {
        anchors.fill: parent
        anchors.margins: 12
        anchors.bottomMargin: 80
        model: Tessellon.ScreenInfo.screens
        // In a delegate `model` is the view's own: the Screen is modelData.
        delegate: Text {
            width: ListView.view.width
            wrapMode: Text.Wrap
            text: modelData.name + ": "
                  + ([modelData.manufacturer, modelData.model].filter(Boolean).join(" ")
                     || "unknown monitor")
                  + ", " + modelData.size.width + " x " + modelData.size.height
            font.pixelSize: 16
        }
    }

    // 5 cm long on this window's screen, from the size its monitor states: a mark every cm.
    Rectangle {
        id: bar

        x: 24
        y: parent.height - 64
        width: 50 * Tessellon.WindowScreen.screen.monitorPixelDensity
        height: 16
        visible: width > 0
        color: "steelblue"

        Repeater {
            model: 4

            Rectangle {
                x: (index + 1) * bar.width / 5
                width: 1
                height: bar.height
                color: "white"
            }
        }
    }
    Text {
        x: 24
        y: bar.y + bar.height + 8
        text: bar.visible ? "5 cm on " + window.monitor.name
                            + (window.monitor.model !== "" ? " (" + window.monitor.model + ")" : "")
                          : "No bar: this screen's monitor states no size."
        font.pixelSize: 14
    }

    Component.onCompleted: {
        const screens = Tessellon.ScreenInfo.screens;
        for (let i = 0; i < screens.length; ++i)
            console.log("screen " + i + ": " + screens[i].name + ", model \"" + screens[i].model
                        + "\", manufacturer \"" + screens[i].manufacturer + "\", serial number \""
                        + screens[i].serialNumber + "\", " + screens[i].monitorSize.width + " x "
                        + screens[i].monitorSize.height + " mm");
        console.log("5 cm bar: " + bar.width.toFixed(1) + " pixels on " + window.monitor.name);
    }
}
