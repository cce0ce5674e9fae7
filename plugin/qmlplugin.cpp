// SPDX-License-Identifier: MIT
#include "qmlplugin.h"

#include "devicescreen.h"
#include "devicescreeninfo.h"
#include "livescreen.h"
#include "livescreeninfo.h"
#include "moduleversions.h"
#include "physicalscreen.h"
#include "physicalscreeninfo.h"
#include "screen.h"
#include "screeninfo.h"
#include "windowscreen.h"

#include <QQmlEngine>

namespace {

// Called at most once per engine and version, and the engine then owns the object.
QObject *screenInfoProvider(QQmlEngine *, QJSEngine *)
{
    return new ScreenInfo;
}

QObject *liveScreenInfoProvider(QQmlEngine *, QJSEngine *)
{
    return new LiveScreenInfo(moduleversions::Version11);
}

QObject *deviceScreenInfoProvider(QQmlEngine *, QJSEngine *)
{
    return new DeviceScreenInfo(moduleversions::Version12);
}

QObject *physicalScreenInfoProvider(QQmlEngine *, QJSEngine *)
{
    return new PhysicalScreenInfo(moduleversions::Version13);
}

} // namespace

QmlPlugin::QmlPlugin() : QQmlExtensionPlugin(nullptr) {}

void QmlPlugin::registerTypes(const char *uri)
{
    qmlRegisterSingletonType<ScreenInfo>(uri, 1, 0, "ScreenInfo", screenInfoProvider);
    qmlRegisterUncreatableType<Screen>(uri, 1, 0, "Screen", QString());
    // 1.1 under the same names, with classes of its own, as Qt versions its modules when a
    // type's behaviour changes: an import of 1.0 keeps the constant types exactly as they were.
    qmlRegisterSingletonType<LiveScreenInfo>(uri, 1, 1, "ScreenInfo", liveScreenInfoProvider);
    qmlRegisterUncreatableType<LiveScreen>(uri, 1, 1, "Screen", QString());
    // 1.2: 1.1's types, each monitor device told apart, with the facts that say which it is.
    qmlRegisterSingletonType<DeviceScreenInfo>(uri, 1, 2, "ScreenInfo", deviceScreenInfoProvider);
    qmlRegisterUncreatableType<DeviceScreen>(uri, 1, 2, "Screen", QString());
    // 1.3: 1.2's types, the monitor as a physical object (size, native mode, colour, HDR).
    const int physicalScreenInfo = qmlRegisterSingletonType<PhysicalScreenInfo>(
        uri, 1, 3, "ScreenInfo", physicalScreenInfoProvider);
    qmlRegisterUncreatableType<PhysicalScreen>(uri, 1, 3, "Screen", QString());
    // 1.4: 1.3's types, the same objects, and on any Item or Window the Screen of its window.
    WindowScreen::setScreenInfoType(physicalScreenInfo);
    qmlRegisterUncreatableType<WindowScreen>(
        uri, 1, 4, "WindowScreen",
        QStringLiteral("WindowScreen is an attached property: WindowScreen.screen"));
}
