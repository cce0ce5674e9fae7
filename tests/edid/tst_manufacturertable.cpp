// SPDX-License-Identifier: MIT
#include "manufacturertable.h"

#include <QtTest>

using tessellon::findManufacturerName;

// Looks up 16-bit maker codes with findManufacturerName and compares the text found with the
// expected name, row by row. An expected empty name means that the code belongs to no known maker.
// The check also reads the zeros behind the name, so it covers the whole 14-byte field that
// callers copy.
class TestManufacturerTable : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
};

void TestManufacturerTable::names_data()
{
    QTest::addColumn<quint16>("code");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("SAM, first row") << quint16(0x4C2D) << QByteArray("Samsung");
    QTest::newRow("VSC, last row") << quint16(0x5A63) << QByteArray("Viewsonic");
    QTest::newRow("FPA") << quint16(0x1A01) << QByteArray("Fujitsu");
    QTest::newRow("FUJ") << quint16(0x1AAA) << QByteArray("Fujitsu");
    QTest::newRow("HIT") << quint16(0x2134) << QByteArray("Hitachi");
    QTest::newRow("HTC") << quint16(0x2283) << QByteArray("Hitachi");
    // Thirteen characters and one closing zero fill the 14 bytes exactly.
    QTest::newRow("GSM, 13 characters") << quint16(0x1E6D) << QByteArray("LG Electroins");
    QTest::newRow("SNY before SLN") << quint16(0x4DD9) << QByteArray("Sony");
    QTest::newRow("SLN") << quint16(0x4D8E) << QByteArray("SoftLab-NSK");
    QTest::newRow("IMR") << quint16(0x25B2) << QByteArray("I.M.R.I");
    QTest::newRow("zero, the default row") << quint16(0) << QByteArray();
    // 0xCC2D is 0x4C2D with 0x8000 added, so the look-up must not drop the top bit.
    QTest::newRow("SAM with bit 15") << quint16(0xCC2D) << QByteArray();
    // Three letters of five bits: 1 << 10 | 2 << 5 | 3 is 0x0443.
    QTest::newRow("ABC, unknown") << quint16(0x0443) << QByteArray();
    QTest::newRow("all bits") << quint16(0xFFFF) << QByteArray();
    // Codes that the look-up places where a known maker is, but that are not that maker's.
    QTest::newRow("AEV, beside SAM") << quint16(0x04B6) << QByteArray();
    QTest::newRow("VSC with bit 15") << quint16(0xDA63) << QByteArray();
    QTest::newRow("0x0003") << quint16(0x0003) << QByteArray();
}

void TestManufacturerTable::names()
{
    QFETCH(quint16, code);
    QFETCH(QByteArray, name);
    const char *found = findManufacturerName(code);
    // An unknown code gives an empty string, not null.
    QVERIFY(found != nullptr);
    QCOMPARE(QByteArray(found), name);
    // Callers copy the 14-byte field whole: zero past the name.
    QCOMPARE(QByteArray(found, 14), name + QByteArray(14 - name.size(), '\0'));
}

QTEST_APPLESS_MAIN(TestManufacturerTable)
#include "tst_manufacturertable.moc"
