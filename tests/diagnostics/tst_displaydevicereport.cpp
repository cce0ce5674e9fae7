// SPDX-License-Identifier: MIT
#include "displaydevicereport.h"
#include "reporttesting.h"

#include <QtTest>

#include <cstring>
#include <iomanip>
#include <sstream>

using tessellon::DisplayDeviceRecord;

// Checks the text that operator<< writes for a DisplayDeviceRecord, byte for byte and then flag by
// flag, and how it treats the stream it writes to. Small builders make the records, reportOf turns
// one into text, and reportLines builds the golden text to compare it with. The flag tests address
// lines by number, so they depend on the fixed layout of twenty lines: five for the display, the
// "States" heading, eleven display flags, a ruler and two monitor flags. The metatype declaration
// lets a record be a column of test data.
Q_DECLARE_METATYPE(DisplayDeviceRecord)

namespace {

// Width comes from the array itself, so the copy can't pass the end of the field. strncpy fills
// the rest with zeros, but a text of Width or more characters leaves no NUL: "SAM04EA" just fits
// the eight bytes of pnpId with one.
template <std::size_t Width> void setText(char (&field)[Width], const char *text)
{
    std::strncpy(field, text, Width);
}

DisplayDeviceRecord outputRecord()
{
    // Zeroed first, so the monitor's texts and flags stay empty for an output that has no monitor.
    DisplayDeviceRecord record = {};
    setText(record.displayName, R"(\\.\DISPLAY1)");
    setText(record.displayString, "Intel(R) UHD Graphics 620");
    // Two bits but three "Yes" lines, since the desktop bit answers for both "Active device" and
    // "Desktop device".
    record.displayFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
    return record;
}

DisplayDeviceRecord monitorRecord()
{
    // Shares the output's half, so the expected reports of the two records differ only in what the
    // monitor adds.
    DisplayDeviceRecord record = outputRecord();
    setText(record.pnpId, "SAM04EA");
    setText(record.monitorName, "Monitor0");
    setText(record.monitorString, "Generic PnP Monitor");
    record.monitorFlags = DISPLAY_DEVICE_ACTIVE | DISPLAY_DEVICE_ATTACHED;
    return record;
}

// Every text field filled to its last byte, no NUL anywhere in it; the field after each one
// holds other characters, so that reading past a field's width shows in the report.
DisplayDeviceRecord fullWidthRecord()
{
    DisplayDeviceRecord record = {};
    // sizeof gives the whole array, so the last byte, where a NUL would usually be, is filled too.
    std::memset(record.pnpId, 'P', sizeof record.pnpId);
    std::memset(record.displayName, 'D', sizeof record.displayName);
    std::memset(record.monitorName, 'M', sizeof record.monitorName);
    std::memset(record.displayString, 'S', sizeof record.displayString);
    std::memset(record.monitorString, 'W', sizeof record.monitorString);
    record.displayFlags = 0x41414141; // "AAAA": bits 0x1 and 0x40 of each byte
    // The lowest byte, 0x42, has bit 0x2 but not 0x1: the monitor counts as attached and not as
    // active.
    record.monitorFlags = 0x42424242;
    return record;
}

const QByteArray allNoFlagLines = reportLines({
    "States",
    "  Active device............ No",
    "  Primary device........... No",
    "  Mirror device............ No",
    "  Spruned device........... No",
    "  Removable device......... No",
    "  VGA Compatible device.... No",
    "  Desktop device........... No",
    "  Multi driver device...... No",
    "  Remote display device.... No",
    "  Disconnect device........ No",
    "  TS Compatible............ No",
    "  ------------------------- ",
    "  Active display........... No",
    "  Attached display......... No",
});

} // namespace

class DisplayDeviceReportTest : public QObject
{
    Q_OBJECT

private slots:
    void report_data();
    void report();
    void flagLine_data();
    void flagLine();
    void everyLineEndsWithNewlineAndFlush();
    void leavesFormattingStateAlone();
    void returnsTheStream();
};

