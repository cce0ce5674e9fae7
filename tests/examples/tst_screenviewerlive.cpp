// SPDX-License-Identifier: MIT
// The screen viewer's window redraws as the screens change under it: a screen added with a
// monitor plugged in, a new mode, a monitor swapped while a screen goes, each seen in the
// items that the window draws (its cards and the drawing of the desktop). Its main.qml, loaded
// as the viewer loads it, over screens added through Qt's window-system interface and a DRM
// sysfs tree that the plug-in reads.

#include "drmtree.h"
#include "testscreens.h"
#include "unidentifiedscreen.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace {

// What the viewer's QML warns of, such as a binding that reads a Screen gone from the list.
QStringList qmlWarnings;
QtMessageHandler previousHandler = nullptr;

void recordQmlWarning(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("main.qml")))
        qmlWarnings.append(text);
    previousHandler(type, context, text);
}

void collectItems(QQuickItem *item, QList<QQuickItem *> &items)
{
    items.append(item);
    for (QQuickItem *child : item->childItems())
        collectItems(child, items);
}

bool hasProperty(const QObject *object, const char *name)
{
    return object->metaObject()->indexOfProperty(name) >= 0;
}

// The texts of every Text item below `item`, visible or not.
QStringList textsBelow(QQuickItem *item)
{
    QList<QQuickItem *> items;
    collectItems(item, items);
    QStringList texts;
    for (const QQuickItem *each : items) {
        if (each->inherits("QQuickText"))
            texts.append(each->property("text").toString());
    }
    return texts;
}

} // namespace

class tst_ScreenViewerLive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void redrawsAsScreensChange();

private:
    // The items of the window that show one screen each: a card, or its shape in the drawing
    // of the desktop, in the order of the screens.
    QList<QQuickItem *> itemsWith(const char *property, const char *otherProperty) const;
    QList<QQuickItem *> cards() const { return itemsWith("screen", "identified"); }
    QList<QQuickItem *> shapes() const { return itemsWith("g", "textScale"); }

    DrmTree m_tree;
    UnidentifiedScreens m_reasons;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QHash<QString, QScreen *> m_screens;
};

void tst_ScreenViewerLive::initTestCase()
{
    previousHandler = qInstallMessageHandler(recordQmlWarning);
    QVERIFY(m_tree.isValid());
    qputenv("TESSELLON_DRM_ROOT", m_tree.root().toLocal8Bit());
    QVERIFY(m_tree.plug(QStringLiteral("DP-1"), 0x4C2D, 0x04EA, "SyncMaster"));
    m_screens.insert(
        QStringLiteral("DP-1"),
        testscreens::replaceAll({{QStringLiteral("DP-1"), {0, 0, 1920, 1080}}}).first());

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral(TESSELLON_IMPORT_PATH));
    m_engine->rootContext()->setContextProperty(QStringLiteral("unidentifiedScreens"), &m_reasons);
    m_engine->load(QUrl::fromLocalFile(QStringLiteral(TESSELLON_VIEWER_QML)));
    QCOMPARE(m_engine->rootObjects().size(), 1);
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window);
    m_window->resize(1240, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_ScreenViewerLive::cleanupTestCase()
{
    m_engine.reset();
    qInstallMessageHandler(previousHandler);
    // Qt leaves screens that the platform did not remove to leak at exit.
    testscreens::removeAll();
}

QList<QQuickItem *> tst_ScreenViewerLive::itemsWith(const char *property,
                                                    const char *otherProperty) const
{
    QList<QQuickItem *> items;
    collectItems(m_window->contentItem(), items);
    QList<QQuickItem *> found;
    for (QQuickItem *item : items) {
        if (hasProperty(item, property) && hasProperty(item, otherProperty))
            found.append(item);
    }
    // A Repeater's delegates carry their place in the list as `index` of their context.
    std::sort(found.begin(), found.end(), [](const QQuickItem *a, const QQuickItem *b) {
        return qmlContext(a)->contextProperty(QStringLiteral("index")).toInt() <
               qmlContext(b)->contextProperty(QStringLiteral("index")).toInt();
    });
    return found;
}

void tst_ScreenViewerLive::redrawsAsScreensChange()
{
    QCOMPARE(cards().size(), 1);
    QVERIFY(textsBelow(cards().at(0)).contains(QStringLiteral("SyncMaster")));
    QCOMPARE(shapes().size(), 1);

    // A monitor plugged into HDMI-A-1, and its screen: a second card, and a drawing of both.
    QVERIFY(m_tree.plug(QStringLiteral("HDMI-A-1"), 0x10AC, 0xA0C4, "DELL U2410"));
    m_screens.insert(QStringLiteral("HDMI-A-1"),
                     testscreens::add({QStringLiteral("HDMI-A-1"), {1920, 0, 1920, 1200}}));
    QCOMPARE(cards().size(), 2);
    QVERIFY(textsBelow(cards().at(1)).contains(QStringLiteral("DELL U2410")));
    // 1.2: the maker's registered name, and the monitor's PnP ID and serial number.
    QVERIFY(textsBelow(cards().at(1)).contains(QStringLiteral("Dell Inc.")));
    QVERIFY(textsBelow(cards().at(1)).contains(QStringLiteral("DELA0C4")));
    QVERIFY(textsBelow(cards().at(1)).contains(QStringLiteral("H9XS912345")));
    QVERIFY(textsBelow(m_window->contentItem())
                .contains(QStringLiteral("2 screens  ·  desktop 3840 × 1200 at (0, 0)  ·  "
                                         "compositor 60.000 Hz")));
    QCOMPARE(shapes().size(), 2);
    QCOMPARE(shapes().at(1)->property("g").toRect(), QRect(1920, 0, 1920, 1200));

    // A new mode of DP-1.
    testscreens::changeGeometry(m_screens.value(QStringLiteral("DP-1")), {0, 0, 2560, 1440});
    QVERIFY(textsBelow(cards().at(0)).contains(QStringLiteral("2560 × 1440 at (0, 0)")));
    QVERIFY(textsBelow(m_window->contentItem()).contains(QStringLiteral("2560 × 1440")));

    // The Samsung swapped for a Philips on DP-1 while HDMI-A-1 goes.
    QVERIFY(m_tree.plug(QStringLiteral("DP-1"), 0x410C, 0x0001, "Philips 24"));
    testscreens::remove(m_screens.take(QStringLiteral("HDMI-A-1")));
    QCOMPARE(cards().size(), 1);
    const QStringList texts = textsBelow(cards().at(0));
    QVERIFY2(texts.contains(QStringLiteral("Philips 24")), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(QStringLiteral("Philips Consumer Electronics Company")));
    QVERIFY(texts.contains(QStringLiteral("PHL0001")));
    QVERIFY(!textsBelow(m_window->contentItem()).contains(QStringLiteral("DELL U2410")));
    QCOMPARE(shapes().size(), 1);
    QCOMPARE(shapes().at(0)->property("g").toRect(), QRect(0, 0, 2560, 1440));
    QCOMPARE(qmlWarnings, QStringList());
}

QTEST_MAIN(tst_ScreenViewerLive)
#include "tst_screenviewerlive.moc"
