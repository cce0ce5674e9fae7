// SPDX-License-Identifier: MIT
// The QML module under stress, meant for the sanitizer build (ASan, LSan) and valgrind: many
// engines created and destroyed, screens added and removed around them, the screen list
// cleared and refilled from QML, Screens of one engine put into another's list and outliving
// or not their owner; for 1.1 and 1.2, screens and monitors coming and going while bindings over
// every property are live. No Screen may be deleted twice or read after it is gone, none may
// be left behind, and none may be collected by QML's garbage collector.

#include "drmtree.h"
#include "testscreens.h"

#include <QHash>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QtTest>

#include <memory>

#include <malloc.h>

using testscreens::setup;

namespace {

const QString importPath = QStringLiteral(TESSELLON_IMPORT_PATH);

// Reads everything the module offers, and changes the screen list the ways QML can.
const QByteArray probeSource = R"(
import QtQml 2.2
import Tessellon 1.0
QtObject {
    property var foreign: null
    function readAll() {
        var text = "";
        var list = ScreenInfo.screens;
        for (var i = 0; i < list.length; ++i) {
            var s = list[i];
            if (s === null) {
                text += "null;";
                continue;
            }
            text += [s.name, s.index, s.model, s.manufacturer, s.depth, s.geometry, s.size,
                     s.virtualSize, s.physicalSize, s.refreshRate, s.orientation].join(",") + ";";
        }
        return text + ScreenInfo.desktopRect + ScreenInfo.refreshRate;
    }
    function screens() {
        var all = [];
        for (var i = 0; i < ScreenInfo.screens.length; ++i)
            all.push(ScreenInfo.screens[i]);
        return all;
    }
    function clearScreens() {
        ScreenInfo.screens = [];
        return ScreenInfo.screens.length;
    }
    // Every Screen twice, in reverse order, and the foreign one when there is one.
    function refill(all) {
        var doubled = all.slice().reverse().concat(all);
        if (foreign !== null)
            doubled.push(foreign);
        ScreenInfo.screens = doubled;
        return ScreenInfo.screens.length;
    }
}
)";

// Versions 1.1 and 1.2 (@VERSION@): bindings over everything the module offers, and Screens
// held in QML after their screens have left. 1.1's Screens read the 1.2 facts as undefined.
const QByteArray liveProbeSource = R"(
import QtQml 2.2
import Tessellon @VERSION@
QtObject {
    property var held: []
    property int count: ScreenInfo.screens.length
    property string names: {
        var all = [];
        for (var i = 0; i < ScreenInfo.screens.length; ++i)
            all.push(ScreenInfo.screens[i].name);
        return all.join(",");
    }
    property string models: {
        var all = [];
        for (var i = 0; i < ScreenInfo.screens.length; ++i)
            all.push(ScreenInfo.screens[i].model);
        return all.join(",");
    }
    property string facts: {
        var text = "";
        for (var i = 0; i < ScreenInfo.screens.length; ++i) {
            var s = ScreenInfo.screens[i];
            text += [s.index, s.manufacturer, s.depth, s.geometry, s.size, s.virtualSize,
                     s.physicalSize, s.refreshRate, s.orientation, s.serialNumber, s.pnpId,
                     s.manufactureYear, s.manufactureWeek].join(",") + ";";
        }
        return text + ScreenInfo.desktopRect + ScreenInfo.refreshRate;
    }
    function hold() {
        for (var i = 0; i < ScreenInfo.screens.length; ++i)
            held.push(ScreenInfo.screens[i]);
        return held.length;
    }
    function readHeld() {
        var text = "";
        for (var i = 0; i < held.length; ++i)
            text += [held[i].name, held[i].index, held[i].model, held[i].geometry].join(",");
        return text;
    }
    function screens() { return held; }
}
)";

// Versions 1.1 and 1.2 (@VERSION@): a binding over every screen's facts, as a view keeps one,
// and nothing that holds a Screen.
const QByteArray bindingSource = R"(
import QtQml 2.2
import Tessellon @VERSION@
QtObject {
    property QtObject info: ScreenInfo
    property string facts: {
        var text = "";
        for (var i = 0; i < ScreenInfo.screens.length; ++i) {
            var s = ScreenInfo.screens[i];
            text += [s.name, s.index, s.model, s.geometry, s.serialNumber].join(",") + ";";
        }
        return text;
    }
}
)";

