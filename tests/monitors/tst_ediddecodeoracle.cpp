// SPDX-License-Identifier: MIT
#include "edid.h"
#include "edidblock.h"
#include "edidcorpus.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>

using tessellon::decodeEdid;
using tessellon::MonitorRecord;

// decodeEdid beside an independent decoder, Debian's edid-decode, on the real monitors of the
// corpus: the identification, the basic display parameters and the display descriptors must
// agree wherever edid-decode states them the way decodeEdid reads them.
class TestEdidDecodeOracle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void monitor_data();
    void monitor();

private:
    QString m_edidDecode;
};

namespace {

QString capture(const QString &text, const QString &pattern, int group = 1)
{
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    return match.hasMatch() ? match.captured(group) : QString();
}

bool printable(const char *text)
{
    for (; *text; ++text) {
        if (static_cast<unsigned char>(*text) < 0x20 || static_cast<unsigned char>(*text) > 0x7E)
            return false;
    }
    return true;
}

QStringList descriptorTexts(const QString &output, const QString &label)
{
    QStringList texts;
    const QRegularExpression line(QStringLiteral("^\\s*%1: '(.*)'$").arg(label),
                                  QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(output); it.hasNext();)
        texts.append(it.next().captured(1));
    return texts;
}

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The monitor's name from its name descriptors' texts as edid-decode prints them (up to the
// line feed, spaces kept): joined straight on after a text of all 13 bytes, otherwise with one
// space; blank texts and repeats of the name so far left out.
QString joinedName(const QStringList &texts)
{
    QString name;
    bool continues = false;
    for (const QString &text : texts) {
        if (blank(text) || text == name)
            continue;
        if (name.isEmpty() || continues) {
            name += text;
        } else {
            while (name.endsWith(QLatin1Char(' ')))
                name.chop(1);
            int start = 0;
            while (text.at(start) == QLatin1Char(' '))
                ++start;
            name += QLatin1Char(' ') + text.mid(start);
        }
        continues = text.size() == 13;
    }
    return name;
}

// The serial number: the last text that isn't blank.
QString lastText(const QStringList &texts)
{
    QString last;
    for (const QString &text : texts) {
        if (!blank(text))
            last = text;
    }
    return last;
}

} // namespace

void TestEdidDecodeOracle::initTestCase()
{
    if (!edidCorpusPresent())
        QSKIP(qPrintable(QStringLiteral("no EDID corpus at %1").arg(edidCorpusDir())));
    m_edidDecode = QStandardPaths::findExecutable(QStringLiteral("edid-decode"));
    if (m_edidDecode.isEmpty())
        QSKIP("edid-decode is not installed");
}

void TestEdidDecodeOracle::monitor_data()
{
    QTest::addColumn<QString>("file");
    for (const EdidCorpusRow &row : readEdidCorpusIndex()) {
        if (row.fields.value("decodes") == "yes")
            QTest::newRow(qPrintable(row.file)) << row.file;
    }
}

void TestEdidDecodeOracle::monitor()
{
    QFETCH(QString, file);

    const QString path = edidCorpusDir() + QLatin1Char('/') + file;
    QFile bin(path);
    QVERIFY(bin.open(QIODevice::ReadOnly));
    const QByteArray bytes = bin.readAll();
    MonitorRecord record{};
    QVERIFY(decodeEdid(edidData(bytes), std::size_t(bytes.size()), record));

    QProcess process;
    process.start(m_edidDecode, {path});
    QVERIFY(process.waitForFinished());
    const QString output = QString::fromLatin1(process.readAllStandardOutput());
    // Only the base block: extension blocks repeat some labels.
    const QString base = output.left(output.indexOf(QStringLiteral("\nBlock 1,")));

    QCOMPARE(QString::fromLatin1(record.manufacturerCode),
             capture(base, QStringLiteral("Manufacturer: (\\S+)")));
    QCOMPARE(
        QString::fromLatin1(record.productCode),
        QStringLiteral("%1")
            .arg(capture(base, QStringLiteral("Model: (\\d+)")).toUInt(), 4, 16, QLatin1Char('0'))
            .toUpper());
    const QString serial = capture(base, QStringLiteral("Serial Number: (\\d+)"));
    if (!serial.isEmpty())
        QCOMPARE(record.serialNumber, serial.toUInt());

    const QString version = capture(base, QStringLiteral("Revision: (\\d+\\.\\d+)"));
    QCOMPARE(QStringLiteral("%1.%2").arg(record.edidVersion).arg(record.edidRevision), version);

    // "Made in: week W of Y", "Made in: Y" (week 0) or "Model year: Y" (week 255).
    const QString week = capture(base, QStringLiteral("Made in: week (\\d+) of"));
    const QString year =
        capture(base, QStringLiteral("(Made in: (week \\d+ of )?|Model year: )(\\d+)"), 3);
    QCOMPARE(QString::number(record.manufactureYear), year);
    if (!week.isEmpty())
        QCOMPARE(QString::number(record.manufactureWeek), week);
    else if (base.contains(QStringLiteral("Model year:")))
        QCOMPARE(int(record.manufactureWeek), 255);

    const QString size = capture(base, QStringLiteral("Maximum image size: (\\d+ cm x \\d+ cm)"));
    if (!size.isEmpty())
        QCOMPARE(QStringLiteral("%1 cm x %2 cm").arg(record.widthMm / 10).arg(record.heightMm / 10),
                 size);
    const QString gamma = capture(base, QStringLiteral("Gamma: (\\d+\\.\\d+)"));
    if (!gamma.isEmpty())
        QCOMPARE(qRound(record.gamma * 100), qRound(gamma.toDouble() * 100));

    const QRegularExpressionMatch ranges =
        QRegularExpression(QStringLiteral("Monitor ranges[^:]*: (\\d+)-(\\d+) Hz V, (\\d+)-(\\d+) "
                                          "kHz H(, max dotclock (\\d+) MHz)?"))
            .match(base);
    if (ranges.hasMatch()) {
        QCOMPARE(int(record.minVerticalRate), ranges.captured(1).toInt());
        QCOMPARE(int(record.maxVerticalRate), ranges.captured(2).toInt());
        QCOMPARE(int(record.minHorizontalRate), ranges.captured(3).toInt());
        QCOMPARE(int(record.maxHorizontalRate), ranges.captured(4).toInt());
        // A clock byte of 255 means "not given" here, where edid-decode shows 2550 MHz.
        const QString clock = ranges.captured(6);
        if (!clock.isEmpty() && clock != QLatin1String("2550"))
            QCOMPARE(record.maxPixelClock, clock.toUInt());
    }

    if (printable(record.modelName))
        QCOMPARE(QString::fromLatin1(record.modelName),
                 joinedName(descriptorTexts(base, QStringLiteral("Display Product Name"))));
    if (printable(record.serialText))
        QCOMPARE(QString::fromLatin1(record.serialText),
                 lastText(descriptorTexts(base, QStringLiteral("Display Product Serial Number"))));
}

QTEST_GUILESS_MAIN(TestEdidDecodeOracle)
#include "tst_ediddecodeoracle.moc"
