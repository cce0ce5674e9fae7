// SPDX-License-Identifier: MIT
#include "edid.h"
#include "edidblock.h"
#include "edidcorpus.h"
#include "physicalfacts.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>
#include <optional>

using tessellon::decodeEdid;
using tessellon::decodePhysicalFacts;
using tessellon::MonitorRecord;
using tessellon::PhysicalFacts;

// decodeEdid and decodePhysicalFacts beside an independent decoder, Debian's edid-decode, on
// the real monitors of the corpus: the identification, the basic display parameters, the
// display descriptors and the physical facts of every block must agree wherever edid-decode
// states them the way the decoders read them.
class TestEdidDecodeOracle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void monitor_data();
    void monitor();
    void physicalFacts_data();
    void physicalFacts();

private:
    // edid-decode's output for `path`.
    QString edidDecode(const QString &path) const;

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

    const QString output = edidDecode(path);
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

QString TestEdidDecodeOracle::edidDecode(const QString &path) const
{
    QProcess process;
    process.start(m_edidDecode, {path});
    if (!process.waitForFinished())
        return QString();
    return QString::fromLatin1(process.readAllStandardOutput());
}

namespace {

// One block of edid-decode's output: its heading ("CTA-861 Extension Block") and its lines.
struct DecodedBlock
{
    QString kind;
    QString text;
    bool checksumRight = false;
};

QList<DecodedBlock> decodedBlocks(const QString &output)
{
    QList<DecodedBlock> blocks;
    const QRegularExpression heading(QStringLiteral("^Block \\d+, (.*):$"),
                                     QRegularExpression::MultilineOption);
    QList<QRegularExpressionMatch> headings;
    for (auto it = heading.globalMatch(output); it.hasNext();)
        headings.append(it.next());
    for (int i = 0; i < headings.size(); ++i) {
        const int end = i + 1 < headings.size() ? headings[i + 1].capturedStart() : output.size();
        DecodedBlock block;
        block.kind = headings[i].captured(1);
        block.text = output.mid(headings[i].capturedEnd(), end - headings[i].capturedEnd());
        // "Checksum: 0xff (should be 0x52)" where it is wrong.
        block.checksumRight = block.text.contains(QStringLiteral("\nChecksum: ")) &&
                              !block.text.contains(QStringLiteral("(should be"));
        blocks.append(block);
    }
    return blocks;
}

// A detailed timing line: "DTD 1:  1920x1080i  60.000000 Hz ... (708 mm x 398 mm)".
struct DecodedTiming
{
    int width = 0;
    int height = 0;
    double rate = 0;
    bool interlaced = false;
    int widthMm = 0;
    int heightMm = 0;
};

std::optional<DecodedTiming> firstTiming(const QString &text)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("DTD +\\d+: +(\\d+)x(\\d+)(i?) +([\\d.]+) Hz[^\\n]*?"
                                          "(\\(([^\\n]*, )?(\\d+) mm x (\\d+) mm\\))?$"),
                           QRegularExpression::MultilineOption)
            .match(text);
    if (!match.hasMatch())
        return std::nullopt;
    DecodedTiming timing;
    timing.width = match.captured(1).toInt();
    timing.height = match.captured(2).toInt();
    timing.interlaced = !match.captured(3).isEmpty();
    timing.rate = match.captured(4).toDouble();
    timing.widthMm = match.captured(7).toInt();
    timing.heightMm = match.captured(8).toInt();
    return timing;
}

// The image size rule over edid-decode's numbers: the timing's mm when the base block's cm
// size is there, the mm agree with it within 15 mm on each side and are not the cm numbers
// themselves; else the cm x 10; 0 x 0 without a cm size.
QSize imageSize(const QString &base, const std::optional<DecodedTiming> &timing)
{
    const QRegularExpressionMatch cm =
        QRegularExpression(QStringLiteral("Maximum image size: (\\d+) cm x (\\d+) cm")).match(base);
    if (!cm.hasMatch())
        return QSize(0, 0);
    const int widthCm = cm.captured(1).toInt();
    const int heightCm = cm.captured(2).toInt();
    if (timing && timing->widthMm > 0 && timing->heightMm > 0 &&
        qAbs(timing->widthMm - widthCm * 10) <= 15 &&
        qAbs(timing->heightMm - heightCm * 10) <= 15 &&
        !(timing->widthMm == widthCm && timing->heightMm == heightCm))
        return QSize(timing->widthMm, timing->heightMm);
    return QSize(widthCm * 10, heightCm * 10);
}

// "Desired content max luminance: 87 (329.151 cd/m^2)": the cd/m², or 0 without the line.
double luminance(const QString &hdr, const QString &label)
{
    const QString value = capture(
        hdr, QStringLiteral("Desired content %1: \\d+ \\(([\\d.]+) cd/m\\^2\\)").arg(label));
    return value.isEmpty() ? 0 : value.toDouble();
}

// The HDR Static Metadata Data Block's lines, up to the next data block.
QString hdrStaticMetadataText(const QString &text)
{
    const int start = text.indexOf(QStringLiteral("HDR Static Metadata Data Block:\n"));
    if (start < 0)
        return QString();
    const QRegularExpression nextBlock(QStringLiteral("\\n  \\S"));
    const QRegularExpressionMatch next = nextBlock.match(text, start);
    return text.mid(start, next.hasMatch() ? next.capturedStart() - start : -1);
}

