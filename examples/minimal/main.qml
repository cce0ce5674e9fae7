// SPDX-License-Identifier: MIT
import QtQuick 2.12
import QtQuick.Window 2.12
// Qualified: QtQuick.Window has types named Screen and ScreenInfo of its own.
import Tessellon 1.3 as Tessellon

Window {
    id: window

    // The Tessellon Screen of the screen this window is on (QtQuick.Window's Screen.name).
    readonly property Tessellon.Screen monitor: {
        const screens = Tessellon.ScreenInfo.screens;
        for (let i = 0; i < screens.length; ++i) {
            if (screens[i].name === Screen.name)
                return screens[i];
        }
        return null;
    }
    // QML pixels per millimetre on that screen, from the size its monitor states; 0 unknown.
    readonly property real pixelsPerMm: monitor ? monitor.monitorPixelDensity : 0

    width: Math.max(480, ruler.width + 48)
    height: 240
    visible: true
    title: "Screens"

    ListView {
        anchors.fill: parent
        anchors.margins: 12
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

    // 10 cm, as long as a ruler laid on this screen: a tick every millimetre.
    Item {
        id: ruler

        x: 24
        y: parent.height - height - 24
        width: 100 * window.pixelsPerMm
        height: 40
        visible: window.pixelsPerMm > 0

        Rectangle {
            width: parent.width
            height: 1
            color: "black"
        }
        Repeater {
            model: 101

            Rectangle {
                x: index * window.pixelsPerMm
                width: 1
                height: index % 10 === 0 ? 16 : index % 5 === 0 ? 11 : 6
                color: "black"
            }
        }
        Repeater {
            model: 11

            Text {
                x: index * 10 * window.pixelsPerMm - width / 2
                y: 18
                text: index
                font.pixelSize: 11
            }
        }
        Text {
            x: parent.width + 12
            y: 18
            text: "cm"
            font.pixelSize: 11
        }
    }
    Text {
        x: 24
        y: parent.height - height - 24
        visible: !ruler.visible
        text: "No ruler: this screen's monitor states no size."
        font.pixelSize: 14
    }

    Component.onCompleted: {
        const screens = Tessellon.ScreenInfo.screens;
        for (let i = 0; i < screens.length; ++i)
            console.log("screen " + i + ": " + screens[i].name + ", model \"" + screens[i].model
                        + "\", manufacturer \"" + screens[i].manufacturer + "\", serial number \""
                        + screens[i].serialNumber + "\", " + screens[i].monitorSize.width + " x "
                        + screens[i].monitorSize.height + " mm");
        console.log("10 cm ruler: " + ruler.width.toFixed(1) + " pixels on " + Screen.name);
    }
}
