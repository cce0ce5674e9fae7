// SPDX-License-Identifier: MIT
// Where a window is, as 1.4's WindowScreen.screen says it, through the Tessellon module in
// IMPORTDIR as a user deploys it: a Qt Quick window placed on the second of two screens, then
// moved onto the first, and an item taken out of it. Prints one line a step; exits 1 when
// WindowScreen.screen is not the very Screen that ScreenInfo.screens lists for the window's
// screen, saying which.
//
//   tessellon-windowscreenhost IMPORTDIR

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

int failures = 0;

void print(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

void check(bool ok, const QString &what)
{
    if (!ok) {
        print(QStringLiteral("FAILED: ") + what);
        ++failures;
    }
}

// Runs the event loop until `done` holds, for at most 10 s.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

QObject *listedScreen(QObject *info, const QString &name)
{
    QQmlListReference screens(info, "screens");
    for (int i = 0; i < screens.count(); ++i) {
        if (screens.at(i)->property("name").toString() == name)
            return screens.at(i);
    }
    return nullptr;
}

QObject *windowScreenOf(QObject *item)
{
    return item->property("windowScreen").value<QObject *>();
}

// WindowScreen.screen of `item` is the listed Screen of `window`'s screen.
void expectOn(QObject *info, QObject *item, QQuickWindow *window, const QString &step)
{
    const QString name = window->screen()->name();
    QObject *listed = listedScreen(info, name);
    check(listed != nullptr, step + QStringLiteral(": no Screen listed for ") + name);
    waitFor([&] { return windowScreenOf(item) == listed; });
    QObject *shown = windowScreenOf(item);
    print(QStringLiteral("%1: window on %2, WindowScreen.screen %3, the listed Screen: %4, "
                         "model \"%5\"")
              .arg(step, name, shown ? shown->property("name").toString() : QStringLiteral("null"),
                   shown == listed ? QStringLiteral("yes") : QStringLiteral("no"),
                   shown ? shown->property("model").toString() : QString()));
    check(shown == listed, step + QStringLiteral(": WindowScreen.screen is not the listed one"));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessellon-windowscreenhost IMPORTDIR\n");
        return 2;
    }
    const QList<QScreen *> qtScreens = QGuiApplication::screens();
    print(QStringLiteral("screens: %1").arg(qtScreens.size()));
    if (qtScreens.size() != 2)
        return 1;

    QQmlEngine engine;
    engine.addImportPath(QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath());
    // An Item without QtQuick's own QML module, which this host doesn't deploy.
    qmlRegisterType<QQuickItem>("Host", 1, 0, "Item");
    QQmlComponent component(&engine);
    component.setData("import Host 1.0\nimport Tessellon 1.4\n"
                      "Item {\n"
                      "    property var windowScreen: WindowScreen.screen\n"
                      "    property var info: ScreenInfo\n"
                      "}\n",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto *item = qobject_cast<QQuickItem *>(root.get());
    check(item != nullptr, QStringLiteral("the item: ") + component.errorString());
    if (!item)
        return 1;
    QObject *info = item->property("info").value<QObject *>();
    check(windowScreenOf(item) == nullptr, QStringLiteral("an item without a window has none"));

    // Placed on the second screen, as an application restores a window where it was left.
    const QRect second = qtScreens.at(1)->geometry();
    QQuickWindow window;
    window.setGeometry(second.x() + 100, second.y() + 100, 400, 300);
    item->setParentItem(window.contentItem());
    window.show();
    waitFor([&] { return window.isExposed(); });
    check(window.screen() == qtScreens.at(1), QStringLiteral("the window opened on the second"));
    expectOn(info, item, &window, QStringLiteral("placed on the second"));

    const QRect first = qtScreens.at(0)->geometry();
    window.setPosition(first.x() + 100, first.y() + 100);
    waitFor([&] { return window.screen() == qtScreens.at(0); });
    check(window.screen() == qtScreens.at(0), QStringLiteral("the window moved to the first"));
    expectOn(info, item, &window, QStringLiteral("moved onto the first"));

    item->setParentItem(nullptr);
    waitFor([&] { return windowScreenOf(item) == nullptr; });
    check(windowScreenOf(item) == nullptr, QStringLiteral("out of the window: null"));
    print(QStringLiteral("out of the window: WindowScreen.screen %1")
              .arg(windowScreenOf(item) ? QStringLiteral("set") : QStringLiteral("null")));

    print(failures == 0 ? QStringLiteral("all checks passed")
                        : QStringLiteral("%1 checks failed").arg(failures));
    return failures == 0 ? 0 : 1;
}
