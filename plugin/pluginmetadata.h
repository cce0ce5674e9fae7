// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QtPlugin>

namespace tessellon {

// The plug-in metadata record that Qt 6's plug-in loader reads: its header and its CBOR map.
QPluginMetaData pluginMetaData();

} // namespace tessellon
#else
namespace tessellon {

// The plug-in metadata record that Qt's plug-in loader reads, from its "QTMETADATA  " marker.
const char *pluginMetaDataRecord();

} // namespace tessellon
#endif
