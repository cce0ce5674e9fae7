// SPDX-License-Identifier: MIT
#include "monitorreport.h"
#include "reporttesting.h"

#include <QtTest>

#include <cstring>
#include <iomanip>
#include <sstream>

using tessellon::MonitorRecord;

// Checks the text that streaming a MonitorRecord writes, byte for byte, and what the insertion
// does to the stream itself. Most data rows start from one sample record, alter a field or two
// through `with`, and pair the result with a report put together by samsungReport, where only the
// affected lines differ. The rows pass from report_data to report; the other tests use records
// directly and look at field widths, flushing, formatting state and a failed stream. Declaring the
// metatype is what lets a QTest column carry a MonitorRecord.
Q_DECLARE_METATYPE(MonitorRecord)

namespace {

// Width is deduced from the array, so the copy cannot outrun the field. strncpy pads a shorter
// text with NULs and adds no terminator to one that fills the field: "SAM" in the four-byte
// manufacturerCode leaves one NUL.
template <std::size_t Width> void setText(char (&field)[Width], const char *text)
{
    std::strncpy(field, text, Width);
}

// A digital monitor with range limits, as decodeEdid gives it.
MonitorRecord samsungRecord()
{
    MonitorRecord record = {};
    setText(record.manufacturerCode, "SAM");
    setText(record.productCode, "04EA");
    setText(record.manufacturerName, "Samsung");
    setText(record.modelName, "SyncMaster");
    setText(record.serialText, "H9XS912345");
    setText(record.windowsDescription, "Generic PnP Monitor");
    record.serialNumber = 1129525325;
    record.manufactureYear = 2010;
    record.manufactureWeek = 12;
    record.edidVersion = 1;
    record.edidRevision = 3;
    // Only the top bit is set. Together with the 0x7F row (Analog) and the 0xFF row (Digital) this
    // pins the signal type to that bit alone.
    record.inputDefinition = 0x80;
    record.gamma = 2.2f;
    record.widthMm = 520;
    record.heightMm = 290;
    record.minHorizontalRate = 30;
    record.maxHorizontalRate = 81;
    record.minVerticalRate = 56;
    record.maxVerticalRate = 75;
    // A nonzero clock also brings the three range lines into the report; with 0 they give way to
    // the single line in noRanges.
    record.maxPixelClock = 170;
    record.valid = true;
    return record;
}

// The fixed text is cut where a row may vary it: the date line goes between samsungHead and
// samsungMiddle, and the input, gamma and size lines come after samsungMiddle.
const QByteArray samsungHead = reportLines({
    "Monitor",
    "  Model name............... SyncMaster",
    "  Windows description...... Generic PnP Monitor",
    "  Manufacturer............. Samsung",
    "  Plug and Play ID......... SAM04EA",
    "  Serial number............ H9XS912345",
});

const QByteArray samsungMiddle = reportLines({
    "  Filter driver............ Unknown",
    "  ------------------------- ",
    "  EDID revision............ 1.3",
});

const QByteArray samsungRanges = reportLines({
    "  Horizontal scan range.... 30-81 kHz",
    "  Vertical scan range...... 56-75 Hz",
    "  Video bandwidth.......... 170 MHz",
});

const QByteArray noRanges = reportLines({"  Range limits............. Not available"});

// Joins 6 head lines, the date, 3 middle lines and 4 lines from input to size, 14 in all. The
// ranges then add 3 lines or, with noRanges, 1, which gives the 17 and 15 lines that the flush
// test counts.
QByteArray samsungReport(const char *dateLine, const char *inputLine, const char *gammaLine,
                         const char *sizeLine, const QByteArray &ranges)
{
    return samsungHead + reportLines({dateLine}) + samsungMiddle +
           reportLines({inputLine, "Color characteristics", gammaLine, sizeLine}) + ranges;
}

// Works on its own copy, so each row starts from an unchanged sample. The plain function pointer
// accepts only lambdas that capture nothing.
MonitorRecord with(MonitorRecord record, void (*change)(MonitorRecord &))
{
    change(record);
    return record;
}

} // namespace

class MonitorReportTest : public QObject
{
    Q_OBJECT

private slots:
    void report_data();
    void report();
    void textsFillingTheirFields();
    void everyLineEndsWithNewlineAndFlush();
    void leavesFormattingStateAlone();
    void returnsTheStream();
};

