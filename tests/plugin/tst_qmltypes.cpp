// SPDX-License-Identifier: MIT
// The module's plugins.qmltypes, as qmlplugindump wrote it for QML tooling: every type of every
// version, each under the class that serves it.

#include <QFile>
#include <QtTest>

// initTestCase() reads the file once into a table from export to class; exports() then runs for
// each row of exports_data() and looks its export up there.
class tst_QmlTypes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exports_data();
    void exports();

private:
    QHash<QString, QString> m_classOfExport; // "Tessellon/Screen 1.1" -> "LiveScreen"
};

void tst_QmlTypes::initTestCase()
{
    QFile file(QStringLiteral(TESSELLON_QML_DIR "/plugins.qmltypes"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    // Each component names its class on a line `name: "..."` before its line
    // `exports: ["Tessellon/Screen 1.0", ...]`.
    QString className;
    // className carries over from line to line, so an exports line takes the latest name line
    // above it.
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1String("name: ")))
            className = line.section('"', 1, 1);
        if (!line.startsWith(QLatin1String("exports: ")))
            continue;
        // Splitting at the quotes leaves the quoted texts at odd indices: `exports: ["A 1.0", "A
        // 1.1"]` gives A 1.0 at 1 and A 1.1 at 3, with punctuation between.
        const QStringList parts = line.split('"');
        for (int i = 1; i < parts.size(); i += 2)
            m_classOfExport.insert(parts.at(i), className);
    }
}

void tst_QmlTypes::exports_data()
{
    QTest::addColumn<QString>("exported");
    QTest::addColumn<QString>("className");

    QTest::newRow("ScreenInfo 1.0") << "Tessellon/ScreenInfo 1.0"
                                    << "ScreenInfo";
    QTest::newRow("Screen 1.0") << "Tessellon/Screen 1.0"
                                << "Screen";
    QTest::newRow("ScreenInfo 1.1") << "Tessellon/ScreenInfo 1.1"
                                    << "LiveScreenInfo";
    QTest::newRow("Screen 1.1") << "Tessellon/Screen 1.1"
                                << "LiveScreen";
    QTest::newRow("ScreenInfo 1.2") << "Tessellon/ScreenInfo 1.2"
                                    << "DeviceScreenInfo";
    QTest::newRow("Screen 1.2") << "Tessellon/Screen 1.2"
                                << "DeviceScreen";
    QTest::newRow("ScreenInfo 1.3") << "Tessellon/ScreenInfo 1.3"
                                    << "PhysicalScreenInfo";
    QTest::newRow("Screen 1.3") << "Tessellon/Screen 1.3"
                                << "PhysicalScreen";
    QTest::newRow("WindowScreen 1.4") << "Tessellon/WindowScreen 1.4"
                                      << "WindowScreen";
}

void tst_QmlTypes::exports()
{
    QFETCH(QString, exported);
    QFETCH(QString, className);
    // An export absent from the file looks up as an empty string and so fails here.
    QCOMPARE(m_classOfExport.value(exported), className);
    // The number of rows in exports_data(). The rows catch missing exports, this catches extra
    // ones; a new export needs both a row and a higher count.
    QCOMPARE(m_classOfExport.size(), 9);
}

QTEST_GUILESS_MAIN(tst_QmlTypes)
#include "tst_qmltypes.moc"
