// SPDX-License-Identifier: MIT
#include "edid.h"
#include "edidblock.h"
#include "edidcorpus.h"

#include <QtTest>

#include <sstream>

using tessellon::decodeEdid;
using tessellon::MonitorRecord;

// Real monitors' EDID blocks: each decodes (or is refused) exactly as the corpus index says.
class TestEdidCorpus : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name: initTestCase runs first, and monitor_data supplies the
    // rows for monitor.
    void initTestCase();
    void monitor_data();
    void monitor();
};

void TestEdidCorpus::initTestCase()
{
    // A skip raised here skips the whole test case, so a checkout without the corpus doesn't fail.
    if (!edidCorpusPresent())
        QSKIP(qPrintable(QStringLiteral("no EDID corpus at %1").arg(edidCorpusDir())));
}

void TestEdidCorpus::monitor_data()
{
    QTest::addColumn<EdidCorpusRow>("row");
    for (const EdidCorpusRow &row : readEdidCorpusIndex())
        QTest::newRow(qPrintable(row.file)) << row;
}

namespace {

QByteArray text(const char *field, std::size_t width)
{
    // qstrnlen stops at the field's width, so text that fills the array with no terminating zero
    // is still read within bounds.
    return QByteArray(field, int(qstrnlen(field, uint(width))));
}

QByteArray number(double value)
{
    // 17 significant digits tell any two doubles apart, and whole numbers stay plain: 285 gives
    // "285".
    return QByteArray::number(value, 'g', 17);
}

// A float as a default-formatted C++ stream writes it.
QByteArray streamed(float value)
{
    // The stream keeps six significant digits, so a float 2.2 gives "2.2", where number() would
    // give "2.2000000476837158".
    std::ostringstream out;
    out << value;
    return QByteArray::fromStdString(out.str());
}

} // namespace

void TestEdidCorpus::monitor()
{
    QFETCH(EdidCorpusRow, row);

    QFile bin(edidCorpusDir() + QLatin1Char('/') + row.file);
    QVERIFY2(bin.open(QIODevice::ReadOnly), qPrintable(bin.errorString()));
    const QByteArray bytes = bin.readAll();
    // Checked before decoding, so a truncated or replaced file shows up as such and not as a
    // decoding difference.
    QCOMPARE(QByteArray::number(bytes.size()), row.fields.value("bytes"));

    MonitorRecord record{};
    const bool decodes = decodeEdid(edidData(bytes), std::size_t(bytes.size()), record);
    QCOMPARE(decodes ? QByteArray("yes") : QByteArray("no"), row.fields.value("decodes"));
    // A refused block has no fields to compare; the verdict above is its whole test.
    if (!decodes)
        return;

// One name picks both the record's member and the index column, so the two must be spelled alike.
// sizeof needs the member to be a char array, not a pointer.
#define TESSELLON_TEXT(field)                                                                      \
    QCOMPARE(text(record.field, sizeof record.field), row.fields.value(#field))
#define TESSELLON_NUMBER(field) QCOMPARE(number(record.field), row.fields.value(#field))
    TESSELLON_TEXT(manufacturerCode);
    TESSELLON_TEXT(productCode);
    TESSELLON_NUMBER(serialNumber);
    TESSELLON_NUMBER(manufactureYear);
    TESSELLON_NUMBER(manufactureWeek);
    TESSELLON_NUMBER(edidVersion);
    TESSELLON_NUMBER(edidRevision);
    TESSELLON_TEXT(manufacturerName);
    TESSELLON_TEXT(modelName);
    TESSELLON_TEXT(serialText);
    TESSELLON_NUMBER(inputDefinition);
    QCOMPARE(streamed(record.gamma), row.fields.value("gamma"));
    TESSELLON_NUMBER(whiteLevel);
    TESSELLON_NUMBER(syncLevel);
    TESSELLON_NUMBER(widthMm);
    TESSELLON_NUMBER(heightMm);
    TESSELLON_NUMBER(minHorizontalRate);
    TESSELLON_NUMBER(maxHorizontalRate);
    TESSELLON_NUMBER(minVerticalRate);
    TESSELLON_NUMBER(maxVerticalRate);
    TESSELLON_NUMBER(maxPixelClock);
#undef TESSELLON_TEXT
#undef TESSELLON_NUMBER
    QVERIFY(record.valid);
}

QTEST_APPLESS_MAIN(TestEdidCorpus)
#include "tst_edidcorpus.moc"
