import QtQuick 2.12
import QtQuick.Window 2.12
// Qualified: QtQuick.Window has types named ScreenInfo and Screen of its own.
import Tessellon 1.0 as Tessellon

Window {
    id: window

    // Read by the C++ side, which prints the same facts.
    readonly property QtObject info: Tessellon.ScreenInfo
    readonly property rect desktop: Tessellon.ScreenInfo.desktopRect
    readonly property var palette: ["#4f9dde", "#e07b53", "#5bb381", "#b57edc", "#d9b44a", "#e05f87"]

    function orientationName(orientation) {
        switch (orientation) {
        case Qt.LandscapeOrientation: return "landscape";
        case Qt.PortraitOrientation: return "portrait";
        case Qt.InvertedLandscapeOrientation: return "inverted landscape";
        case Qt.InvertedPortraitOrientation: return "inverted portrait";
        default: return "primary";
        }
    }

    function rectText(r) {
        return r.width + " × " + r.height + " at (" + r.x + ", " + r.y + ")";
    }

    width: 1240
    height: 600
    visible: true
    color: "#1d2027"
    title: "Tessellon screen viewer"

    Column {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 18

        Row {
            width: parent.width
            spacing: 16

            Text {
                text: "Screens"
                color: "#f2f2f2"
                font.pixelSize: 26
                font.weight: Font.DemiBold
            }
            Text {
                anchors.baseline: parent.children[0].baseline
                color: "#9aa3b2"
                font.pixelSize: 15
                text: Tessellon.ScreenInfo.screens.length + " screen" + (Tessellon.ScreenInfo.screens.length === 1 ? "" : "s")
                      + "  ·  desktop " + window.rectText(window.desktop)
                      + "  ·  compositor " + Tessellon.ScreenInfo.refreshRate.width + "/" + Tessellon.ScreenInfo.refreshRate.height
                      + " (" + (Tessellon.ScreenInfo.refreshRate.width / Tessellon.ScreenInfo.refreshRate.height).toFixed(3) + " Hz)"
            }
        }

        // The desktop rectangle with every screen in it, to scale.
        Rectangle {
            id: desktopView

            readonly property real scale: window.desktop.width > 0
                ? Math.min((width - 32) / window.desktop.width, (height - 32) / window.desktop.height) : 0

            width: parent.width
            height: 250
            radius: 10
            color: "#262a33"
            border.color: "#343a46"

            Rectangle {
                id: desktopArea

                x: (parent.width - width) / 2
                y: (parent.height - height) / 2
                width: window.desktop.width * desktopView.scale
                height: window.desktop.height * desktopView.scale
                color: "transparent"
                border.color: "#5d6675"
                border.width: 1

                Text {
                    anchors.top: parent.bottom
                    anchors.topMargin: 2
                    anchors.right: parent.right
                    color: "#6f7888"
                    font.pixelSize: 11
                    text: "desktopRect"
                }

                Repeater {
                    model: Tessellon.ScreenInfo.screens

                    Rectangle {
                        readonly property rect g: modelData.geometry
                        x: (g.x - window.desktop.x) * desktopView.scale
                        y: (g.y - window.desktop.y) * desktopView.scale
                        width: g.width * desktopView.scale
                        height: g.height * desktopView.scale
                        radius: 4
                        color: Qt.darker(window.palette[index % window.palette.length], 1.6)
                        border.color: window.palette[index % window.palette.length]
                        border.width: 2

                        Column {
                            anchors.centerIn: parent
                            spacing: 2
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                color: "white"
                                font.pixelSize: 16
                                font.weight: Font.DemiBold
                                text: modelData.index + "  " + modelData.name
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                color: "#e6e6e6"
                                font.pixelSize: 12
                                text: modelData.model !== "" ? modelData.model : "unknown monitor"
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                color: "#c9c9c9"
                                font.pixelSize: 11
                                text: modelData.size.width + " × " + modelData.size.height
                            }
                        }
                    }
                }
            }
        }

        Flow {
            id: cards
            readonly property int columns: Math.max(1, Math.min(4, Tessellon.ScreenInfo.screens.length))
            width: parent.width
            spacing: 16

            Repeater {
                model: Tessellon.ScreenInfo.screens

                Rectangle {
                    width: (cards.width - (cards.columns - 1) * cards.spacing) / cards.columns
                    height: card.height + 28
                    radius: 10
                    color: "#262a33"
                    border.color: "#343a46"

                    Rectangle {
                        width: 6
                        height: parent.height - 20
                        x: 0
                        y: 10
                        radius: 3
                        color: window.palette[index % window.palette.length]
                    }

                    Column {
                        id: card
                        readonly property QtObject screen: modelData
                        x: 22
                        y: 14
                        width: parent.width - 36
                        spacing: 8

                        Text {
                            color: "#f2f2f2"
                            font.pixelSize: 18
                            font.weight: Font.DemiBold
                            text: modelData.model !== "" ? modelData.model : "Unknown monitor"
                            elide: Text.ElideRight
                            width: parent.width
                        }
                        Text {
                            color: "#9aa3b2"
                            font.pixelSize: 13
                            text: (modelData.manufacturer !== "" ? modelData.manufacturer : "no EDID found")
                                  + "  ·  screen " + modelData.index + "  ·  " + modelData.name
                        }

                        Grid {
                            columns: 2
                            columnSpacing: 10
                            rowSpacing: 4

                            Repeater {
                                model: [
                                    "Geometry", window.rectText(card.screen.geometry),
                                    "Size", card.screen.size.width + " × " + card.screen.size.height,
                                    "Virtual size", card.screen.virtualSize.width + " × " + card.screen.virtualSize.height,
                                    "Physical size", Math.round(card.screen.physicalSize.width) + " × "
                                                     + Math.round(card.screen.physicalSize.height) + " mm",
                                    "Depth", card.screen.depth + " bit",
                                    "Orientation", window.orientationName(card.screen.orientation),
                                    "Refresh rate", card.screen.refreshRate.toFixed(2) + " Hz"
                                ]
                                Text {
                                    color: index % 2 === 0 ? "#7d8698" : "#dfe3ea"
                                    font.pixelSize: 12
                                    text: modelData
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
