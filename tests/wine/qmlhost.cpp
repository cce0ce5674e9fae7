// SPDX-License-Identifier: MIT
// A Windows QML application in miniature, over the Tessellon module as a user deploys it: it
// imports the module from IMPORTDIR through Qt's own loader and prints what it sees, one fact a
// line, so that a test compares the whole output. Exits 1 when a fact disagrees with Qt or
// with the system, saying which.
//
//   tessellon-qmlhost IMPORTDIR
//   tessellon-qmlhost IMPORTDIR --follow
//   tessellon-qmlhost IMPORTDIR --physical
//
// With --follow it runs as an application would, on version 1.2: it prints each screen's
// serial number at the start and again whenever it changes, and any change of the list of
// screens, until it is ended. With --physical it prints version 1.3's facts of each screen
// beside Qt's geometry and device pixel ratio and the mode that Windows gives for its display
// device, for a test at Windows' scale factors.

#include <windows.h>

#include <dwmapi.h>

#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QPoint>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

int failures = 0;

void print(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
}

void check(bool ok, const QString &what)
{
    if (!ok) {
        print(QStringLiteral("FAILED: ") + what);
        ++failures;
    }
}

QString rect(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The properties of a QML type as the loaded library's meta-object declares them: a line for
// its class and for each class it derives from below QObject, as the type description has a
// component for each.
void printPropertyNames(const QMetaObject *type)
{
    for (; type && type != &QObject::staticMetaObject; type = type->superClass()) {
        QStringList names;
        for (int i = type->propertyOffset(); i < type->propertyCount(); ++i)
            names << QString::fromLatin1(type->property(i).name());
        print(QStringLiteral("%1 properties: %2").arg(type->className(), names.join(' ')));
    }
}

std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &body, QString *errors,
                                const QByteArray &version = "1.0")
{
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.2\nimport Tessellon " + version + '\n' + body, QUrl());
    std::unique_ptr<QObject> object(component.isReady() ? component.create() : nullptr);
    if (errors) {
        QStringList texts;
        for (const QQmlError &error : component.errors())
            texts << error.description();
        *errors = texts.join("; ");
    }
    return object;
}

// ScreenInfo of `engine` through QML, as a user's code reaches it.
QObject *screenInfo(QQmlEngine &engine, std::unique_ptr<QObject> &holder,
                    const QByteArray &version = "1.0")
{
    QString errors;
    holder = create(engine, "QtObject { property QtObject info: ScreenInfo }", &errors, version);
    check(holder != nullptr,
          QStringLiteral("importing Tessellon %1: ").arg(QString::fromLatin1(version)) + errors);
    return holder ? holder->property("info").value<QObject *>() : nullptr;
}

// The plug-in library in this process, once the engine has loaded it.
HMODULE pluginModule()
{
    return GetModuleHandleW(
        reinterpret_cast<LPCWSTR>(QStringLiteral(TESSELLON_PLUGIN_FILE).utf16()));
}

QString modulePath(HMODULE module)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    return QDir::fromNativeSeparators(QString::fromWCharArray(path));
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
constexpr char metaDataFunction[] = "qt_plugin_query_metadata_v2";

// The record that qt_plugin_query_metadata_v2 returns: a 4-byte header (its format, the Qt
// version, debug or not), then a CBOR map with integer keys, of which the library states the
// interface (2), the class name (3) and the metadata (4); the loader adds the header's facts.
QJsonObject queriedMetaData(HMODULE module, const QJsonObject &scanned)
{
    using Query = QPluginMetaData (*)();
    const auto query =
        reinterpret_cast<Query>(reinterpret_cast<void *>(GetProcAddress(module, metaDataFunction)));
    if (!query)
        return {};
    const QPluginMetaData record = query();
    constexpr qsizetype header = 4;
    if (record.size < size_t(header))
        return {};
    const QCborMap map =
        QCborValue::fromCbor(QByteArray(static_cast<const char *>(record.data) + header,
                                        qsizetype(record.size) - header))
            .toMap();
    QJsonObject object = scanned;
    object.insert(QStringLiteral("IID"), map.value(2).toString());
    object.insert(QStringLiteral("className"), map.value(3).toString());
    object.insert(QStringLiteral("MetaData"), map.value(4).toJsonValue());
    return object;
}
#else
constexpr char metaDataFunction[] = "qt_plugin_query_metadata";