void MonitorReportTest::report_data()
{
    QTest::addColumn<MonitorRecord>("record");
    QTest::addColumn<QByteArray>("expected");

    // Zero fields drop no line except the ranges: empty texts keep their label and its trailing
    // space, and week 0 is still printed.
    QTest::newRow("all zero") << MonitorRecord{}
                              << reportLines({
                                     "Monitor",
                                     "  Model name............... ",
                                     "  Windows description...... ",
                                     "  Manufacturer............. ",
                                     "  Plug and Play ID......... ",
                                     "  Serial number............ ",
                                     "  Manufacture date......... 0, ISO week 0",
                                     "  Filter driver............ Unknown",
                                     "  ------------------------- ",
                                     "  EDID revision............ 0.0",
                                     "  Input signal type........ Analog",
                                     "Color characteristics",
                                     "  Display gamma............ 0",
                                     "  Screen size.............. 0 x 0 mm (0 in)",
                                     "  Range limits............. Not available",
                                 });

    const char *date = "  Manufacture date......... 2010, ISO week 12";
    const char *digital = "  Input signal type........ Digital";
    const char *gamma22 = "  Display gamma............ 2.2";
    // The diagonal in inches: sqrt(520² + 290²) = 595.399 mm, divided by 25.4 is 23.4409 at the
    // stream's default six significant digits.
    const char *size = "  Screen size.............. 520 x 290 mm (23.4409 in)";

    QTest::newRow("digital with range limits")
        << samsungRecord() << samsungReport(date, digital, gamma22, size, samsungRanges);
    // 255 is the one week value here that removes the week from the line; 0 and 254 in the next
    // rows are printed as they are.
    QTest::newRow("model year: week 255")
        << with(samsungRecord(), [](MonitorRecord &r) { r.manufactureWeek = 255; })
        << samsungReport("  Manufacture date......... 2010", digital, gamma22, size, samsungRanges);
    QTest::newRow("week 0") << with(samsungRecord(),
                                    [](MonitorRecord &r) { r.manufactureWeek = 0; })
                            << samsungReport("  Manufacture date......... 2010, ISO week 0",
                                             digital, gamma22, size, samsungRanges);
    // EDID stores the year as a byte counted from 1990, so the latest is 1990 + 255 = 2245.
    QTest::newRow("latest year and week 254")
        << with(samsungRecord(),
                [](MonitorRecord &r) {
                    r.manufactureYear = 2245;
                    r.manufactureWeek = 254;
                })
        << samsungReport("  Manufacture date......... 2245, ISO week 254", digital, gamma22, size,
                         samsungRanges);
    // The scan rates keep their values here, so this row shows that the clock alone decides
    // whether limits are reported.
    QTest::newRow("rates without pixel clock")
        << with(samsungRecord(), [](MonitorRecord &r) { r.maxPixelClock = 0; })
        << samsungReport(date, digital, gamma22, size, noRanges);
    // 510 is the largest byte, 255, plus the offset of 255 that EDID 1.4 can add; 2540 is 254
    // steps of 10 MHz. Equal limits are still written as a range, and a minimum of 0 does not
    // suppress the line.
    QTest::newRow("largest range limits, EDID 1.4 offsets")
        << with(samsungRecord(),
                [](MonitorRecord &r) {
                    r.minHorizontalRate = 510;
                    r.maxHorizontalRate = 510;
                    r.minVerticalRate = 0;
                    r.maxVerticalRate = 510;
                    r.maxPixelClock = 2540;
                })
        << samsungReport(date, digital, gamma22, size,
                         reportLines({
                             "  Horizontal scan range.... 510-510 kHz",
                             "  Vertical scan range...... 0-510 Hz",
                             "  Video bandwidth.......... 2540 MHz",
                         }));
    QTest::newRow("gamma 1") << with(samsungRecord(), [](MonitorRecord &r) {
        r.gamma = 1.0f;
    }) << samsungReport(date, digital, "  Display gamma............ 1", size, samsungRanges);
    // Computed in float, so the value is not exactly 3.55; six significant digits round the
    // difference away.
    QTest::newRow("gamma 3.55") << with(samsungRecord(), [](MonitorRecord &r) {
        r.gamma = 255 / 100.0f + 1.0f;
    }) << samsungReport(date, digital, "  Display gamma............ 3.55", size, samsungRanges);
    QTest::newRow("analog input 0x7F")
        << with(samsungRecord(), [](MonitorRecord &r) { r.inputDefinition = 0x7F; })
        << samsungReport(date, "  Input signal type........ Analog", gamma22, size, samsungRanges);
    QTest::newRow("digital input 0xFF")
        << with(samsungRecord(), [](MonitorRecord &r) { r.inputDefinition = 0xFF; })
        << samsungReport(date, digital, gamma22, size, samsungRanges);
    QTest::newRow("no size") << with(samsungRecord(),
                                     [](MonitorRecord &r) {
                                         r.widthMm = 0;
                                         r.heightMm = 0;
                                     })
                             << samsungReport(date, digital, gamma22,
                                              "  Screen size.............. 0 x 0 mm (0 in)",
                                              samsungRanges);
    // EDID gives each side as a byte in centimetres, so 255 cm = 2550 mm is the limit. The
    // diagonal is 3606.24 mm, or 141.978 in.
    QTest::newRow("largest size") << with(samsungRecord(),
                                          [](MonitorRecord &r) {
                                              r.widthMm = 2550;
                                              r.heightMm = 2550;
                                          })
                                  << samsungReport(
                                         date, digital, gamma22,
                                         "  Screen size.............. 2550 x 2550 mm (141.978 in)",
                                         samsungRanges);
}