void DisplayDeviceReportTest::report_data()
{
    QTest::addColumn<DisplayDeviceRecord>("record");
    QTest::addColumn<QByteArray>("expected");

    // The backslash that joins the output's and the monitor's names is written even when both are
    // empty, and empty texts leave the label with its trailing space.
    QTest::newRow("all zero") << DisplayDeviceRecord{}
                              << reportLines({
                                     "Display",
                                     "  Device Name.............. \\",
                                     "  Plug and Play ID......... ",
                                     "  Hardware................. ",
                                     "  Windows description...... ",
                                 }) + allNoFlagLines;

    // Without a monitor the device name ends in the joining backslash. The two monitor flags stay
    // "No" although the display's flags are set, as they are read from another field.
    QTest::newRow("output without monitor")
        << outputRecord()
        << reportLines({
               "Display",
               R"(  Device Name.............. \\.\DISPLAY1\)",
               "  Plug and Play ID......... ",
               "  Hardware................. Intel(R) UHD Graphics 620",
               "  Windows description...... ",
               "States",
               "  Active device............ Yes",
               "  Primary device........... Yes",
               "  Mirror device............ No",
               "  Spruned device........... No",
               "  Removable device......... No",
               "  VGA Compatible device.... No",
               "  Desktop device........... Yes",
               "  Multi driver device...... No",
               "  Remote display device.... No",
               "  Disconnect device........ No",
               "  TS Compatible............ No",
               "  ------------------------- ",
               "  Active display........... No",
               "  Attached display......... No",
           });

    // The name is joined from two fields, displayName and monitorName, while "Hardware" and
    // "Windows description" come from displayString and monitorString.
    QTest::newRow("output with active monitor")
        << monitorRecord()
        << reportLines({
               "Display",
               R"(  Device Name.............. \\.\DISPLAY1\Monitor0)",
               "  Plug and Play ID......... SAM04EA",
               "  Hardware................. Intel(R) UHD Graphics 620",
               "  Windows description...... Generic PnP Monitor",
               "States",
               "  Active device............ Yes",
               "  Primary device........... Yes",
               "  Mirror device............ No",
               "  Spruned device........... No",
               "  Removable device......... No",
               "  VGA Compatible device.... No",
               "  Desktop device........... Yes",
               "  Multi driver device...... No",
               "  Remote display device.... No",
               "  Disconnect device........ No",
               "  TS Compatible............ No",
               "  ------------------------- ",
               "  Active display........... Yes",
               "  Attached display......... Yes",
           });

    // The bits that have no line of their own must not add one, so this report is as long as the
    // others.
    DisplayDeviceRecord everyBit = {};
    everyBit.displayFlags = 0xFFFFFFFFu;
    everyBit.monitorFlags = 0xFFFFFFFFu;
    QTest::newRow("every bit set") << everyBit
                                   << reportLines({
                                          "Display",
                                          "  Device Name.............. \\",
                                          "  Plug and Play ID......... ",
                                          "  Hardware................. ",
                                          "  Windows description...... ",
                                          "States",
                                          "  Active device............ Yes",
                                          "  Primary device........... Yes",
                                          "  Mirror device............ Yes",
                                          "  Spruned device........... Yes",
                                          "  Removable device......... Yes",
                                          "  VGA Compatible device.... Yes",
                                          "  Desktop device........... Yes",
                                          "  Multi driver device...... Yes",
                                          "  Remote display device.... Yes",
                                          "  Disconnect device........ Yes",
                                          "  TS Compatible............ Yes",
                                          "  ------------------------- ",
                                          "  Active display........... Yes",
                                          "  Attached display......... Yes",
                                      });

    // The lengths are the widths of the fields. The two description texts differ, 32 bytes for the
    // display's and 128 for the monitor's, so one limit can't serve both.
    const QByteArray d32(32, 'D');
    const QByteArray m32(32, 'M');
    const QByteArray s32(32, 'S');
    const QByteArray w128(128, 'W');
    // With no NUL to stop at, each text has to end at its field's width. Reading on would bring
    // the next field's letters into the line, such as an M after the D's where the backslash
    // belongs. The flags 0x41414141 give "Yes" for bit 0x1 alone, on its two lines; their other
    // bits have no line.
    QTest::newRow("texts filling their fields") << fullWidthRecord()
                                                << "Display\n"
                                                   "  Device Name.............. " +
                                                       d32 + "\\" + m32 +
                                                       "\n"
                                                       "  Plug and Play ID......... PPPPPPPP\n"
                                                       "  Hardware................. " +
                                                       s32 +
                                                       "\n"
                                                       "  Windows description...... " +
                                                       w128 + "\n" +
                                                       reportLines({
                                                           "States",
                                                           "  Active device............ Yes",
                                                           "  Primary device........... No",
                                                           "  Mirror device............ No",
                                                           "  Spruned device........... No",
                                                           "  Removable device......... No",
                                                           "  VGA Compatible device.... No",
                                                           "  Desktop device........... Yes",
                                                           "  Multi driver device...... No",
                                                           "  Remote display device.... No",
                                                           "  Disconnect device........ No",
                                                           "  TS Compatible............ No",
                                                           "  ------------------------- ",
                                                           "  Active display........... No",
                                                           "  Attached display......... Yes",
                                                       });
}

void DisplayDeviceReportTest::report()
{
    QFETCH(DisplayDeviceRecord, record);
    QFETCH(QByteArray, expected);

    const QByteArray text = reportOf(record);
    QCOMPARE(text, expected);
    // Holds the golden text to twenty lines as well, so a line missing from both the report and
    // its expected text doesn't pass unseen.
    QCOMPARE(text.count('\n'), 20);
}

