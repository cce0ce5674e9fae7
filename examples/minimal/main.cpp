// SPDX-License-Identifier: MIT
// The smallest Qt Quick application over the Tessellon module: main.qml lists the screens with
// their monitors' models and manufacturers, and draws a 5 cm bar on its window's own screen.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    // The module sits in qml/ beside the executable. A Windows application deployed with its
    // own Qt finds qml/ there anyway; elsewhere Qt looks only in its own QML directory.
    const QString here = QCoreApplication::applicationDirPath();
    engine.addImportPath(here + QStringLiteral("/qml"));
    engine.load(QUrl::fromLocalFile(here + QStringLiteral("/main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