// One engine with the probe object; destroying it destroys its ScreenInfo and Screens.
class Probe
{
public:
    explicit Probe(const QByteArray &source = probeSource)
        : m_engine(std::make_unique<QQmlEngine>())
    {
        m_engine->addImportPath(importPath);
        QQmlComponent component(m_engine.get());
        component.setData(source, QUrl());
        m_object.reset(component.create());
        if (!m_object)
            qWarning() << component.errors();
    }

    bool isValid() const { return m_object != nullptr; }

    QVariant call(const char *function, const QVariant &argument = {})
    {
        QVariant result;
        if (argument.isValid())
            QMetaObject::invokeMethod(m_object.get(), function, Q_RETURN_ARG(QVariant, result),
                                      Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(m_object.get(), function, Q_RETURN_ARG(QVariant, result));
        return result;
    }

    // The Screens now in the list, as QObjects.
    QList<QPointer<QObject>> screens()
    {
        QList<QPointer<QObject>> result;
        for (const QVariant &screen : call("screens").toList())
            result.append(screen.value<QObject *>());
        return result;
    }

    QString text(const char *property) const { return m_object->property(property).toString(); }

    void setForeign(QObject *screen)
    {
        m_object->setProperty("foreign", QVariant::fromValue(screen));
    }
    void collectGarbage() { m_engine->collectGarbage(); }
    QObject *object() const { return m_object.get(); }

private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_object; // before the engine goes
};

// The heap's bytes in use, where the C library's allocator counts them; 0 where it doesn't
// (a sanitizer's or valgrind's allocator in its place).
std::size_t heapInUse()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33) && !defined(__SANITIZE_ADDRESS__)
    if (qEnvironmentVariable("LD_PRELOAD").contains(QLatin1String("vgpreload")))
        return 0;
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

int aliveCount(const QList<QPointer<QObject>> &objects)
{
    int alive = 0;
    for (const QPointer<QObject> &object : objects)
        alive += object ? 1 : 0;
    return alive;
}

} // namespace

class TestQmlStress : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { testscreens::removeAll(); }

    void enginesCreatedAndDestroyed();
    void screensAddedAndRemoved();
    void listClearedAndRefilled();
    void foreignScreens();
    void liveScreensComeAndGo_data();
    void liveScreensComeAndGo();
    void leftScreensAreFreed_data();
    void leftScreensAreFreed();
};

// Every engine gets a ScreenInfo of its own and takes all of it down with it.
void TestQmlStress::enginesCreatedAndDestroyed()
{
    testscreens::replaceAll(
        {setup("DP-1", {0, 0, 1920, 1080}), setup("DP-2", {1920, 0, 1280, 1024})});
    QString first;
    for (int round = 0; round < 40; ++round) {
        QList<QPointer<QObject>> screens;
        {
            Probe probe;
            QVERIFY(probe.isValid());
            const QString text = probe.call("readAll").toString();
            if (round == 0)
                first = text;
            QCOMPARE(text, first);
            screens = probe.screens();
            QCOMPARE(screens.size(), 2);
        }
        QCOMPARE(aliveCount(screens), 0);
    }
}

// Screens come and go while engines live: a Screen whose QScreen went stays readable.
void TestQmlStress::screensAddedAndRemoved()
{
    for (int round = 0; round < 20; ++round) {
        QList<QScreen *> added = testscreens::replaceAll({});
        for (int i = 0; i <= round % 4; ++i)
            added.append(testscreens::add(
                setup(QStringLiteral("HDMI-A-%1").arg(i + 1), {1920 * i, 0, 1920, 1080})));
        Probe before;
        QVERIFY(before.isValid());
        QCOMPARE(before.screens().size(), added.size());

        testscreens::remove(added.takeFirst());
        testscreens::add(setup(QStringLiteral("DP-9"), {0, 1080, 800, 600}));
        Probe after;
        QVERIFY(after.isValid());
        QVERIFY(!before.call("readAll").toString().isEmpty());
        QVERIFY(!after.call("readAll").toString().isEmpty());
        QCOMPARE(after.screens().size(), added.size() + 1);

        testscreens::removeAll();
        QVERIFY(!before.call("readAll").toString().isEmpty());
        QVERIFY(!after.call("readAll").toString().isEmpty());
    }
}