void DisplayDeviceReportTest::flagLine_data()
{
    // The values carry a u suffix because QtTest wants exactly the column's type, here an unsigned
    // 32-bit one.
    QTest::addColumn<quint32>("displayFlags");
    QTest::addColumn<quint32>("monitorFlags");
    // 1-based report lines that show "Yes"; every other flag line shows "No".
    QTest::addColumn<QList<int>>("yesLines");

    // The one bit that shows on two lines: 7, "Active device", and 13, "Desktop device".
    QTest::newRow("active / desktop 0x1") << 0x1u << 0u << QList<int>{7, 13};
    // From here each display bit turns a single line. The lines don't follow the order of the
    // bits, so a mix-up of two flags shows as a wrong line number.
    QTest::newRow("multi driver 0x2") << 0x2u << 0u << QList<int>{14};
    QTest::newRow("primary 0x4") << 0x4u << 0u << QList<int>{8};
    QTest::newRow("mirroring 0x8") << 0x8u << 0u << QList<int>{9};
    QTest::newRow("VGA compatible 0x10") << 0x10u << 0u << QList<int>{12};
    QTest::newRow("removable 0x20") << 0x20u << 0u << QList<int>{11};
    QTest::newRow("TS compatible 0x200000") << 0x200000u << 0u << QList<int>{17};
    QTest::newRow("disconnect 0x2000000") << 0x2000000u << 0u << QList<int>{16};
    QTest::newRow("remote 0x4000000") << 0x4000000u << 0u << QList<int>{15};
    QTest::newRow("modes pruned 0x8000000") << 0x8000000u << 0u << QList<int>{10};
    // 0x0E20003F is the union of the display bits in the rows above: 0x3F, 0x200000 and
    // 0x0E000000. Its complement sets every other bit, and ~0x3 does the same for the monitor, yet
    // no line may say "Yes".
    QTest::newRow("unreported bits") << ~0x0E20003Fu << ~0x3u << QList<int>{};
    QTest::newRow("monitor active 0x1") << 0u << 0x1u << QList<int>{19};
    QTest::newRow("monitor attached 0x2") << 0u << 0x2u << QList<int>{20};
}

void DisplayDeviceReportTest::flagLine()
{
    QFETCH(quint32, displayFlags);
    QFETCH(quint32, monitorFlags);
    QFETCH(QList<int>, yesLines);

    DisplayDeviceRecord record = {};
    record.displayFlags = displayFlags;
    record.monitorFlags = monitorFlags;
    // The report ends in a newline, so the split gives an empty last item after the twenty lines.
    // Line n is item n - 1.
    const QList<QByteArray> lines = reportOf(record).split('\n');
    for (int number = 7; number <= 20; ++number) {
        if (number == 18)
            continue;
        // The value starts after 28 characters: two spaces, a label padded with dots to 25, and
        // one space. The whole rest of the line is taken, so trailing characters would fail the
        // comparison.
        const QByteArray value = lines.at(number - 1).mid(28);
        QCOMPARE(value, QByteArray(yesLines.contains(number) ? "Yes" : "No"));
    }
}

void DisplayDeviceReportTest::everyLineEndsWithNewlineAndFlush()
{
    // Declared before the stream, which only points to it, so that it is destroyed after the
    // stream.
    FlushRecorder buffer;
    std::ostream stream(&buffer);
    stream << monitorRecord();
    // Equal lists mean one flush directly after each newline and none elsewhere. A bare '\n' would
    // leave an entry out of the flushes, and a flush in the middle of a line would add one.
    QCOMPARE(buffer.flushes(), buffer.lineEnds());
    // Keeps the comparison above from passing on two empty lists.
    QCOMPARE(buffer.lineEnds().size(), std::size_t(20));
    // Nothing is written after the last flush.
    QCOMPARE(buffer.flushes().back(), buffer.text().size());
}

void DisplayDeviceReportTest::leavesFormattingStateAlone()
{
    std::ostringstream stream;
    // Settings far from the defaults, so that an operator that depends on them, or puts back
    // defaults instead of what it found, gives itself away.
    stream << std::hex << std::uppercase << std::showpos << std::left << std::setfill('*')
           << std::setprecision(3);
    // Taken after the manipulators, as it is the caller's settings that have to survive.
    const std::ios_base::fmtflags flags = stream.flags();

    stream << monitorRecord();

    QCOMPARE(stream.flags(), flags);
    QCOMPARE(stream.precision(), std::streamsize(3));
    QCOMPARE(stream.fill(), '*');
    // A width left behind would pad the next thing the caller writes.
    QCOMPARE(stream.width(), std::streamsize(0));
    // The text must also match the one from a stream with default settings: no '*' padding and no
    // signs or hex digits.
    QCOMPARE(QByteArray::fromStdString(stream.str()), reportOf(monitorRecord()));
}

void DisplayDeviceReportTest::returnsTheStream()
{
    std::ostringstream stream;
    // The addresses are compared, as it must be the same stream for chained output to work. The
    // cast gives both sides the type that the operator returns.
    QCOMPARE(&(stream << DisplayDeviceRecord{}), static_cast<std::ostream *>(&stream));

    std::ostringstream failed;
    // A stream that has already failed takes no output. The operator must still return it, write
    // nothing and leave the fail state set for the caller to see.
    failed.setstate(std::ios_base::failbit);
    QCOMPARE(&(failed << monitorRecord()), static_cast<std::ostream *>(&failed));
    QVERIFY(failed.str().empty());
    QVERIFY(failed.fail());
}

// Runs the tests without creating an application object; nothing here needs an event loop.
QTEST_APPLESS_MAIN(DisplayDeviceReportTest)
#include "tst_displaydevicereport.moc"
