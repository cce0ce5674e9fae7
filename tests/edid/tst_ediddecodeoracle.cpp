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
    void madeMonitors_data();
    void madeMonitors();

private:
    // edid-decode's output for `path`.
    QString edidDecode(const QString &path) const;
    // decodePhysicalFacts on the EDID in `path` beside edid-decode.
    void comparePhysicalFacts(const QString &path) const;

    // The program's full path, set once by initTestCase and read by edidDecode for each run.
    QString m_edidDecode;
};

namespace {

QString capture(const QString &text, const QString &pattern, int group = 1)
{
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    return match.hasMatch() ? match.captured(group) : QString();
}

// True for an empty text too. monitor() compares names and serial texts only when this holds. The
// casts make bytes from 0x80 up count as large values whether char is signed or not.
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
    // The greedy group runs to the last quote on the line, so quotes and trailing spaces inside
    // the text are kept; joinedName needs those spaces. The label goes into the pattern as it is,
    // without escaping.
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
    // For example "ABCDEFGHIJKLM" and "NOP" give "ABCDEFGHIJKLMNOP", since the first has 13
    // characters, while "Wide " and " 27" give "Wide 27": the spaces on both sides of the join
    // shrink to one.
    QString name;
    bool continues = false;
    for (const QString &text : texts) {
        // A skipped text leaves `continues` as it was, so a blank descriptor between two halves of
        // a name doesn't change how they are joined. The repeat test is against the whole name
        // joined so far, not the previous text.
        if (blank(text) || text == name)
            continue;
        if (name.isEmpty() || continues) {
            name += text;
        } else {
            while (name.endsWith(QLatin1Char(' ')))
                name.chop(1);
            int start = 0;
            // This stops inside the text because blank ones were skipped above.
            while (text.at(start) == QLatin1Char(' '))
                ++start;
            name += QLatin1Char(' ') + text.mid(start);
        }
        // 13 characters fill a descriptor, leaving no room for a line feed, so the name may run on
        // in the next one.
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
    // findExecutable searches PATH and returns an empty string when nothing is found. The skip
    // then covers every test of this class, the made monitors included.
    m_edidDecode = QStandardPaths::findExecutable(QStringLiteral("edid-decode"));
    if (m_edidDecode.isEmpty())
        QSKIP("edid-decode is not installed");
}

void TestEdidDecodeOracle::monitor_data()
{
    QTest::addColumn<QString>("file");
    // The corpus is checked here and not in initTestCase, so that only the tests fed from it are
    // skipped; madeMonitors still runs without a corpus.
    if (!edidCorpusPresent())
        QSKIP(qPrintable(QStringLiteral("no EDID corpus at %1").arg(edidCorpusDir())));
    for (const EdidCorpusRow &row : readEdidCorpusIndex()) {
        // Refused blocks leave no record to compare, and monitor() requires decodeEdid to succeed.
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

    // With a single block there is no "Block 1," heading: indexOf gives -1, and left(-1) keeps the
    // whole output.
    const QString output = edidDecode(path);
    // Only the base block: extension blocks repeat some labels.
    const QString base = output.left(output.indexOf(QStringLiteral("\nBlock 1,")));

    QCOMPARE(QString::fromLatin1(record.manufacturerCode),
             capture(base, QStringLiteral("Manufacturer: (\\S+)")));
    // edid-decode prints the model in decimal, the record holds four upper-case hex digits: 161
    // becomes "00a1" and then "00A1". The zero padding matters for codes below 0x1000.
    QCOMPARE(
        QString::fromLatin1(record.productCode),
        QStringLiteral("%1")
            .arg(capture(base, QStringLiteral("Model: (\\d+)")).toUInt(), 4, 16, QLatin1Char('0'))
            .toUpper());
    // Compared only where edid-decode prints a number, so a missing line is not taken for serial
    // number 0.
    const QString serial = capture(base, QStringLiteral("Serial Number: (\\d+)"));
    if (!serial.isEmpty())
        QCOMPARE(record.serialNumber, serial.toUInt());

    const QString version = capture(base, QStringLiteral("Revision: (\\d+\\.\\d+)"));
    QCOMPARE(QStringLiteral("%1.%2").arg(record.edidVersion).arg(record.edidRevision), version);

    // "Made in: week W of Y", "Made in: Y" (week 0) or "Model year: Y" (week 255).
    const QString week = capture(base, QStringLiteral("Made in: week (\\d+) of"));
    // Group 3 is the year in all three wordings: "Made in: week 12 of 2015" gives 2015, and so
    // does "Model year: 2015".
    const QString year =
        capture(base, QStringLiteral("(Made in: (week \\d+ of )?|Model year: )(\\d+)"), 3);
    QCOMPARE(QString::number(record.manufactureYear), year);
    // The week is compared when it is printed, and must be 255 for a model year. For "Made in: Y"
    // alone neither branch applies and the week goes unchecked.
    if (!week.isEmpty())
        QCOMPARE(QString::number(record.manufactureWeek), week);
    else if (base.contains(QStringLiteral("Model year:")))
        QCOMPARE(int(record.manufactureWeek), 255);

    // The record is in mm and the printed size in whole cm. The integer division drops what is
    // below a centimetre, so 527 mm compares as 52 cm.
    const QString size = capture(base, QStringLiteral("Maximum image size: (\\d+ cm x \\d+ cm)"));
    if (!size.isEmpty())
        QCOMPARE(QStringLiteral("%1 cm x %2 cm").arg(record.widthMm / 10).arg(record.heightMm / 10),
                 size);
    // Both sides are compared as whole hundredths, because the record's float is not exactly the
    // printed decimal: 2.2 and "2.20" both become 220.
    const QString gamma = capture(base, QStringLiteral("Gamma: (\\d+\\.\\d+)"));
    if (!gamma.isEmpty())
        QCOMPARE(qRound(record.gamma * 100), qRound(gamma.toDouble() * 100));

    // The dot clock part is optional. Without it group 6 is empty and the pixel clock is not
    // compared, while the four rates still are.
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

    // Texts with control or non-ASCII bytes are left out, as the comparison depends on both sides
    // showing the same characters.
    if (printable(record.modelName))
        QCOMPARE(QString::fromLatin1(record.modelName),
                 joinedName(descriptorTexts(base, QStringLiteral("Display Product Name"))));
    if (printable(record.serialText))
        QCOMPARE(QString::fromLatin1(record.serialText),
                 lastText(descriptorTexts(base, QStringLiteral("Display Product Serial Number"))));
}

QString TestEdidDecodeOracle::edidDecode(const QString &path) const
{
    // The path is passed as an argument of its own with no shell between, so spaces in it need no
    // quoting. A program that can't start or doesn't finish within QProcess's default 30 seconds
    // gives a null string, which comparePhysicalFacts turns into a failure when it finds no
    // blocks.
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
    // False when the block has no checksum line, and also when "(should be" stands anywhere in its
    // text, so a wrong checksum of a section inside the block counts as well. comparePhysicalFacts
    // drops such extensions.
    bool checksumRight = false;
};

QList<DecodedBlock> decodedBlocks(const QString &output)
{
    QList<DecodedBlock> blocks;
    const QRegularExpression heading(QStringLiteral("^Block \\d+, (.*):$"),
                                     QRegularExpression::MultilineOption);
    // The headings are collected first because a block ends where the next heading starts; the
    // last one runs to the end of the output. The list keeps the output's order, and
    // comparePhysicalFacts takes an index in it as the block's number.
    QList<QRegularExpressionMatch> headings;
    for (auto it = heading.globalMatch(output); it.hasNext();)
        headings.append(it.next());
    for (int i = 0; i < headings.size(); ++i) {
        const int end = i + 1 < headings.size() ? headings[i + 1].capturedStart() : output.size();
        DecodedBlock block;
        block.kind = headings[i].captured(1);
        // The text starts with the line break after the heading, so a search for "\n" and a label
        // can match the block's first line too.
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
    // Both sizes stay 0 when the line gives none, and imageSize then passes over the timing.
    int widthMm = 0;
    int heightMm = 0;
};

std::optional<DecodedTiming> firstTiming(const QString &text)
{
    // The size in parentheses is optional and must end the line; other words may come before it,
    // closed by a comma. Groups 7 and 8 hold the mm and turn into 0 when absent. The "i" after the
    // height is a group of its own, so "1920x1080i" gives height 1080 and interlaced.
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
// themselves; else the DisplayID size when it agrees so with the cm; else the cm x 10; the
// DisplayID size, or 0 x 0, without a cm size.
QSize imageSize(const QString &base, const std::optional<DecodedTiming> &timing,
                QSize displayIdSize)
{
    const QRegularExpressionMatch cm =
        QRegularExpression(QStringLiteral("Maximum image size: (\\d+) cm x (\\d+) cm")).match(base);
    // Without a cm size there is nothing to check the other sizes against, so the DisplayID size
    // is taken as it is and the timing's mm are not used.
    if (!cm.hasMatch())
        return displayIdSize;
    const int widthCm = cm.captured(1).toInt();
    const int heightCm = cm.captured(2).toInt();
    // For 52 x 29 cm, a timing of 521 x 293 mm is 1 and 3 mm off and agrees; 16 x 9 mm does not.
    // The tests for more than 0 matter with tiny sizes: 0 mm is only 10 mm away from 1 cm.
    const auto agrees = [widthCm, heightCm](int widthMm, int heightMm) {
        return widthMm > 0 && heightMm > 0 && qAbs(widthMm - widthCm * 10) <= 15 &&
               qAbs(heightMm - heightCm * 10) <= 15;
    };
    // A timing that repeats the cm numbers as mm can pass agrees() only at 1 x 1, where 1 mm is 9
    // mm away from 10 mm; at 2 the gap is already 18 mm.
    if (timing && agrees(timing->widthMm, timing->heightMm) &&
        !(timing->widthMm == widthCm && timing->heightMm == heightCm))
        return QSize(timing->widthMm, timing->heightMm);
    if (agrees(displayIdSize.width(), displayIdSize.height()))
        return displayIdSize;
    return QSize(widthCm * 10, heightCm * 10);
}

// The lines of each data block of a block's text that `heading` starts ("  Display Parameters
// Data Block (0x01):"), up to the next data block, in block order.
QStringList dataBlockTexts(const QString &text, const QString &heading)
{
    // The heading is used as a regular expression, so callers escape its parentheses and can match
    // several types at once, as with "[17]".
    QStringList texts;
    const QRegularExpression start(QStringLiteral("^  %1\\n").arg(heading),
                                   QRegularExpression::MultilineOption);
    // A data block's heading is indented by exactly two spaces. Its own lines are indented
    // further, so they don't end it.
    const QRegularExpression nextBlock(QStringLiteral("\\n  \\S"));
    for (auto it = start.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QRegularExpressionMatch next = nextBlock.match(text, match.capturedEnd() - 1);
        texts.append(text.mid(match.capturedEnd(),
                              next.hasMatch() ? next.capturedStart() - match.capturedEnd() : -1));
    }
    return texts;
}

// The DisplayID extensions' type I or type VII timing that edid-decode marks preferred, else
// their first one.
std::optional<DecodedTiming> preferredDisplayIdTiming(const QList<DecodedBlock> &displayId)
{
    // These lines read "DTD:" with no number, unlike those firstTiming looks for. The pattern
    // takes in the rest of the line, because the preferred mark is looked for at its end.
    const QRegularExpression line(QStringLiteral("DTD: +(\\d+)x(\\d+)(i?) +([\\d.]+) Hz[^\\n]*"),
                                  QRegularExpression::MultilineOption);
    std::optional<DecodedTiming> first;
    for (const DecodedBlock &block : displayId) {
        const QStringList sections =
            dataBlockTexts(block.text, QStringLiteral("Video Timing Modes Type [17] - Detailed "
                                                      "Timings Data Block:"));
        for (const QString &section : sections) {
            for (auto it = line.globalMatch(section); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                // The mm sizes are left at 0, so a timing from here never decides the image size.
                DecodedTiming timing;
                timing.width = match.captured(1).toInt();
                timing.height = match.captured(2).toInt();
                timing.interlaced = !match.captured(3).isEmpty();
                timing.rate = match.captured(4).toDouble();
                // Returning at once lets a preferred timing in a later section or block win over
                // an earlier unmarked one, which is only remembered in `first`.
                if (match.captured(0).endsWith(QLatin1String("preferred)")))
                    return timing;
                if (!first)
                    first = timing;
            }
        }
    }
    return first;
}

// The first Display Parameters data block's image size in whole mm, a half up; 0 x 0 without.
QSize displayIdImageSize(const QList<DecodedBlock> &displayId)
{
    for (const DecodedBlock &block : displayId) {
        const QStringList sections = dataBlockTexts(
            block.text, QStringLiteral("Display Parameters Data Block \\(0x(01|21)\\):"));
        for (const QString &section : sections) {
            const QRegularExpressionMatch size =
                QRegularExpression(QStringLiteral("Image size: ([\\d.]+) mm x ([\\d.]+) mm"))
                    .match(section);
            // A data block without a size line, or with a side that rounds to 0, is passed over
            // and the search goes on to the next one.
            if (!size.hasMatch())
                continue;
            // Rounding goes through whole tenths, so that a half is decided in integers: 521.5 mm
            // is 5215 tenths, and 5220 / 10 gives 522, while 521.4 gives 5219 / 10, which is 521.
            const int width = (qRound(size.captured(1).toDouble() * 10) + 5) / 10;
            const int height = (qRound(size.captured(2).toDouble() * 10) + 5) / 10;
            if (width > 0 && height > 0)
                return QSize(width, height);
        }
    }
    return QSize(0, 0);
}

// "Desired content max luminance: 87 (329.151 cd/m^2)": the cd/m², or 0 without the line or
// for code 0, which marks a value not indicated.
double luminance(const QString &hdr, const QString &label)
{
    // The label completes the pattern, so "max luminance" doesn't match the "max frame-average
    // luminance" line. The first group is the code, the second the value in cd/m².
    const QRegularExpressionMatch match =
        QRegularExpression(
            QStringLiteral("Desired content %1: (\\d+) \\(([\\d.]+) cd/m\\^2\\)").arg(label))
            .match(hdr);
    if (!match.hasMatch() || match.captured(1).toInt() == 0)
        return 0;
    return match.captured(2).toDouble();
}

// The HDR Static Metadata Data Block's lines, up to the next data block.
QString hdrStaticMetadataText(const QString &text)
{
    const int start = text.indexOf(QStringLiteral("HDR Static Metadata Data Block:\n"));
    if (start < 0)
        return QString();
    const QRegularExpression nextBlock(QStringLiteral("\\n  \\S"));
    // The search starts at the heading's first word, after its indent, so the heading is not taken
    // for the next block. The result includes the heading, so it is non-empty whenever the block
    // is there.
    const QRegularExpressionMatch next = nextBlock.match(text, start);
    return text.mid(start, next.hasMatch() ? next.capturedStart() - start : -1);
}

// The names come in the order of the HdrTransferFunctionNames table. They are compared as lists,
// so decodedTransferFunctions has to list its lines in that same order.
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
    // Allows half a unit of the last printed place: with two decimals 2.204 matches 2.20 and 2.206
    // does not. The 1e-9 absorbs floating-point error right at the limit.
    return std::fabs(value - printed) <= 0.5 * std::pow(10.0, -decimals) + 1e-9;
}

// It cuts a chromaticity coordinate after four places.
bool cutTo4Places(double value, double printed)
{
    // The allowed range lies above the printed number, not around it: 0.63867 is printed as
    // 0.6386, where rounding would give 0.6387. The small margin below is for floating-point
    // error.
    return value >= printed - 1e-9 && value < printed + 1e-4;
}

} // namespace

void TestEdidDecodeOracle::physicalFacts_data()
{
    // Uses monitor()'s rows, and with them its "file" column and its skip when there is no corpus.
    monitor_data();
}

void TestEdidDecodeOracle::physicalFacts()
{
    QFETCH(QString, file);
    comparePhysicalFacts(edidCorpusDir() + QLatin1Char('/') + file);
}

void TestEdidDecodeOracle::madeMonitors_data()
{
    QTest::addColumn<QByteArray>("edid");

    // `extensions` goes into byte 126 and has to equal the number of blocks a row appends, since
    // blocks beyond that count are not compared.
    const auto base = [](std::uint8_t widthCm, std::uint8_t heightCm, std::uint8_t extensions) {
        return EdidBlock()
            .set({{8, 0x10}, {9, 0xAC}, {18, 1}, {19, 4}, {20, 0xB5}, {21, widthCm}})
            .set({{22, heightCm}, {23, 120}, {126, extensions}});
    };
    // The clock is in units of 10 kHz: 148.5 MHz over 2200 x 1125 pixels, blanking included, is 60
    // Hz.
    const QByteArray fullHd = detailedTiming(14850, 1920, 280, 1080, 45, 521, 293);
    const QByteArray typeI = displayIdTiming(14850, 1920, 280, 1080, 45);
    const QByteArray hdr = QByteArray::fromHex("e6060f01604033");
    // The 1600 x 900 timing comes first but only the second is marked preferred, so 1920 x 1080 is
    // expected. The size, 521.5 x 293.5 mm, rounds to 522 x 294 and is close enough to 52 x 29 cm
    // to be used.
    QTest::newRow("DisplayID 1.2, the preferred timing second")
        << base(52, 29, 1).bytes() +
               DisplayIdBlock()
                   .dataBlock(0x03, displayIdTiming(13000, 1600, 160, 900, 30) +
                                        displayIdTiming(14850, 1920, 280, 1080, 45, true))
                   .dataBlock(0x01, displayIdParameters(5215, 2935))
                   .bytes();
    // With a base size of 0 x 0 cm the DisplayID size has to stand on its own.
    QTest::newRow("DisplayID 2.0, its size in mm, HDR")
        << base(0, 0, 1).bytes() +
               DisplayIdBlock(0x20)
                   .dataBlock(0x22, displayIdTiming(148500, 1920, 280, 1080, 45))
                   .dataBlock(0x21, displayIdParameters(600, 340, 29), 0x80)
                   .dataBlock(0x81, QByteArray::fromHex("421004") + hdr)
                   .bytes();
    // Both extensions carry HDR data with different values; the block that comes first in the file
    // decides.
    QTest::newRow("DisplayID's HDR before CTA-861's")
        << base(52, 29, 2).descriptorBytes(0, fullHd).bytes() +
               DisplayIdBlock(0x13).dataBlock(0x81, hdr).bytes() +
               CtaBlock().dataBlock(7, QByteArray::fromHex("0604014020")).bytes();
    // Once the extension is dropped for its checksum, no timing is left and the size falls back to
    // 520 x 290 mm.
    QTest::newRow("DisplayID section with a wrong checksum")
        << base(52, 29, 1).bytes() +
               DisplayIdBlock().dataBlock(0x03, typeI).brokenSectionChecksum().bytes();
    // 16 x 9 mm is far from 52 x 29 cm, so DisplayID's 518 x 291 mm, off by 2 and 1, is expected
    // instead.
    QTest::newRow("DisplayID size where the timing's disagrees")
        << base(52, 29, 1)
                   .descriptorBytes(0, detailedTiming(14850, 1920, 280, 1080, 45, 16, 9))
                   .bytes() +
               DisplayIdBlock().dataBlock(0x01, displayIdParameters(5180, 2910)).bytes();
    QTest::newRow("interlaced with a vertical border")
        << base(52, 29, 0)
               .descriptorBytes(0, QByteArray::fromHex("011d8018711c1620582c250010092100029e"))
               .bytes();
    // 999 units of 10 kHz are 9.99 MHz, just below the limit in the row's name.
    QTest::newRow("under 10 MHz, then a timing")
        << base(52, 29, 0)
               .descriptorBytes(0, detailedTiming(999, 1, 0, 1, 0, 0, 0))
               .descriptorBytes(1, fullHd)
               .bytes();
    // Without a maximum, the expected minimum is 0 as well, whatever edid-decode prints for it.
    QTest::newRow("HDR maximum not indicated")
        << base(52, 29, 1).descriptorBytes(0, fullHd).bytes() +
               CtaBlock().dataBlock(7, QByteArray::fromHex("060501004033")).bytes();
}

void TestEdidDecodeOracle::madeMonitors()
{
    QFETCH(QByteArray, edid);
    // edid-decode reads from a path, so the bytes need a real file. It is deleted when this object
    // goes out of scope, so the comparison has to finish inside this function.
    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(file.write(edid), qint64(edid.size()));
    // Closing flushes the bytes, so the other process sees the complete file; the file itself
    // stays until the destructor runs.
    file.close();
    comparePhysicalFacts(file.fileName());
}

void TestEdidDecodeOracle::comparePhysicalFacts(const QString &path) const
{
    QFile bin(path);
    QVERIFY(bin.open(QIODevice::ReadOnly));
    const QByteArray bytes = bin.readAll();
    PhysicalFacts facts;
    QVERIFY(decodePhysicalFacts(edidData(bytes), std::size_t(bytes.size()), facts));

    const QList<DecodedBlock> blocks = decodedBlocks(edidDecode(path));
    // Also catches a run of edid-decode that gave no output, before front() is called on an empty
    // list.
    QVERIFY(!blocks.isEmpty());
    const QString base = blocks.front().text;
    // edid-decode reads every block in the file; only those that byte 126 counts are read
    // here, and of them the CTA-861 and DisplayID extensions with right checksums.
    const int count = capture(base, QStringLiteral("Extension blocks: (\\d+)")).toInt();
    // `counted` keeps both kinds in file order, which decides whose HDR data is used; the two
    // separate lists serve the timing search.
    QList<DecodedBlock> counted;
    QList<DecodedBlock> cta;
    QList<DecodedBlock> displayId;
    // Block 0 is the base block, so extensions start at 1. The second bound covers a count larger
    // than the file: 3 extensions counted but one present reads only that one.
    for (int i = 1; i <= count && i < blocks.size(); ++i) {
        if (!blocks[i].checksumRight)
            continue;
        if (blocks[i].kind == QLatin1String("CTA-861 Extension Block"))
            cta.append(blocks[i]);
        else if (blocks[i].kind == QLatin1String("DisplayID Extension Block"))
            displayId.append(blocks[i]);
        else
            continue;
        counted.append(blocks[i]);
    }

    // edid-decode's DTD 1, where it is the base block's or the first CTA-861 extension's, else
    // the DisplayID extensions' preferred timing.
    std::optional<DecodedTiming> timing = firstTiming(base);
    // Only the first CTA-861 extension is asked; when it has no timing, the DisplayID extensions
    // come next and not a later CTA-861 one.
    if (!timing && !cta.isEmpty())
        timing = firstTiming(cta.front().text);
    if (!timing)
        timing = preferredDisplayIdTiming(displayId);
    // With no timing anywhere, the decoder must report 0 x 0, not interlaced and 0 Hz.
    QCOMPARE(facts.nativeResolution.width, timing ? timing->width : 0);
    QCOMPARE(facts.nativeResolution.height, timing ? timing->height : 0);
    QCOMPARE(facts.nativeInterlaced, timing && timing->interlaced);
    QVERIFY2(near(facts.nativeRefreshRate, timing ? timing->rate : 0, 6),
             qPrintable(QString::number(facts.nativeRefreshRate, 'f', 9)));

    const QSize size = imageSize(base, timing, displayIdImageSize(displayId));
    QCOMPARE(QSize(facts.monitorSize.width, facts.monitorSize.height), size);

    const QString gamma = capture(base, QStringLiteral("Gamma: (\\d+\\.\\d+)"));
    // Either wording must be present, so a changed output format can't pass as a missing gamma.
    // When an extension defines it, the empty capture becomes 0 and the decoder's gamma must be 0
    // too.
    QVERIFY(!gamma.isEmpty() || base.contains(QStringLiteral("Gamma is defined in an extension")));
    QVERIFY(near(facts.gamma, gamma.toDouble(), 2));

    // The trailing spaces belong to the labels: edid-decode pads them to one width before the
    // colon.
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

    // A base block that states no bit depth gives 0 here, which the decoder must report as well.
    QCOMPARE(facts.bitsPerColor,
             capture(base, QStringLiteral("Bits per primary color channel: (\\d+)")).toInt());
    // When neither an analog display nor one of the listed interfaces is printed, this is empty,
    // and videoInterfaceName must give an empty name.
    const QString interface =
        base.contains(QStringLiteral("Analog display"))
            ? QStringLiteral("analog")
            : capture(base, QStringLiteral("\\n +(DVI|HDMI-a|HDMI-b|MDDI|DisplayPort) interface"));
    QCOMPARE(QString::fromLatin1(tessellon::videoInterfaceName(facts.videoInterface)), interface);

    QString hdr;
    // Stops at the first counted extension with HDR metadata. Without any, `hdr` stays empty, so
    // no transfer functions are expected and all luminances are 0.
    for (const DecodedBlock &block : counted) {
        hdr = hdrStaticMetadataText(block.text);
        if (!hdr.isEmpty())
            break;
    }
    QCOMPARE(transferFunctionNames(facts), decodedTransferFunctions(hdr));
    const double maximum = luminance(hdr, QStringLiteral("max luminance"));
    QVERIFY(near(facts.hdr.maxLuminance, maximum, 3));
    QVERIFY(near(facts.hdr.maxFrameAverageLuminance,
                 luminance(hdr, QStringLiteral("max frame-average luminance")), 3));
    // The minimum is a share of the maximum, none without one.
    const double minimum = maximum > 0 ? luminance(hdr, QStringLiteral("min luminance")) : 0;
    QVERIFY(near(facts.hdr.minLuminance, minimum, 3));
}

// Provides a QCoreApplication for running the child process, without needing a display.
QTEST_GUILESS_MAIN(TestEdidDecodeOracle)
#include "tst_ediddecodeoracle.moc"
