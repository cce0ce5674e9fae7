// SPDX-License-Identifier: MIT
import QtQuick 2.12
import QtQuick.Window 2.12
// Qualified: QtQuick.Window has types named ScreenInfo and Screen of its own.
import Tessellon 1.4 as Tessellon

Window {
    id: window

    // Read by the C++ side, which prints the same facts. Version 1.3: every binding below follows
    // the screens as they come and go, change their modes or show another monitor; each card
    // tells its monitor from another of the same model by its serial number, and shows the
    // monitor as a physical object: its size, true density, native mode and HDR. Version 1.4:
    // the header measures 5 cm on the window's own screen, whichever it is dragged to.
    readonly property Tessellon.ScreenInfo info: Tessellon.ScreenInfo
    readonly property var screens: Tessellon.ScreenInfo.screens
    readonly property var desktop: Tessellon.ScreenInfo.desktopRect
    readonly property var compositorRate: Tessellon.ScreenInfo.refreshRate
    readonly property var palette: ["#4f9dde", "#e07b53", "#5bb381", "#b57edc", "#d9b44a", "#e05f87",
                                          "#4fc1c9", "#a3b84f"]

    // In demo mode, the DRM tree whose made-up monitors the simulated screens show; set by the
    // C++ side.
    property string demoTree: ""

    readonly property int preferredWidth: 1240
    readonly property int margin: width < 700 ? 14 : 24

    // Called before the window shows, with the available geometry of the screen it opens on:
    // as wide as fits, as tall as the content up to what fits, centred.
    function fitInto(area) {
        width = Math.min(preferredWidth, area.width);
        height = Math.min(view.contentHeight, area.height);
        x = area.x + Math.round((area.width - width) / 2);
        y = area.y + Math.round((area.height - height) / 2);
    }

    // A Repeater's delegate of a screen that has just gone reads index -1 until it is gone.
    function screenColor(index) {
        return palette[Math.max(0, index) % palette.length];
    }

    function orientationName(orientation) {
        switch (orientation) {
        case Qt.LandscapeOrientation: return "landscape";
        case Qt.PortraitOrientation: return "portrait";
        case Qt.InvertedLandscapeOrientation: return "inverted landscape";
        case Qt.InvertedPortraitOrientation: return "inverted portrait";
        default: return "primary";
        }
    }

    function sizeText(s) {
        return s.width + " × " + s.height;
    }

    function rectText(r) {
        return r.width + " × " + r.height + " at (" + r.x + ", " + r.y + ")";
    }

    // The compositor's rate is a ratio, numerator over denominator.
    function rateText(rate) {
        return rate.height > 0 ? (rate.width / rate.height).toFixed(3) + " Hz" : "unknown";
    }

    // The image size the monitor states, and its diagonal.
    function monitorSizeText(screen) {
        var s = screen.monitorSize;
        if (s.width <= 0)
            return screen.pnpId !== "" ? "not stated" : "–";
        var inches = Math.sqrt(s.width * s.width + s.height * s.height) / 25.4;
        return s.width + " × " + s.height + " mm  ·  " + inches.toFixed(1) + "″";
    }

    // Device pixels per inch, and QML pixels per millimetre, over the monitor's own size.
    function densityText(screen) {
        if (screen.monitorDotsPerInch <= 0)
            return "–";
        return screen.monitorDotsPerInch.toFixed(1) + " dpi  ·  "
               + screen.monitorPixelDensity.toFixed(2) + " px/mm";
    }

    function nativeModeText(screen) {
        var mode = screen.nativeResolution;
        if (mode.width <= 0)
            return "–";
        return mode.width + " × " + mode.height + " at " + screen.nativeRefreshRate.toFixed(2) + " Hz";
    }

    // The HDR transfer functions beyond SDR's, and the peak luminance.
    function hdrText(screen) {
        var names = {"hdr": "HDR gamma", "pq": "PQ", "hlg": "HLG"};
        var functions = [];
        for (var i = 0; i < screen.hdrTransferFunctions.length; ++i) {
            var name = names[screen.hdrTransferFunctions[i]];
            if (name)
                functions.push(name);
        }
        if (functions.length === 0)
            return "–";
        return functions.join(", ")
               + (screen.maxLuminance > 0 ? "  ·  peak " + Math.round(screen.maxLuminance)
                                            + " cd/m²" : "");
    }

    // What a card says under its title: the manufacturer, or why the monitor is unknown.
    function monitorText(screen) {
        return screen.manufacturer !== "" ? screen.manufacturer
                                          : unidentifiedScreens.reason(screen.index);
    }

    function monitorTitle(screen) {
        if (screen.model !== "")
            return screen.model;
        return screen.manufacturer !== "" ? screen.manufacturer + " monitor" : "Unidentified monitor";
    }

    visible: false
    color: "#1d2027"
    title: "Tessellon screen viewer"
    width: preferredWidth
    height: 760

    Flickable {
        id: view

        // The window's own size, which a hidden window's content item doesn't follow yet.
        width: window.width
        height: window.height
        contentWidth: width
        contentHeight: content.height + 2 * window.margin
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // Laid out by bindings alone, so that its height is right as soon as it is read, before
        // the window has shown a frame.
        Item {
            id: content

            readonly property int spacing: 18

            x: window.margin
            y: window.margin
            width: view.width - 2 * window.margin
            height: cards.y + cards.height

            Item {
                id: header

                width: parent.width
                height: ownScreen.visible ? ownScreen.y + ownScreen.height : ownScreen.y - 10

                Text {
                    id: heading
                    text: "Screens"
                    color: "#f2f2f2"
                    font.pixelSize: 26
                    font.weight: Font.DemiBold
                }
                Text {
                    id: summary
                    // Beside the heading while it fits, wrapped below it when the window is narrow.
                    readonly property bool beside: parent.width - heading.width - 16 >= implicitWidth
                    x: beside ? heading.width + 16 : 0
                    y: beside ? heading.baselineOffset - baselineOffset : heading.height + 4
                    width: parent.width - x
                    wrapMode: Text.Wrap
                    color: "#9aa3b2"
                    font.pixelSize: 15
                    text: window.screens.length + " screen" + (window.screens.length === 1 ? "" : "s")
                          + "  ·  desktop " + window.rectText(window.desktop)
                          + "  ·  compositor " + window.rateText(window.compositorRate)
                }
                Rectangle {
                    id: demoNote
                    visible: window.demoTree !== ""
                    y: Math.max(heading.height, summary.y + summary.height) + 10
                    width: Math.min(parent.width, demoText.implicitWidth + 24)
                    height: demoText.height + 12
                    radius: 6
                    color: "#3a3220"
                    border.color: "#e3b25b"

                    Text {
                        id: demoText
                        x: 12
                        y: 6
                        width: parent.parent.width - 24
                        wrapMode: Text.Wrap
                        color: "#f0d49a"
                        font.pixelSize: 14
                        text: "<b>Demo mode</b>: simulated screens for the made-up monitors of the DRM tree "
                              + window.demoTree
                    }
                }
                // 5 cm on the screen this window is on, by its monitor's size, the screen named
                // under the bar: drag the window to another screen and both follow it.
                Item {
                    id: ownScreen

                    readonly property Tessellon.Screen screen: Tessellon.WindowScreen.screen
                    readonly property real perCentimetre: screen ? 10 * screen.monitorPixelDensity : 0

                    visible: screen !== null
                    y: (demoNote.visible ? demoNote.y + demoNote.height
                                         : Math.max(heading.height, summary.y + summary.height)) + 10
                    width: parent.width
                    height: ownBar.height + 4 + ownText.height

                    Rectangle {
                        id: ownBar
                        visible: ownScreen.perCentimetre > 0
                        width: 5 * ownScreen.perCentimetre
                        height: visible ? 8 : 0
                        color: "transparent"
                        border.color: window.screenColor(ownScreen.screen ? ownScreen.screen.index : 0)
                        border.width: 1

                        Repeater {
                            model: 5

                            Rectangle {
                                x: index * ownScreen.perCentimetre
                                width: ownScreen.perCentimetre / 2
                                height: parent.height
                                color: ownBar.border.color
                            }
                        }
                    }
                    Text {
                        id: ownText
                        y: ownBar.height + 4
                        width: parent.width
                        wrapMode: Text.Wrap
                        color: "#9aa3b2"
                        font.pixelSize: 13
                        text: !ownScreen.screen ? ""
                              : (ownScreen.perCentimetre > 0 ? "5 cm on this window's screen: "
                                 : ownScreen.screen.pnpId === "" ? "This window's screen, unidentified: "
                                 : "This window's screen, whose monitor states no size: ")
                                + "screen " + ownScreen.screen.index + "  ·  " + ownScreen.screen.name
                                + (ownScreen.screen.model !== "" ? "  ·  " + ownScreen.screen.model : "")
                    }
                }
            }

            // The desktop rectangle with every screen in it, to scale.
            Rectangle {
                id: desktopView

                readonly property int padding: 16
                y: header.height + content.spacing
                readonly property real scale: window.desktop.width > 0 && window.desktop.height > 0
                    ? Math.min((width - 2 * padding) / window.desktop.width,
                               (maximumHeight - 2 * padding) / window.desktop.height)
                    : 0
                readonly property int maximumHeight: 260

                width: parent.width
                // As tall as the drawing at this width, with room for the label below it.
                height: Math.max(80, Math.ceil(window.desktop.height * scale) + 2 * padding + 8)
                radius: 10
                color: "#262a33"
                border.color: "#343a46"

                Rectangle {
                    id: desktopArea

                    x: Math.round((parent.width - width) / 2)
                    y: desktopView.padding - 4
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
                        model: window.screens

                        Rectangle {
                            id: screenShape

                            readonly property rect g: modelData.geometry
                            // The labels shrink with the drawing, down to a size still read; the
                            // lines that don't fit then go, the last first.
                            readonly property real textScale: Math.max(0.7, Math.min(1, width / 150, height / 75))
                            readonly property real linesHeight: height - 6

                            x: (g.x - window.desktop.x) * desktopView.scale
                            y: (g.y - window.desktop.y) * desktopView.scale
                            width: g.width * desktopView.scale
                            height: g.height * desktopView.scale
                            radius: 4
                            clip: true
                            color: Qt.darker(window.screenColor(index), 1.6)
                            border.color: window.screenColor(index)
                            border.width: 2

                            Column {
                                anchors.centerIn: parent
                                width: parent.width - 8
                                spacing: 2 * screenShape.textScale

                                Text {
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    elide: Text.ElideRight
                                    color: "white"
                                    font.pixelSize: Math.round(16 * screenShape.textScale)
                                    font.weight: Font.DemiBold
                                    text: modelData.index + "  " + modelData.name
                                }
                                Text {
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    elide: Text.ElideRight
                                    visible: screenShape.linesHeight >= 36 * screenShape.textScale
                                    color: "#e6e6e6"
                                    font.pixelSize: Math.round(12 * screenShape.textScale)
                                    text: modelData.model !== "" ? modelData.model : "unidentified"
                                }
                                Text {
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    elide: Text.ElideRight
                                    visible: screenShape.linesHeight >= 52 * screenShape.textScale
                                    color: "#c9c9c9"
                                    font.pixelSize: Math.round(11 * screenShape.textScale)
                                    text: window.sizeText(modelData.size)
                                }
                            }
                        }
                    }
                }
            }

            // A card per screen, as many side by side as fit at a readable width, row by row.
            Item {
                id: cards

                readonly property int spacing: 16
                readonly property int minimumCardWidth: 290
                readonly property int maximumCardWidth: 440
                readonly property int columns: Math.max(1, Math.min(window.screens.length,
                    Math.floor((width + spacing) / (minimumCardWidth + spacing))))
                readonly property int rows: Math.ceil(window.screens.length / columns)
                readonly property real cardWidth: Math.min(maximumCardWidth, (width - (columns - 1) * spacing) / columns)
                // Every card has the same lines: a title, two lines under it, the facts and the
                // scale bar.
                readonly property int padding: 14
                readonly property int lineSpacing: 6
                readonly property int factSpacing: 4
                readonly property int facts: 14
                readonly property real factsTop: padding + title.height + 2 * (line.height + lineSpacing) + lineSpacing + 2
                readonly property real scaleTop: factsTop + facts * fact.height + (facts - 1) * factSpacing + 10
                // The bar and its line, or two lines of advice on an unidentified card.
                readonly property int scaleHeight: Math.max(8 + 4 + fact.height, 2 * fact.height)
                readonly property real cardHeight: scaleTop + scaleHeight + padding

                y: desktopView.y + desktopView.height + content.spacing
                width: parent.width
                height: rows > 0 ? rows * cardHeight + (rows - 1) * spacing : 0

                FontMetrics {
                    id: title
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                }
                FontMetrics {
                    id: line
                    font.pixelSize: 13
                }
                FontMetrics {
                    id: fact
                    font.pixelSize: 12
                }

                Repeater {
                    model: window.screens

                    Rectangle {
                        id: card

                        readonly property Tessellon.Screen screen: modelData
                        readonly property bool identified: screen.manufacturer !== ""
                        readonly property real textWidth: width - 22 - cards.padding

                        x: (index % cards.columns) * (cards.cardWidth + cards.spacing)
                        y: Math.floor(index / cards.columns) * (cards.cardHeight + cards.spacing)
                        width: cards.cardWidth
                        height: cards.cardHeight
                        radius: 10
                        color: "#262a33"
                        border.color: "#343a46"

                        Rectangle {
                            width: 6
                            height: parent.height - 20
                            x: 0
                            y: 10
                            radius: 3
                            color: window.screenColor(index)
                        }

                        Text {
                            id: cardTitle
                            x: 22
                            y: cards.padding
                            width: card.textWidth
                            elide: Text.ElideRight
                            color: "#f2f2f2"
                            font: title.font
                            text: window.monitorTitle(card.screen)
                        }
                        Text {
                            id: cardScreen
                            x: 22
                            y: cards.padding + title.height + cards.lineSpacing
                            width: card.textWidth
                            elide: Text.ElideRight
                            color: "#9aa3b2"
                            font: line.font
                            text: "screen " + card.screen.index + "  ·  " + card.screen.name
                        }
                        Text {
                            x: 22
                            y: cardScreen.y + line.height + cards.lineSpacing
                            width: card.textWidth
                            elide: Text.ElideRight
                            color: card.identified ? "#dfe3ea" : "#e3b25b"
                            font: line.font
                            text: window.monitorText(card.screen)
                        }

                        Repeater {
                            model: [
                                ["PnP ID", card.screen.pnpId !== "" ? card.screen.pnpId : "–"],
                                ["Serial number", card.screen.serialNumber !== "" ? card.screen.serialNumber : "–"],
                                ["Geometry", window.rectText(card.screen.geometry)],
                                ["Size", window.sizeText(card.screen.size)],
                                ["Virtual size", window.sizeText(card.screen.virtualSize)],
                                ["Qt's size", Math.round(card.screen.physicalSize.width) + " × "
                                              + Math.round(card.screen.physicalSize.height) + " mm"],
                                ["Monitor size", window.monitorSizeText(card.screen)],
                                ["True density", window.densityText(card.screen)],
                                ["Native mode", window.nativeModeText(card.screen)],
                                ["Runs at it", card.screen.nativeResolution.width <= 0 ? "–"
                                               : card.screen.atNativeResolution ? "yes" : "no"],
                                ["HDR", window.hdrText(card.screen)],
                                ["Depth", card.screen.depth + " bit"],
                                ["Orientation", window.orientationName(card.screen.orientation)],
                                ["Refresh rate", card.screen.refreshRate.toFixed(2) + " Hz"]
                            ]

                            Item {
                                x: 22
                                y: cards.factsTop + index * (fact.height + cards.factSpacing)
                                width: card.textWidth
                                height: fact.height

                                Text {
                                    width: 86
                                    color: "#7d8698"
                                    font: fact.font
                                    text: modelData[0]
                                }
                                Text {
                                    x: 96
                                    width: parent.width - x
                                    elide: Text.ElideRight
                                    color: "#dfe3ea"
                                    font: fact.font
                                    text: modelData[1]
                                }
                            }
                        }

                        // 5 cm as they measure on this card's screen, a tick every centimetre;
                        // fewer centimetres where five don't fit the card.
                        Item {
                            id: scaleBar

                            readonly property real perCentimetre: 10 * card.screen.monitorPixelDensity
                            readonly property int centimetres: perCentimetre > 0
                                ? Math.max(1, Math.min(5, Math.floor(card.textWidth / perCentimetre))) : 0

                            x: 22
                            y: cards.scaleTop
                            width: card.textWidth
                            height: cards.scaleHeight

                            Rectangle {
                                visible: scaleBar.centimetres > 0
                                width: scaleBar.centimetres * scaleBar.perCentimetre
                                height: 8
                                color: "transparent"
                                border.color: window.screenColor(index)
                                border.width: 1

                                Repeater {
                                    model: scaleBar.centimetres

                                    Rectangle {
                                        x: index * scaleBar.perCentimetre
                                        width: scaleBar.perCentimetre / 2
                                        height: parent.height
                                        color: window.screenColor(card.screen.index)
                                    }
                                }
                            }
                            Text {
                                visible: card.identified
                                y: 12
                                width: parent.width
                                elide: Text.ElideRight
                                color: "#7d8698"
                                font: fact.font
                                text: scaleBar.centimetres > 0
                                      ? scaleBar.centimetres + " cm on this screen"
                                      : "no scale: no monitor size known"
                            }
                            // An unidentified screen has no scale: in its place, the likely cause
                            // and what to run.
                            Text {
                                visible: !card.identified
                                width: parent.width
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                color: "#e3b25b"
                                font: fact.font
                                text: card.identified ? "" : unidentifiedScreens.advice(card.screen.index)
                            }
                        }
                    }
                }
            }
        }
    }

    // Where the view is in its content, when it has more than fits.
    Rectangle {
        visible: view.contentHeight > view.height
        x: view.width - width - 3
        y: view.visibleArea.yPosition * view.height
        width: 6
        height: view.visibleArea.heightRatio * view.height
        radius: 3
        color: "#5d6675"
    }
}
