# SPDX-License-Identifier: MIT
# What tessellon-qmlhost prints under Qt 6 where Qt 5's expected output has other lines: the
# plug-in record of Qt 6 (its architecture level, the Qt version of its header, its entry
# point), and Qt's screen names, which Qt 6 takes from the monitor's friendly name (DisplayN
# under Wine) where Qt 5 names the display device, the window's screen's too.
s|"className":"QmlPlugin","debug":false,"version":331528}|"archlevel":1,"className":"QmlPlugin","debug":false,"version":394240}|
s|^metadata from qt_plugin_query_metadata:|metadata from qt_plugin_query_metadata_v2:|
s|^screen \([0-9]*\): \\\\\.\\DISPLAY\([0-9]*\),|screen \1: Display\2,|
s|window on \\\\\.\\DISPLAY\([0-9]*\), WindowScreen.screen \\\\\.\\DISPLAY\([0-9]*\),|window on Display\1, WindowScreen.screen Display\2,|