// The record that qt_plugin_query_metadata points at: the 12-byte marker, then a binary JSON
// document whose header (tag, version) is followed by the root object's size. Qt's loader reads
// the record at the marker's last match in the file: the same bytes are the same metadata.
QJsonObject queriedMetaData(HMODULE module, const QJsonObject &scanned)
{
    using Query = const char *(*)();
    const auto query =
        reinterpret_cast<Query>(reinterpret_cast<void *>(GetProcAddress(module, metaDataFunction)));
    if (!query)
        return {};
    const char *record = query();
    constexpr int markerSize = 12;
    quint32 objectSize = 0;
    std::memcpy(&objectSize, record + markerSize + 8, sizeof objectSize);
    const QByteArray bytes(record, markerSize + 8 + int(objectSize));
    QFile file(modulePath(module));
    const QByteArray contents = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const int at = contents.lastIndexOf(bytes.left(markerSize));
    if (at >= 0 && contents.mid(at, bytes.size()) == bytes)
        return scanned;
    return {{QStringLiteral("record"), QStringLiteral("not the file's")}};
}
#endif

QString size(const QSizeF &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// A screen's monitor as a physical object, as 1.3 reads it from the registry's EDID, and what
// Qt's own QScreen says beside it: its physicalSize (Windows' GetDeviceCaps, a guess from 96 DPI
// under Wine) and its monitor's maker, model and serial number.
void describePhysicalMonitor(const QObject *screen, const QScreen *qtScreen)
{
    print(QStringLiteral("  monitorSize %1 mm, monitorDotsPerInch %2, monitorPixelDensity %3")
              .arg(size(screen->property("monitorSize").toSizeF()))
              .arg(screen->property("monitorDotsPerInch").toDouble(), 0, 'f', 3)
              .arg(screen->property("monitorPixelDensity").toDouble(), 0, 'f', 4));
    print(QStringLiteral("  nativeResolution %1 at %2 Hz, atNativeResolution %3")
              .arg(size(screen->property("nativeResolution").toSize()))
              .arg(screen->property("nativeRefreshRate").toDouble(), 0, 'f', 3)
              .arg(screen->property("atNativeResolution").toBool() ? "true" : "false"));
    print(QStringLiteral("  hdrTransferFunctions [%1], luminance %2 / %3 / %4 cd/m2")
              .arg(screen->property("hdrTransferFunctions").toStringList().join(' '))
              .arg(screen->property("maxLuminance").toDouble(), 0, 'f', 3)
              .arg(screen->property("maxFrameAverageLuminance").toDouble(), 0, 'f', 3)
              .arg(screen->property("minLuminance").toDouble(), 0, 'f', 3));
    if (qtScreen) {
        print(QStringLiteral("  Qt's physicalSize %1 mm, physicalDotsPerInch %2")
                  .arg(size(qtScreen->physicalSize()))
                  .arg(qtScreen->physicalDotsPerInchX(), 0, 'f', 3));
        print(QStringLiteral("  Qt's manufacturer \"%1\", model \"%2\", serialNumber \"%3\"")
                  .arg(qtScreen->manufacturer(), qtScreen->model(), qtScreen->serialNumber()));
    }
}

// With `devices`, each screen's monitor device facts of 1.2 as well; with `physical`, 1.3's.
void describeScreens(QObject *info, bool devices = false, bool physical = false)
{
    const QList<QScreen *> qtScreens = QGuiApplication::screens();
    QQmlListReference screens(info, "screens");
    print(QStringLiteral("screens: %1").arg(screens.count()));
    check(screens.count() == qtScreens.size(), QStringLiteral("ScreenInfo lists Qt's screens"));

    QRect qtDesktop;
    for (int i = 0; i < screens.count(); ++i) {
        const QObject *screen = screens.at(i);
        const QRect geometry = screen->property("geometry").toRect();
        print(QStringLiteral("screen %1: %2, geometry %3, model \"%4\", manufacturer \"%5\"")
                  .arg(screen->property("index").toInt())
                  .arg(screen->property("name").toString(), rect(geometry),
                       screen->property("model").toString(),
                       screen->property("manufacturer").toString()));
        if (devices)
            print(QStringLiteral("  serialNumber \"%1\", pnpId \"%2\", made in week %3 of %4")
                      .arg(screen->property("serialNumber").toString(),
                           screen->property("pnpId").toString())
                      .arg(screen->property("manufactureWeek").toInt())
                      .arg(screen->property("manufactureYear").toInt()));
        if (physical)
            describePhysicalMonitor(screen, i < qtScreens.size() ? qtScreens[i] : nullptr);
        if (i < qtScreens.size()) {
            check(screen->property("name").toString() == qtScreens[i]->name(),
                  QStringLiteral("screen %1 has Qt's name %2").arg(i).arg(qtScreens[i]->name()));
            check(geometry == qtScreens[i]->geometry(),
                  QStringLiteral("screen %1 has Qt's geometry").arg(i));
            qtDesktop |= qtScreens[i]->geometry();
        }
    }
    const QRect desktop = info->property("desktopRect").toRect();
    print(QStringLiteral("desktopRect: %1").arg(rect(desktop)));
    check(desktop == qtDesktop, QStringLiteral("desktopRect covers Qt's screens"));

    DWM_TIMING_INFO timing;
    std::memset(&timing, 0, sizeof timing);
    timing.cbSize = sizeof timing;
    const bool dwm = SUCCEEDED(DwmGetCompositionTimingInfo(nullptr, &timing));
    const QSize rate = info->property("refreshRate").toSize();
    print(QStringLiteral("refreshRate: %1/%2").arg(rate.width()).arg(rate.height()));
    check(dwm, QStringLiteral("DwmGetCompositionTimingInfo succeeds"));
    check(rate == QSize(int(timing.rateRefresh.uiNumerator), int(timing.rateRefresh.uiDenominator)),
          QStringLiteral("refreshRate is the DWM's %1/%2")
              .arg(timing.rateRefresh.uiNumerator)
              .arg(timing.rateRefresh.uiDenominator));
}

// The display device that shows `screen`. Qt 5 names it; Qt 6 names the monitor instead, but
// keeps the screen's top-left in native pixels, where Windows places the device's current mode.
std::wstring displayDevice(const QScreen &screen)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QPoint topLeft = screen.geometry().topLeft();
    DISPLAY_DEVICEW device;
    for (DWORD i = 0;; ++i) {
        std::memset(&device, 0, sizeof device);
        device.cb = sizeof device;
        if (!EnumDisplayDevicesW(nullptr, i, &device, 0))
            return {};
        DEVMODEW mode;
        std::memset(&mode, 0, sizeof mode);
        mode.dmSize = sizeof mode;
        if ((device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) &&
            EnumDisplaySettingsW(device.DeviceName, ENUM_CURRENT_SETTINGS, &mode) &&
            mode.dmPosition.x == topLeft.x() && mode.dmPosition.y == topLeft.y())
            return device.DeviceName;
    }
#else
    return screen.name().toStdWString();
#endif
}

