// SPDX-License-Identifier: MIT
#include "edidhexdump.h"

#include <QtTest>

#include <optional>
#include <vector>

using tessellon::parseEdidHexDump;

namespace {

// The dump's bytes, followed by "(more)" when the text holds further dumps.
QByteArray parsed(const QByteArray &text)
{
    // The size is passed along with the pointer, so a NUL byte does not end the text; the "binary"
    // row starts with one.
    const std::optional<tessellon::EdidHexDump> dump =
        parseEdidHexDump({text.constData(), static_cast<std::size_t>(text.size())});
    // A refused text becomes a visible marker, so a single QByteArray column can hold both results
    // and refusals.
    if (!dump)
        return "(none)";
    // This constructor copies the bytes, so the result outlives the local dump.
    return QByteArray(reinterpret_cast<const char *>(dump->bytes.data()),
                      static_cast<int>(dump->bytes.size())) +
           (dump->moreDumps ? "(more)" : "");
}

} // namespace

class EdidHexDumpTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void EdidHexDumpTest::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray header = QByteArray::fromHex("00ffffffffffff00");
    // The header and four more bytes, so rows with two lines show that the lines are joined.
    const QByteArray twoLines = QByteArray::fromHex("00ffffffffffff004c2dea04");

    QTest::newRow("spaced pairs") << QByteArray("00 ff ff ff ff ff ff 00\n") << header;
    QTest::newRow("run together, upper case") << QByteArray("00FFFFFFFFFFFF00") << header;
    QTest::newRow("no final newline, CRLF")
        << QByteArray("00 ff ff ff ff ff ff 00\r\n4c 2d ea 04") << twoLines;
    // After a heading, blank lines between the hex lines are skipped, and the dashed line ends the
    // dump.
    QTest::newRow("edid-decode")
        << QByteArray("edid-decode (hex):\n\n00 ff ff ff ff ff ff 00\n\n4c 2d ea 04\n\n"
                      "----------------\n\nBlock 0, Base EDID:\n  Manufacturer: SAM\n")
        << twoLines;
    // The second EDID property adds no bytes, not even its 00; it just sets the flag that parsed
    // shows as "(more)".
    QTest::newRow("xrandr --verbose, two monitors")
        << QByteArray("HDMI-1 connected primary 1920x1080+0+0\n\tIdentifier: 0x42\n\tEDID: \n"
                      "\t\t00ffffffffffff00\n\t\t4c2dea04\n\tBroadcast RGB: Automatic\n"
                      "\tEDID: \n\t\t00\n")
        << twoLines + "(more)";
    QTest::newRow("two edid-decode outputs")
        << QByteArray("edid-decode (hex):\n\n00 ff ff ff ff ff ff 00\n\n----------------\n"
                      "edid-decode (hex):\n\n4c 2d ea 04\n")
        << header + "(more)";
    QTest::newRow("blank lines only around") << QByteArray("\n\n  00ffffffffffff00 \n\n") << header;

    QTest::newRow("empty") << QByteArray() << QByteArray("(none)");
    QTest::newRow("blank") << QByteArray(" \n\t\n") << QByteArray("(none)");
    QTest::newRow("odd digit count") << QByteArray("00 ff f") << QByteArray("(none)");
    // Four digits make an even count, yet "f f" is refused because a space may not split a pair.
    QTest::newRow("digit pair split") << QByteArray("00 f f") << QByteArray("(none)");
    // Without a heading the whole text has to be hex, so a trailing word refuses it, unlike the
    // trailing text in the edid-decode row.
    QTest::newRow("other text without heading")
        << QByteArray("00 ff ff ff\nhello\n") << QByteArray("(none)");
    QTest::newRow("0x prefix") << QByteArray("0x00 0xff") << QByteArray("(none)");
    QTest::newRow("heading without bytes")
        << QByteArray("edid-decode (hex):\n\n----------------\n") << QByteArray("(none)");
    // Raw EDID bytes are not hex digits, so they must not pass as a dump.
    QTest::newRow("binary") << QByteArray::fromHex("00ffffffffffff00") << QByteArray("(none)");
}

void EdidHexDumpTest::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(parsed(text), bytes);
}

// Parsing needs no application object or event loop.
QTEST_APPLESS_MAIN(EdidHexDumpTest)
#include "tst_edidhexdump.moc"
