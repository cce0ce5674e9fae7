// SPDX-License-Identifier: MIT
import QtQuick 2.12
import QtQuick.Window 2.12
// Qualified: QtQuick.Window has types named Screen and ScreenInfo of its own.
import Tessellon 1.2 as Tessellon

Window {
    width: 480
    height: 240
    visible: true
    title: "Screens"

    ListView {
        anchors.fill: parent
        anchors.margins: 12
        model: Tessellon.ScreenInfo.screens
        // In a delegate `model` is the view's own: the Screen is modelData.
        delegate: Text {
            text: modelData.name + ": "
                  + ([modelData.manufacturer, modelData.model].filter(Boolean).join(" ")
                     || "unknown monitor")
                  + ", " + modelData.size.width + " x " + modelData.size.height
            font.pixelSize: 16
        }
    }

    Component.onCompleted: {
        const screens = Tessellon.ScreenInfo.screens;
        for (let i = 0; i < screens.length; ++i)
            console.log("screen " + i + ": " + screens[i].name + ", model \"" + screens[i].model
                        + "\", manufacturer \"" + screens[i].manufacturer + "\", serial number \""
                        + screens[i].serialNumber + "\"");
    }
}
