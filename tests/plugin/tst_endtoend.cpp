// SPDX-License-Identifier: MIT
// From a DRM sysfs tree (TESSELLON_DRM_ROOT, the example's demo tree) through the plug-in to
// QML: screens named like the tree's outputs show their monitors' model and manufacturer.

#include "testscreens.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <memory>

// Puts five made-up screens in place of the application's own, loads a small QML object that
// imports the plug-in, and compares what it tells of each screen with the expected facts. The
// engine and that object are built once and shared by all rows; each row calls the object's
// describe() with a screen's index. The indices follow the order of the list given to
// testscreens::replaceAll(), so a change there needs the same change in the rows.
class tst_EndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void monitorsInQml_data();
    void monitorsInQml();

private:
    std::unique_ptr<QQmlEngine> m_engine;
    // Declared after m_engine, so it is destroyed before the engine even when cleanupTestCase()
    // has not reset it.
    std::unique_ptr<QObject> m_root;
};

void tst_EndToEnd::initTestCase()
{
    QVERIFY(qEnvironmentVariableIsSet("TESSELLON_DRM_ROOT"));
    // Side by side without overlap: each x is the sum of the widths before it, as 2560 + 1920 =
    // 4480 for DVI-D-1.
    testscreens::replaceAll({
        {QStringLiteral("DP-1"), {0, 0, 2560, 1440}},
        {QStringLiteral("HDMI-A-1"), {2560, 0, 1920, 1080}},
        {QStringLiteral("DVI-D-1"), {4480, 0, 1920, 1200}},
        {QStringLiteral("HDMI-A-2"), {6400, 0, 1024, 768}},
        {QStringLiteral("\\\\.\\DISPLAY1"), {7424, 0, 1024, 768}},
    });

    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral(TESSELLON_IMPORT_PATH));
    QQmlComponent component(m_engine.get());
    component.setData("import QtQml 2.0\n"
                      "import Tessellon 1.0\n"
                      "QtObject {\n"
                      "    function describe(i) {\n"
                      "        var s = ScreenInfo.screens[i];\n"
                      "        return [s.index, s.name, s.model, s.manufacturer];\n"
                      "    }\n"
                      "    property int count: ScreenInfo.screens.length\n"
                      "}",
                      QUrl());
    m_root.reset(component.create());
    QVERIFY2(m_root, qPrintable(component.errorString()));
    QCOMPARE(m_root->property("count").toInt(), 5);
}

void tst_EndToEnd::cleanupTestCase()
{
    // The reverse of the set-up: the object goes before its engine, and the engine before the
    // screens it reports on.
    m_root.reset();
    m_engine.reset();
    testscreens::removeAll();
}

void tst_EndToEnd::monitorsInQml_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("manufacturer");

    QTest::newRow("known manufacturer") << 0 << "DP-1"
                                        << "Demo 27 QHD"
                                        << "Eizo";
    QTest::newRow("another known manufacturer") << 1 << "HDMI-A-1"
                                                << "Demo 24 FHD"
                                                << "Philips";
    // The model fills all 13 bytes of an EDID text descriptor, so no line feed ends it.
    QTest::newRow("manufacturer code not in the table, 13-character model") << 2 << "DVI-D-1"
                                                                            << "Demo 24 WUXGA"
                                                                            << "TSL";
    QTest::newRow("disconnected output") << 3 << "HDMI-A-2"
                                         << ""
                                         << "";
    QTest::newRow("no such output") << 4 << "\\\\.\\DISPLAY1"
                                    << ""
                                    << "";
}

void tst_EndToEnd::monitorsInQml()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, model);
    QFETCH(QString, manufacturer);

    QVariant result;
    // A QML function with untyped parameters takes and returns QVariant; an int argument would not
    // match its signature.
    QVERIFY(QMetaObject::invokeMethod(m_root.get(), "describe", Q_RETURN_ARG(QVariant, result),
                                      Q_ARG(QVariant, index)));
    const QVariantList facts = result.toList();
    // Checked first, as at() must not go past the end.
    QCOMPARE(facts.size(), 4);
    QCOMPARE(facts.at(0).toInt(), index);
    QCOMPARE(facts.at(1).toString(), name);
    QCOMPARE(facts.at(2).toString(), model);
    QCOMPARE(facts.at(3).toString(), manufacturer);
}

QTEST_MAIN(tst_EndToEnd)
#include "tst_endtoend.moc"