// Clearing and refilling the list from QML, with garbage collections in between, changes no
// ownership: the Screens live until their engine goes, and then all of them go once.
void TestQmlStress::listClearedAndRefilled()
{
    testscreens::replaceAll({setup("DP-1", {0, 0, 1920, 1080}),
                             setup("DP-2", {1920, 0, 1280, 1024}),
                             setup("DP-3", {3200, 0, 1024, 768})});
    for (int round = 0; round < 20; ++round) {
        QList<QPointer<QObject>> screens;
        {
            Probe probe;
            QVERIFY(probe.isValid());
            screens = probe.screens();
            QCOMPARE(screens.size(), 3);
            const QVariant all = probe.call("screens");
            for (int cycle = 0; cycle < 5; ++cycle) {
                QCOMPARE(probe.call("clearScreens").toInt(), 0);
                probe.collectGarbage();
                QCOMPARE(aliveCount(screens), 3);
                QCOMPARE(probe.call("refill", all).toInt(), 6);
                QVERIFY(!probe.call("readAll").toString().isEmpty());
            }
            QCOMPARE(probe.call("clearScreens").toInt(), 0);
            probe.collectGarbage();
            QCOMPARE(aliveCount(screens), 3);
        }
        QCOMPARE(aliveCount(screens), 0);
    }
}

// A Screen of one engine in the list of another: deleted only by its own ScreenInfo, and read
// as null by the other once it is gone, whichever engine goes first.
void TestQmlStress::foreignScreens()
{
    testscreens::replaceAll(
        {setup("DP-1", {0, 0, 1920, 1080}), setup("DP-2", {1920, 0, 1280, 1024})});
    for (int round = 0; round < 20; ++round) {
        auto owner = std::make_unique<Probe>();
        auto borrower = std::make_unique<Probe>();
        QVERIFY(owner->isValid() && borrower->isValid());
        const QList<QPointer<QObject>> owned = owner->screens();
        const QList<QPointer<QObject>> borrowerOwn = borrower->screens();
        borrower->setForeign(owned.first());
        QCOMPARE(borrower->call("refill", borrower->call("screens")).toInt(), 5);

        if (round % 2 == 0) {
            owner.reset();
            QCOMPARE(aliveCount(owned), 0);
            QVERIFY(borrower->call("readAll").toString().contains(QStringLiteral("null;")));
            borrower->collectGarbage();
            QCOMPARE(aliveCount(borrowerOwn), 2);
            borrower.reset();
        } else {
            borrower.reset();
            QCOMPARE(aliveCount(borrowerOwn), 0);
            QCOMPARE(aliveCount(owned), 2);
            owner.reset();
        }
        QCOMPARE(aliveCount(owned), 0);
        QCOMPARE(aliveCount(borrowerOwn), 0);
    }
}

// Screens and monitors come and go under live 1.1 and 1.2 bindings; Screens that QML holds after
// their screens left stay readable until their engine goes, and then all of them go.
void TestQmlStress::liveScreensComeAndGo_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::newRow("1.1") << QByteArray("1.1");
    QTest::newRow("1.2") << QByteArray("1.2");
}