// The current mode of the display device that shows `screen`, "none" when Windows gives none.
QString displayMode(const QScreen &screen)
{
    DEVMODEW mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    const std::wstring device = displayDevice(screen);
    if (device.empty() || !EnumDisplaySettingsW(device.c_str(), ENUM_CURRENT_SETTINGS, &mode))
        return QStringLiteral("none");
    return QStringLiteral("%1x%2").arg(mode.dmPelsWidth).arg(mode.dmPelsHeight);
}

int describePhysical(const QString &importDir)
{
    QQmlEngine engine;
    engine.addImportPath(importDir);
    std::unique_ptr<QObject> holder;
    QObject *info = screenInfo(engine, holder, "1.3");
    if (!info)
        return 1;
    const QList<QScreen *> qtScreens = QGuiApplication::screens();
    QQmlListReference screens(info, "screens");
    check(screens.count() == qtScreens.size(), QStringLiteral("ScreenInfo lists Qt's screens"));
    for (int i = 0; i < screens.count() && i < qtScreens.size(); ++i) {
        const QScreen &qtScreen = *qtScreens[i];
        print(QStringLiteral("screen %1: %2, geometry %3, devicePixelRatio %4, mode %5")
                  .arg(i)
                  .arg(qtScreen.name(), rect(qtScreen.geometry()))
                  .arg(qtScreen.devicePixelRatio(), 0, 'f', 3)
                  .arg(displayMode(qtScreen)));
        describePhysicalMonitor(screens.at(i), &qtScreen);
    }
    return failures == 0 ? 0 : 1;
}

