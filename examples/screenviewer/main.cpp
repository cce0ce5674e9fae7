// Shows what Tessellon tells a QML application about its screens: a card per screen and the
// desktop drawn to scale. Without a display it prints the same facts; in demo mode it adds
// simulated screens for the monitors of a DRM sysfs tree.

#include "demoscreens.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlListReference>
#include <QQuickWindow>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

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

// The facts the window shows, read from the ScreenInfo singleton exactly as QML reads them.
void printScreens(QObject *info, QTextStream &out)
{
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
        const char *const labels[][2] = {
            {"model", "Model"}, {"manufacturer", "Manufacturer"}, {"geometry", "Geometry"},
            {"size", "Size"},   {"virtualSize", "Virtual size"},  {"physicalSize", "Physical size"},
            {"depth", "Depth"}, {"refreshRate", "Refresh rate"},
        };
        for (const auto &[property, label] : labels)
            out << "  " << QString::fromLatin1(label).leftJustified(14)
                << text(screen->property(property)) << '\n';
        out << "  " << QStringLiteral("Orientation").leftJustified(14)
            << orientationName(screen->property("orientation").toInt()) << '\n';
    }
    out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    // Said first, before Qt's own start-up messages.
    if (std::any_of(argv + 1, argv + argc,
                    [](const char *arg) { return qstrcmp(arg, "--demo") == 0; })) {
        std::printf("Demo mode: simulated screens for the made-up monitors of a DRM sysfs tree\n");
        std::fflush(stdout);
    }

    QGuiApplication::setAttribute(Qt::AA_EnableHighDpiScaling, false);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tessellon screen viewer"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the screens and monitors that Tessellon finds."));
    parser.addHelpOption();
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Simulated screens for the monitors of a DRM sysfs tree."));
    const QCommandLineOption demoTree(
        QStringLiteral("demo-tree"), QStringLiteral("The DRM sysfs tree of the demo mode."),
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
    parser.process(app);

    QTextStream out(stdout);
    const QString platform = QGuiApplication::platformName();
    const bool windowless = parser.isSet(textOnly) || platform == QLatin1String("offscreen") ||
                            platform == QLatin1String("minimal");
    if (parser.isSet(demo)) {
        const QString tree = QDir(parser.value(demoTree)).absolutePath();
        // Before QML starts: the plug-in reads the tree on its first use.
        qputenv("TESSELLON_DRM_ROOT", QFile::encodeName(tree));
        const QStringList names = addDemoScreens(tree, windowless);
        out << "Demo tree:  " << QDir::current().relativeFilePath(tree) << " (screens "
            << names.join(QStringLiteral(", ")) << ")\n";
        out.flush();
    }

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(TESSELLON_BUILD_IMPORT_DIR));

    if (windowless) {
        QQmlComponent component(&engine);
        component.setData("import Tessellon 1.0\nimport QtQml 2.0\nQtObject { property QtObject "
                          "info: ScreenInfo }",
                          QUrl());
        QScopedPointer<QObject> root(component.create());
        if (!root) {
            out << component.errorString() << '\n';
            return 1;
        }
        printScreens(root->property("info").value<QObject *>(), out);
        return 0;
    }

    engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    printScreens(window->property("info").value<QObject *>(), out);

    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        // A few frames in, when every card has its final size.
        QTimer::singleShot(1500, window, [window, file]() {
            const bool saved = window->grabWindow().save(file);
            std::fprintf(stderr, saved ? "Saved %s\n" : "Could not save %s\n", qPrintable(file));
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
