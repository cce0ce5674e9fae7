// SPDX-License-Identifier: MIT
// The library's two exported symbols, the entry points of Qt's plug-in loader. Everything else
// in the library has hidden visibility.

#include "pluginmetadata.h"
#include "qmlplugin.h"

#include <QGlobalStatic>
#include <QPointer>

namespace {

// The loader owns the plug-in object; the library only watches it, so that a call after the
// loader deleted it makes a fresh one. Released when the library is unloaded.
Q_GLOBAL_STATIC(QPointer<QObject>, pluginInstance)

} // namespace

extern "C" Q_DECL_EXPORT QObject *qt_plugin_instance()
{
    QPointer<QObject> &instance = *pluginInstance();
    if (instance.isNull())
        instance = new QmlPlugin;
    return instance.data();
}

// Qt 6's loader asks for the record by a name of its own, and takes it with its size.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
extern "C" Q_DECL_EXPORT QPluginMetaData qt_plugin_query_metadata_v2()
{
    return tessellon::pluginMetaData();
}
#else
extern "C" Q_DECL_EXPORT const char *qt_plugin_query_metadata()
{
    return tessellon::pluginMetaDataRecord();
}
#endif