void printFollowed(QtMsgType, const QMessageLogContext &, const QString &message)
{
    print(message);
    std::fflush(stdout);
}

int follow(const QString &importDir)
{
    QQmlEngine engine;
    engine.addImportPath(importDir);
    qInstallMessageHandler(printFollowed);
    QString errors;
    const std::unique_ptr<QObject> follower = create(engine, R"(
        QtObject {
            function show(screen) {
                console.log("screen " + screen.index + ": serialNumber \"" + screen.serialNumber
                            + "\"")
            }
            function follow(screen) {
                screen.serialNumberChanged.connect(function() { show(screen) })
                show(screen)
            }
            property Connections list: Connections {
                target: ScreenInfo
                function onScreensChanged() { console.log("screens changed") }
            }
            Component.onCompleted: {
                var screens = ScreenInfo.screens
                for (var i = 0; i < screens.length; ++i)
                    follow(screens[i])
            }
        })",
                                                     &errors, "1.2");
    if (!follower) {
        print(QStringLiteral("FAILED: following the screens: ") + errors);
        return 1;
    }
    print(QStringLiteral("following"));
    std::fflush(stdout);
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const bool following = argc == 3 && std::strcmp(argv[2], "--follow") == 0;
    const bool physical = argc == 3 && std::strcmp(argv[2], "--physical") == 0;
    if (argc != 2 && !following && !physical) {
        std::fprintf(stderr, "usage: tessellon-qmlhost IMPORTDIR [--follow | --physical]\n");
        return 2;
    }
    const QString importDir = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    if (following)
        return follow(importDir);
    if (physical)
        return describePhysical(importDir);
    print(QStringLiteral("platform: ") + QGuiApplication::platformName());

    auto engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(importDir);
    std::unique_ptr<QObject> holder;
    const QPointer<QObject> info = screenInfo(*engine, holder);
    if (!info)
        return 1;

    // The engine had Qt's plug-in loader read the library's metadata from the file and load it.
    const HMODULE module = pluginModule();
    check(module != nullptr, QStringLiteral("the engine loaded ") + TESSELLON_PLUGIN_FILE);
    if (!module)
        return 1;
    const QString path = modulePath(module);
    print(QStringLiteral("loaded: ") + QDir(importDir).relativeFilePath(path));
    const QJsonObject scanned = QPluginLoader(path).metaData();
    print(QStringLiteral("metadata in the file: ") + compact(scanned));
    const bool exported = GetProcAddress(module, metaDataFunction) != nullptr;
    check(exported, QStringLiteral("the library exports ") + metaDataFunction);
    if (exported) {
        const QJsonObject queried = queriedMetaData(module, scanned);
        print(QStringLiteral("metadata from %1: ").arg(QLatin1String(metaDataFunction)) +
              (queried == scanned ? QStringLiteral("the same") : compact(queried)));
    }

    describeScreens(info);
    QQmlListReference screens(info, "screens");
    printPropertyNames(info->metaObject());
    if (screens.count() > 0)
        printPropertyNames(screens.at(0)->metaObject());

    // Version 1.1 in the same engine: a singleton of its own over the same screens, its
    // monitors identified through the same Win32 calls.
    std::unique_ptr<QObject> liveHolder;
    if (QObject *live = screenInfo(*engine, liveHolder, "1.1")) {
        print(QStringLiteral("version 1.1:"));
        describeScreens(live);
        check(live != info.data(), QStringLiteral("1.0 and 1.1 have a ScreenInfo each"));
        QQmlListReference liveScreens(live, "screens");
        printPropertyNames(live->metaObject());
        if (liveScreens.count() > 0)
            printPropertyNames(liveScreens.at(0)->metaObject());
    }

    // Version 1.2: each monitor device's own facts.
    std::unique_ptr<QObject> deviceHolder;
    if (QObject *device = screenInfo(*engine, deviceHolder, "1.2")) {
        print(QStringLiteral("version 1.2:"));
        describeScreens(device, true);
        QQmlListReference deviceScreens(device, "screens");
        printPropertyNames(device->metaObject());
        if (deviceScreens.count() > 0)
            printPropertyNames(deviceScreens.at(0)->metaObject());
    }

    // Version 1.3: each monitor as a physical object, from the registry's EDID.
    std::unique_ptr<QObject> physicalHolder;
    if (QObject *physical = screenInfo(*engine, physicalHolder, "1.3")) {
        print(QStringLiteral("version 1.3:"));
        describeScreens(physical, true, true);
        QQmlListReference physicalScreens(physical, "screens");
        printPropertyNames(physical->metaObject());
        if (physicalScreens.count() > 0)
            printPropertyNames(physicalScreens.at(0)->metaObject());
    }

    // Version 1.4 adds the attached WindowScreen, which QML makes a child of what it is attached
    // to; on a QtObject, which has no window, its screen is null.
    {
        QString errors;
        const std::unique_ptr<QObject> attachee = create(
            *engine, "QtObject { property var screen: WindowScreen.screen }", &errors, "1.4");
        check(attachee != nullptr, QStringLiteral("importing Tessellon 1.4: ") + errors);
        if (attachee) {
            check(attachee->property("screen").value<QObject *>() == nullptr,
                  QStringLiteral("WindowScreen.screen of a QtObject is null"));
            if (QObject *attached = attachee->findChild<QObject *>())
                printPropertyNames(attached->metaObject());
        }
    }

    for (const QByteArray &type : {QByteArray("ScreenInfo"), QByteArray("Screen")}) {
        QString errors;
        const bool created = create(*engine, type + " {}", &errors) != nullptr;
        print(QStringLiteral("creating %1 in QML: %2")
                  .arg(QString::fromLatin1(type),
                       created ? QStringLiteral("created") : QStringLiteral("refused, ") + errors));
        check(!created, QStringLiteral("%1 cannot be created").arg(QString::fromLatin1(type)));
    }

    // A second engine after the first is gone: its own ScreenInfo, and the first one's went
    // with its engine, Screens and all.
    QList<QPointer<QObject>> firstScreens;
    for (int i = 0; i < screens.count(); ++i)
        firstScreens << screens.at(i);
    physicalHolder.reset();
    deviceHolder.reset();
    liveHolder.reset();
    holder.reset();
    engine.reset();
    int left = info ? 1 : 0;
    for (const QPointer<QObject> &screen : firstScreens)
        left += screen ? 1 : 0;
    print(QStringLiteral("first engine deleted, with its ScreenInfo and %1 Screens: %2 left")
              .arg(firstScreens.size())
              .arg(left));
    check(left == 0, QStringLiteral("the first engine's ScreenInfo and Screens are deleted"));

    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(importDir);
    QObject *second = screenInfo(*engine, holder);
    check(second != nullptr, QStringLiteral("the second engine has a ScreenInfo"));
    if (second) {
        print(QStringLiteral("second engine:"));
        describeScreens(second);
    }
    holder.reset();
    engine.reset();

    print(failures == 0 ? QStringLiteral("all checks passed")
                        : QStringLiteral("%1 checks failed").arg(failures));
    return failures == 0 ? 0 : 1;
}