void MonitorReportTest::report()
{
    QFETCH(MonitorRecord, record);
    QFETCH(QByteArray, expected);

    QCOMPARE(reportOf(record), expected);
}

// Each text filled to its last byte, with no NUL in it, and the next field holding other
// characters: reading past a field's width would show.
void MonitorReportTest::textsFillingTheirFields()
{
    MonitorRecord record = samsungRecord();
    // The counts 4 and 5 leave out the literals' terminating NULs, so both codes fill their fields
    // completely.
    std::memcpy(record.manufacturerCode, "ABCD", 4);
    std::memcpy(record.productCode, "12345", 5);
    std::memset(record.manufacturerName, 'N', sizeof record.manufacturerName);
    std::memset(record.modelName, 'M', sizeof record.modelName);
    std::memset(record.serialText, 'S', sizeof record.serialText);
    std::memset(record.windowsDescription, 'W', sizeof record.windowsDescription);
    // A nonzero byte, which would not end a text read too far as a zero would.
    record.inputDefinition = 'I';

    // Index 0 is the "Monitor" heading. The lengths 56, 64 and 14 below repeat the sizes of the
    // record's arrays, so resizing a field means changing them too.
    const QList<QByteArray> lines = reportOf(record).split('\n');
    QCOMPARE(lines.at(1), "  Model name............... " + QByteArray(56, 'M'));
    QCOMPARE(lines.at(2), "  Windows description...... " + QByteArray(64, 'W'));
    QCOMPARE(lines.at(3), "  Manufacturer............. " + QByteArray(14, 'N'));
    QCOMPARE(lines.at(4), QByteArray("  Plug and Play ID......... ABCD12345"));
    QCOMPARE(lines.at(5), "  Serial number............ " + QByteArray(14, 'S'));
}

void MonitorReportTest::everyLineEndsWithNewlineAndFlush()
{
    // One record with range limits and one without, to cover both shapes of the report.
    for (const MonitorRecord &record : {samsungRecord(), MonitorRecord{}}) {
        FlushRecorder buffer;
        std::ostream stream(&buffer);
        stream << record;
        // Compares the whole lists, so a missing, extra or misplaced flush fails even if the
        // totals agree.
        QCOMPARE(buffer.flushes(), buffer.lineEnds());
        QCOMPARE(buffer.lineEnds().size(), std::size_t(record.maxPixelClock != 0 ? 17 : 15));
        QCOMPARE(buffer.flushes().back(), buffer.text().size());
    }
}

void MonitorReportTest::leavesFormattingStateAlone()
{
    std::ostringstream stream;
    // Every setting differs from the stream's default, so an operator that resets one to the
    // default is caught as well as one that leaves its own behind.
    stream << std::oct << std::showbase << std::showpoint << std::left << std::setfill('#')
           << std::setprecision(2);
    const std::ios_base::fmtflags flags = stream.flags();

    stream << samsungRecord();

    QCOMPARE(stream.flags(), flags);
    QCOMPARE(stream.precision(), std::streamsize(2));
    QCOMPARE(stream.fill(), '#');
    QCOMPARE(stream.width(), std::streamsize(0));
    // The numbers follow the caller's settings: octal integers, two significant digits.
    const QList<QByteArray> lines = QByteArray::fromStdString(stream.str()).split('\n');
    // In octal 2010 is 3732 and 12 is 14; showbase puts the leading 0 before each.
    QCOMPARE(lines.at(6), QByteArray("  Manufacture date......... 03732, ISO week 014"));
    QCOMPARE(lines.at(12), QByteArray("  Display gamma............ 2.2"));
    // 520 is 1010 and 290 is 442 in octal. 23.4409 at two significant digits is 23, and showpoint
    // keeps the point.
    QCOMPARE(lines.at(13), QByteArray("  Screen size.............. 01010 x 0442 mm (23. in)"));
}

void MonitorReportTest::returnsTheStream()
{
    std::ostringstream stream;
    QCOMPARE(&(stream << MonitorRecord{}), static_cast<std::ostream *>(&stream));

    // The bad state is set before the insertion, which must then write nothing, leave the state in
    // place and still return the same stream.
    std::ostringstream failed;
    failed.setstate(std::ios_base::badbit);
    QCOMPARE(&(failed << samsungRecord()), static_cast<std::ostream *>(&failed));
    QVERIFY(failed.str().empty());
    QVERIFY(failed.bad());
}

// Runs the tests without creating an application object. The class is defined in a .cpp file, so
// its moc output has to be included after it.
QTEST_APPLESS_MAIN(MonitorReportTest)
#include "tst_monitorreport.moc"
