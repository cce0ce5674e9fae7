// SPDX-License-Identifier: MIT
#include "qmlplugin.h"

#include "screen.h"
#include "screeninfo.h"

#include <QQmlEngine>

namespace {

// Called at most once per engine, which then owns the object.
QObject *screenInfoProvider(QQmlEngine *, QJSEngine *)
{
    return new ScreenInfo;
}

} // namespace

QmlPlugin::QmlPlugin() : QQmlExtensionPlugin(nullptr) {}

void QmlPlugin::registerTypes(const char *uri)
{
    qmlRegisterSingletonType<ScreenInfo>(uri, 1, 0, "ScreenInfo", screenInfoProvider);
    qmlRegisterUncreatableType<Screen>(uri, 1, 0, "Screen", QString());
}
