// SPDX-License-Identifier: MIT
// Shows what Tessellon tells a QML application about its screens: a card per screen and the
// desktop drawn to scale. Without a display it prints the same facts; in demo mode it adds
// simulated screens for the monitors of a DRM sysfs tree.

#include "console.h"
#include "demoscreens.h"
#include "lastthread.h"
#include "unidentifiedscreen.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlListReference>
#include <QQuickWindow>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryFile>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

constexpr char ProgramName[] = "tessellon-screenviewer";

QString text(const QVariant &value)
{
    switch (static_cast<int>(value.type())) {
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QStringLiteral("%1 x %2 at (%3, %4)")
            .arg(r.width())
            .arg(r.height())
            .arg(r.x())
            .arg(r.y());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height());
    }
    case QMetaType::QSizeF: {
        const QSizeF s = value.toSizeF();
        return QStringLiteral("%1 x %2 mm").arg(s.width()).arg(s.height());
    }
    case QMetaType::Double:
        return QStringLiteral("%1 Hz").arg(value.toDouble(), 0, 'f', 2);
    default:
        break;
    }
    const QString string = value.toString();
    return string.isEmpty() ? QStringLiteral("(unknown)") : string;
}

QString orientationName(int orientation)
{
    switch (orientation) {
    case Qt::LandscapeOrientation:
        return QStringLiteral("landscape");
    case Qt::PortraitOrientation:
        return QStringLiteral("portrait");
    case Qt::InvertedLandscapeOrientation:
        return QStringLiteral("inverted landscape");
    case Qt::InvertedPortraitOrientation:
        return QStringLiteral("inverted portrait");
    default:
        return QStringLiteral("primary");
    }
}

// A fact that the screen has none of, as the cards show it: a dash.
QString none()
{
    return QStringLiteral("-");
}

// The 1.3 facts, worded and rounded as the cards word and round them, in plain ASCII as the
// report's other lines.
QString monitorSizeText(const QObject *screen)
{
    const QSizeF s = screen->property("monitorSize").toSizeF();
    if (s.width() <= 0)
        return screen->property("pnpId").toString().isEmpty() ? none()
                                                              : QStringLiteral("not stated");
    const double inches = std::hypot(s.width(), s.height()) / 25.4;
    return QStringLiteral("%1 x %2 mm, %3 in")
        .arg(s.width())
        .arg(s.height())
        .arg(inches, 0, 'f', 1);
}

QString densityText(const QObject *screen)
{
    const double dpi = screen->property("monitorDotsPerInch").toDouble();
    if (dpi <= 0)
        return none();
    return QStringLiteral("%1 dpi, %2 px/mm")
        .arg(dpi, 0, 'f', 1)
        .arg(screen->property("monitorPixelDensity").toDouble(), 0, 'f', 2);
}

QString nativeModeText(const QObject *screen)
{
    const QSize mode = screen->property("nativeResolution").toSize();
    if (mode.width() <= 0)
        return none();
    return QStringLiteral("%1 x %2 at %3 Hz")
        .arg(mode.width())
        .arg(mode.height())
        .arg(screen->property("nativeRefreshRate").toDouble(), 0, 'f', 2);
}

QString atNativeText(const QObject *screen)
{
    if (screen->property("nativeResolution").toSize().width() <= 0)
        return none();
    return screen->property("atNativeResolution").toBool() ? QStringLiteral("yes")
                                                           : QStringLiteral("no");
}

// The HDR transfer functions beyond SDR's, and the peak luminance.
QString hdrText(const QObject *screen)
{
    QStringList functions;
    for (const QString &function : screen->property("hdrTransferFunctions").toStringList()) {
        if (function == QLatin1String("hdr"))
            functions.append(QStringLiteral("HDR gamma"));
        else if (function == QLatin1String("pq"))
            functions.append(QStringLiteral("PQ"));
        else if (function == QLatin1String("hlg"))
            functions.append(QStringLiteral("HLG"));
    }
    if (functions.isEmpty())
        return none();
    const double peak = screen->property("maxLuminance").toDouble();
    return functions.join(QStringLiteral(", ")) +
           (peak > 0 ? QStringLiteral(", peak %1 cd/m2").arg(qRound(peak)) : QString());
}