void TestQmlStress::liveScreensComeAndGo()
{
    QFETCH(QByteArray, version);
#ifdef Q_OS_WIN
    const bool monitorsFromTree = false;
#else
    const bool monitorsFromTree = true;
#endif
    DrmTree tree;
    QVERIFY(tree.isValid());
    qputenv("TESSELLON_DRM_ROOT", tree.root().toLocal8Bit());
    const QStringList connectors = {"DP-1", "DP-2", "HDMI-A-1", "HDMI-A-2"};
    testscreens::replaceAll({});
    QHash<QString, QString> plugged; // connector -> model of the monitor on it
    QList<QPointer<QObject>> everyScreen;
    for (int round = 0; round < 6; ++round) {
        Probe probe(QByteArray(liveProbeSource).replace("@VERSION@", version));
        QVERIFY(probe.isValid());
        QHash<QString, QScreen *> shown;
        for (int step = 0; step < 24; ++step) {
            // A pseudo-random walk: plug, swap or unplug a monitor, then add or remove its
            // screen, or give the screen a new mode.
            const int pick = (step * 7 + round * 3) % 11;
            const QString connector = connectors.at((step + round) % connectors.size());
            const int product = (step * 5 + round) % 6;
            if (pick < 4) {
                const QByteArray model = "Stress " + QByteArray::number(product);
                QVERIFY(tree.plug(connector, 0x10AC, static_cast<std::uint16_t>(product), model));
                plugged.insert(connector, QString::fromLatin1(model));
            } else if (pick < 5) {
                QVERIFY(tree.unplug(connector));
                plugged.remove(connector);
            }
            QScreen *screen = shown.value(connector);
            const bool listChanges = !screen || pick % 3 == 0;
            if (!screen)
                shown.insert(connector,
                             testscreens::add(setup(connector, {1920 * step, 0, 1920, 1080})));
            else if (listChanges)
                testscreens::remove(shown.take(connector));
            else
                testscreens::changeGeometry(screen, {0, 0, 800 + 100 * step, 600});

            QStringList names;
            QStringList models;
            for (QScreen *qtScreen : QGuiApplication::screens()) {
                names.append(qtScreen->name());
                models.append(plugged.value(qtScreen->name()));
            }
            QCOMPARE(probe.text("names"), names.join(','));
            // Every monitor is identified again when the list changes (from the tree where the
            // stand-in reads it; Windows knows no monitor of these outputs).
            if (listChanges && monitorsFromTree)
                QCOMPARE(probe.text("models"), models.join(','));
            QVERIFY(!probe.text("facts").isEmpty());
            probe.call("hold");
            QVERIFY(!probe.call("readHeld").toString().isEmpty());
            if (step % 4 == 0)
                probe.collectGarbage();
        }
        const QList<QPointer<QObject>> held = probe.screens();
        probe.collectGarbage();
        QCOMPARE(aliveCount(held), held.size());
        everyScreen += held;
        testscreens::removeAll();
        QCOMPARE(probe.text("names"), QString());
        QVERIFY(!probe.call("readHeld").toString().isEmpty());
    }
    QCOMPARE(aliveCount(everyScreen), 0);
    qunsetenv("TESSELLON_DRM_ROOT");
}

void TestQmlStress::leftScreensAreFreed_data()
{
    liveScreensComeAndGo_data();
}

// A screen added and removed again, over and over, under a live binding: the Screens that left
// and that nothing holds are freed by the garbage collector, and the heap stays as it was. Where
// the allocator doesn't count its bytes (the sanitizer build, valgrind), fewer cycles, and only
// the Screens are counted. Not timed: a speed goal belongs to a benchmark.
void TestQmlStress::leftScreensAreFreed()
{
    QFETCH(QByteArray, version);
    testscreens::replaceAll({setup("DP-1", {0, 0, 1920, 1080})});
    Probe probe(QByteArray(bindingSource).replace("@VERSION@", version));
    QVERIFY(probe.isValid());
    QObject *info = probe.object()->property("info").value<QObject *>();
    QVERIFY(info);
    const bool counted = heapInUse() != 0;
    const int cycles = counted ? 5000 : 300;

    QList<QPointer<QObject>> left;
    const auto cycle = [&](bool keep) {
        QScreen *screen = testscreens::add(setup("HDMI-A-1", {1920, 0, 1280, 1024}));
        QQmlListReference screens(info, "screens");
        if (keep)
            left.append(screens.at(1));
        testscreens::remove(screen);
    };
    // A garbage collection every 100 cycles, as the engine of a running application makes them
    // now and then, so that what is measured is what stays, not what waits for the collector.
    const auto run = [&](int count, bool keep) {
        for (int i = 0; i < count; ++i) {
            cycle(keep && i % 50 == 0);
            if (i % 100 == 99) {
                probe.collectGarbage();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    };
    // Warm up: the engine's caches and Qt's own lists take their size first.
    run(500, false);
    const std::size_t before = heapInUse();
    run(cycles, true);
    const std::size_t after = heapInUse();

    QVERIFY(probe.text("facts").startsWith(QLatin1String("DP-1,0,")));
    QCOMPARE(aliveCount(left), 0);
    if (counted) {
        const qint64 growth = qint64(after) - qint64(before);
        qInfo("%d cycles: the heap grew by %lld bytes", cycles, growth);
        QVERIFY2(growth < 100 * 1024, qPrintable(QString::number(growth)));
    }
}

QTEST_MAIN(TestQmlStress)
#include "tst_qmlstress.moc"