QStringList transferFunctionNames(const PhysicalFacts &facts)
{
    QStringList names;
    for (const auto &[function, name] : tessellon::HdrTransferFunctionNames) {
        if (facts.hdr.transferFunctions & function)
            names.append(QString::fromLatin1(name));
    }
    return names;
}

QStringList decodedTransferFunctions(const QString &hdr)
{
    const std::pair<const char *, const char *> lines[] = {
        {"Traditional gamma - SDR luminance range", "sdr"},
        {"Traditional gamma - HDR luminance range", "hdr"},
        {"SMPTE ST2084", "pq"},
        {"Hybrid Log-Gamma", "hlg"},
    };
    QStringList names;
    for (const auto &[line, name] : lines) {
        if (hdr.contains(QLatin1String(line)))
            names.append(QString::fromLatin1(name));
    }
    return names;
}

// edid-decode prints a value rounded to `decimals` places.
bool near(double value, double printed, int decimals)
{
    return std::fabs(value - printed) <= 0.5 * std::pow(10.0, -decimals) + 1e-9;
}

// It cuts a chromaticity coordinate after four places.
bool cutTo4Places(double value, double printed)
{
    return value >= printed - 1e-9 && value < printed + 1e-4;
}

} // namespace

void TestEdidDecodeOracle::physicalFacts_data()
{
    monitor_data();
}

void TestEdidDecodeOracle::physicalFacts()
{
    QFETCH(QString, file);

    const QString path = edidCorpusDir() + QLatin1Char('/') + file;
    QFile bin(path);
    QVERIFY(bin.open(QIODevice::ReadOnly));
    const QByteArray bytes = bin.readAll();
    PhysicalFacts facts;
    QVERIFY(decodePhysicalFacts(edidData(bytes), std::size_t(bytes.size()), facts));

    const QList<DecodedBlock> blocks = decodedBlocks(edidDecode(path));
    QVERIFY(!blocks.isEmpty());
    const QString base = blocks.front().text;
    // edid-decode reads every block in the file; only those that byte 126 counts are read
    // here, and of them the CTA-861 extensions with a right checksum.
    const int count = capture(base, QStringLiteral("Extension blocks: (\\d+)")).toInt();
    QList<DecodedBlock> cta;
    for (int i = 1; i <= count && i < blocks.size(); ++i) {
        if (blocks[i].kind == QLatin1String("CTA-861 Extension Block") && blocks[i].checksumRight)
            cta.append(blocks[i]);
    }

    // edid-decode's DTD 1, where it is the base block's or the first CTA-861 extension's.
    std::optional<DecodedTiming> timing = firstTiming(base);
    if (!timing && !cta.isEmpty())
        timing = firstTiming(cta.front().text);
    QCOMPARE(facts.nativeResolution.width, timing ? timing->width : 0);
    QCOMPARE(facts.nativeResolution.height, timing ? timing->height : 0);
    QCOMPARE(facts.nativeInterlaced, timing && timing->interlaced);
    QVERIFY2(near(facts.nativeRefreshRate, timing ? timing->rate : 0, 6),
             qPrintable(QString::number(facts.nativeRefreshRate, 'f', 9)));

    const QSize size = imageSize(base, timing);
    QCOMPARE(QSize(facts.monitorSize.width, facts.monitorSize.height), size);

    const QString gamma = capture(base, QStringLiteral("Gamma: (\\d+\\.\\d+)"));
    QVERIFY(!gamma.isEmpty() || base.contains(QStringLiteral("Gamma is defined in an extension")));
    QVERIFY(near(facts.gamma, gamma.toDouble(), 2));

    const std::pair<const char *, tessellon::ChromaticityPoint> points[] = {
        {"Red  ", facts.chromaticity.red},
        {"Green", facts.chromaticity.green},
        {"Blue ", facts.chromaticity.blue},
        {"White", facts.chromaticity.white},
    };
    for (const auto &[label, point] : points) {
        const QRegularExpressionMatch xy =
            QRegularExpression(QStringLiteral("%1: ([\\d.]+), ([\\d.]+)").arg(label)).match(base);
        QVERIFY2(xy.hasMatch(), label);
        QVERIFY2(cutTo4Places(point.x, xy.captured(1).toDouble()), label);
        QVERIFY2(cutTo4Places(point.y, xy.captured(2).toDouble()), label);
    }

    QCOMPARE(facts.bitsPerColor,
             capture(base, QStringLiteral("Bits per primary color channel: (\\d+)")).toInt());
    const QString interface =
        base.contains(QStringLiteral("Analog display"))
            ? QStringLiteral("analog")
            : capture(base, QStringLiteral("\\n +(DVI|HDMI-a|HDMI-b|MDDI|DisplayPort) interface"));
    QCOMPARE(QString::fromLatin1(tessellon::videoInterfaceName(facts.videoInterface)), interface);

    QString hdr;
    for (const DecodedBlock &block : cta) {
        hdr = hdrStaticMetadataText(block.text);
        if (!hdr.isEmpty())
            break;
    }
    QCOMPARE(transferFunctionNames(facts), decodedTransferFunctions(hdr));
    QVERIFY(near(facts.hdr.maxLuminance, luminance(hdr, QStringLiteral("max luminance")), 3));
    QVERIFY(near(facts.hdr.maxFrameAverageLuminance,
                 luminance(hdr, QStringLiteral("max frame-average luminance")), 3));
    QVERIFY(near(facts.hdr.minLuminance, luminance(hdr, QStringLiteral("min luminance")), 3));
}

QTEST_GUILESS_MAIN(TestEdidDecodeOracle)
#include "tst_ediddecodeoracle.moc"