// The facts the window shows, read from the ScreenInfo singleton exactly as QML reads them, in
// the cards' order where the cards show them.
QString screensText(QObject *info)
{
    QString report;
    QTextStream out(&report);
    const QSize rate = info->property("refreshRate").toSize();
    out << "Desktop:    " << text(info->property("desktopRect")) << '\n'
        << "Compositor: " << rate.width() << '/' << rate.height() << " ("
        << QString::number(rate.height() ? double(rate.width()) / rate.height() : 0.0, 'f', 3)
        << " Hz)\n";
    QQmlListReference screens(info, "screens");
    out << "Screens:    " << screens.count() << '\n';
    for (int i = 0; i < screens.count(); ++i) {
        const QObject *screen = screens.at(i);
        out << '\n'
            << "Screen " << screen->property("index").toInt() << ": "
            << text(screen->property("name")) << '\n';
        const auto property = [screen](const char *name) { return text(screen->property(name)); };
        const std::pair<const char *, QString> facts[] = {
            {"Model", property("model")},
            {"Manufacturer", property("manufacturer")},
            {"Serial number", property("serialNumber")},
            {"PnP ID", property("pnpId")},
            {"Geometry", property("geometry")},
            {"Size", property("size")},
            {"Virtual size", property("virtualSize")},
            {"Physical size", property("physicalSize")},
            {"Monitor size", monitorSizeText(screen)},
            {"True density", densityText(screen)},
            {"Native mode", nativeModeText(screen)},
            {"Runs at it", atNativeText(screen)},
            {"HDR", hdrText(screen)},
            {"Depth", property("depth")},
            {"Refresh rate", property("refreshRate")},
            {"Orientation", orientationName(screen->property("orientation").toInt())},
        };
        for (const auto &[label, value] : facts)
            out << "  " << QString::fromLatin1(label).leftJustified(14) << value << '\n';
        // An identified monitor always has a manufacturer: its name or its three letters.
        if (screen->property("manufacturer").toString().isEmpty())
            out << "  " << QStringLiteral("Unidentified").leftJustified(14)
                << unidentifiedScreenText(screen->property("index").toInt()) << '\n';
    }
    out.flush();
    return report;
}

// How to take the report along, for --text: on standard error, so that it shows on the terminal
// and stays out of a file the report is written into.
QString copyHint(const QString &programName)
{
#ifdef Q_OS_WIN
    return QStringLiteral("To copy this report: %1.exe --text | clip puts it on the clipboard, "
                          "%1.exe --text > report.txt into a file.\n")
        .arg(programName);
#else
    return QStringLiteral("To copy this report: %1 --text > report.txt writes it into a file.\n")
        .arg(programName);
#endif
}

// Whether Qt has a window system to connect to. Windows and macOS always have one, and name it
// in no variable; on X11 and Wayland systems there is one only where the environment names a
// display. A platform chosen outright is taken as chosen.
bool displayGiven()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// A path as short as it reads well: relative below the current directory, absolute elsewhere.
QString shownPath(const QString &path)
{
    const QString relative = QDir::current().relativeFilePath(path);
    if (relative.isEmpty())
        return QStringLiteral(".");
    return relative.startsWith(QLatin1String("..")) ? path : relative;
}

