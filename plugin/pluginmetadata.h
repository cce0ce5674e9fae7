// SPDX-License-Identifier: MIT
#pragma once

namespace tessellon {

// The plug-in metadata record that Qt's plug-in loader reads, from its "QTMETADATA  " marker.
const char *pluginMetaDataRecord();

} // namespace tessellon