// The viewer, from its command line to its exit status; `windowShown` tells whether it opened
// its window.
int run(int argc, char *argv[], bool &windowShown)
{
    const Console console;
    const QString programName = QString::fromLatin1(ProgramName);
    const auto fail = [&console, &programName](const QString &message) {
        console.write(Console::Error, programName + QStringLiteral(": ") + message + '\n');
        return 1;
    };

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the screens and monitors that Tessellon finds."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Simulated screens for the monitors of a DRM sysfs tree."));
    const QCommandLineOption demoTree(
        QStringLiteral("demo-tree"),
        QStringLiteral("The DRM sysfs tree of the demo mode; implies --demo."),
        QStringLiteral("directory"), QStringLiteral(TESSELLON_DEMO_SYSFS));
    const QCommandLineOption textOnly(
        QStringLiteral("text"), QStringLiteral("Print the facts and quit, without a window."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save the window as an image and quit."),
                                        QStringLiteral("file"));
    parser.addOption(demo);
    parser.addOption(demoTree);
    parser.addOption(textOnly);
    parser.addOption(screenshot);

    // The command line is read once before the application object exists, since that object
    // connects to the window system: what needs no window needs no display either.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const bool parsed = parser.parse(arguments);
    const bool reportOnly = !parsed || parser.isSet(help) || parser.isSet(version);
    if ((reportOnly || parser.isSet(textOnly)) && !displayGiven())
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The demo tree is checked and read first, and said before Qt's own start-up messages.
    const bool demoMode = !reportOnly && (parser.isSet(demo) || parser.isSet(demoTree));
    const QString tree = QDir(parser.value(demoTree)).absolutePath();
    QList<DemoMonitor> demoMonitors;
    if (demoMode) {
        if (!QFileInfo(tree).isDir())
            return fail(QStringLiteral("demo tree %1: no such directory").arg(tree));
        demoMonitors = readDemoMonitors(tree);
        if (demoMonitors.isEmpty())
            return fail(QStringLiteral("demo tree %1: no connected output with an EDID block (a "
                                       "folder cardN-NAME holding status \"connected\" and edid)")
                            .arg(tree));
        console.write(Console::Output, QStringLiteral("Demo mode: simulated screens for the "
                                                      "made-up monitors of a DRM sysfs tree\n"));
        // The plug-in reads the tree when QML first uses it.
        qputenv("TESSELLON_DRM_ROOT", QFile::encodeName(tree));
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 scales by the screen's factor always.
    QGuiApplication::setAttribute(Qt::AA_EnableHighDpiScaling, false);
#else
    // The demo screens replace the offscreen platform's own, but Qt 6's offscreen platform
    // removes its screens again when it closes, and must find them: it is started without any.
    QTemporaryFile noScreens;
    if (demoMode && qgetenv("QT_QPA_PLATFORM") == "offscreen" && noScreens.open() &&
        noScreens.write("{\"screens\": []}\n") > 0 && noScreens.flush())
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" + QFile::encodeName(noScreens.fileName()));
#endif
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(programName);
    QGuiApplication::setApplicationVersion(QStringLiteral(TESSELLON_VERSION));
    // Read again without Qt's own options, which the application object has taken. Written
    // here rather than by the parser, which on Windows shows them in a message box that waits
    // for a click when the program has no console; Qt's options (--help-all) are Qt's to list.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText());
    if (parser.isSet(help)) {
        console.write(Console::Output, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        console.write(Console::Output,
                      programName + ' ' + QStringLiteral(TESSELLON_VERSION) + '\n');
        return 0;
    }
    parser.process(app);

    const QString platform = QGuiApplication::platformName();
    // The demo screens replace Qt's offscreen screen, which Qt 5 keeps to the end and Qt 6 is
    // started without. Other platforms remove their own screens again when they close, the
    // minimal one too: the demo screens go beside them. Neither of the two opens a window.
    const bool replaceScreens = platform == QLatin1String("offscreen");
    const bool windowless =
        parser.isSet(textOnly) || replaceScreens || platform == QLatin1String("minimal");
    if (windowless && parser.isSet(screenshot))
        return fail(QStringLiteral("--screenshot needs a window, which --text and the %1 platform "
                                   "don't open")
                        .arg(platform));
    const DemoScreens demoScreens(demoMonitors, replaceScreens);
    if (demoMode) {
        QStringList names;
        for (const DemoMonitor &monitor : demoMonitors)
            names.append(monitor.name);
        console.write(Console::Output, QStringLiteral("Demo tree:  %1 (screens %2)\n")
                                           .arg(shownPath(tree), names.join(QStringLiteral(", "))));
    }

    UnidentifiedScreens unidentifiedScreens;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(TESSELLON_BUILD_IMPORT_DIR));
    engine.rootContext()->setContextProperty(QStringLiteral("unidentifiedScreens"),
                                             &unidentifiedScreens);

    if (windowless) {
        QQmlComponent component(&engine);
        component.setData("import Tessellon 1.3\nimport QtQml 2.0\nQtObject { property QtObject "
                          "info: ScreenInfo }",
                          QUrl());
        QScopedPointer<QObject> root(component.create());
        if (!root)
            return fail(component.errorString());
        console.write(Console::Output, screensText(root->property("info").value<QObject *>()));
        if (parser.isSet(textOnly))
            console.write(Console::Error, copyHint(programName));
        return 0;
    }

    engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    console.write(Console::Output, screensText(window->property("info").value<QObject *>()));
    if (demoMode)
        window->setProperty("demoTree", shownPath(tree));

    // Sized to the screen it opens on before it shows.
    QMetaObject::invokeMethod(window, "fitInto",
                              Q_ARG(QVariant, window->screen()->availableGeometry()));
    window->show();
    windowShown = true;

    bool grabbed = false;
    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        // Once the first frame is out, when every item has its place and size.
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [window, file, &grabbed, &console]() {
                if (std::exchange(grabbed, true))
                    return;
                const bool saved = window->grabWindow().save(file);
                console.write(Console::Error, (saved ? QStringLiteral("Saved %1\n")
                                                     : QStringLiteral("Could not save %1\n"))
                                                  .arg(file));
                QCoreApplication::exit(saved ? 0 : 1);
            },
            Qt::QueuedConnection);
    }
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    bool windowShown = false;
    const int status = run(argc, argv, windowShown);
#ifdef __SANITIZE_ADDRESS__
    // The leak check at exit stops every thread and reads its stack and thread-local storage,
    // and crashes on a thread caught halfway through its own end ("Tracer caught signal 11",
    // then an abort). Qt's threads (the X connection's event reader, QML's loader) may still be
    // ending when their objects are gone: the check waits for them. A window's OpenGL driver
    // keeps threads to the end.
    if (const int others = windowShown ? 0 : waitToBeLastThread(5000))
        std::fprintf(stderr, "%s: %d threads still running at exit\n", ProgramName, others);
#endif
    return status;
}
