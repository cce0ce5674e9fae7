// SPDX-License-Identifier: MIT
#include "edid.h"
#include "edidblock.h"

#include <QtTest>

#include <cstring>
#include <memory>

using tessellon::decodeEdid;
using tessellon::MonitorRecord;

namespace {

// Decodes a block that must be accepted. The test macros return from a function without a value
// and can't be used here, so a refusal ends the whole program through qFatal; blocks expected to
// be refused have to call decodeEdid directly.
MonitorRecord decoded(const QByteArray &bytes)
{
    MonitorRecord record{};
    if (!decodeEdid(edidData(bytes), std::size_t(bytes.size()), record))
        qFatal("test block was refused");
    return record;
}

// A record full of an earlier monitor's data, to show that a refused block leaves it alone.
MonitorRecord earlierRecord()
{
    MonitorRecord record;
    std::memset(&record, 0x5A, sizeof record);
    // Set after the fill, so that the flag holds a proper true instead of the 0x5A pattern. A
    // refused block must leave it true.
    record.valid = true;
    return record;
}

// Compares the raw bytes, any padding included, so it also notices a change outside the members
// that the other tests look at.
bool sameBytes(const MonitorRecord &a, const MonitorRecord &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A display descriptor's 13-byte payload.
QByteArray payload(const QByteArray &text)
{
    // Pads with spaces and cuts anything longer than 13 bytes. payload("\n") is a line feed and 12
    // spaces; payload("") is 13 spaces.
    return text.leftJustified(13, ' ', true);
}

} // namespace

// Tests build a 128-byte block with EdidBlock, set bytes by their offset, decode it and compare
// the record. Blocks from bytes() carry a fitting checksum, so a test that wants a wrong one must
// change the array afterwards. The four 18-byte descriptors start at byte 54, with the tag in
// their fourth byte and the payload from their sixth.
class TestEdid : public QObject
{
    Q_OBJECT

private slots:
    void identification_data();
    void identification();
    void datesAndVersion();
    void inputDefinition_data();
    void inputDefinition();
    void gammaAndSize_data();
    void gammaAndSize();
    void gammaOfEveryByte();
    void texts_data();
    void texts();
    void textEnds_data();
    void textEnds();
    void lastTextOfAnExactBlock();
    void rangeLimits_data();
    void rangeLimits();
    void noRangeLimits();
    void offsetFlagsOfVersion2AreNotRead();
    void refused_data();
    void refused();
    void extensionBlocks_data();
    void extensionBlocks();
    void shortBufferIsNeverReadPastItsEnd();
    void decodedRecordInvariants();
};

// The maker's two bytes are read high byte first as three groups of five bits, each added to '@':
// 0x4C2D gives 19, 1, 13, so SAM. The product's bytes come low byte first: EA 04 becomes "04EA".
void TestEdid::identification_data()
{
    QTest::addColumn<quint8>("id0");
    QTest::addColumn<quint8>("id1");
    QTest::addColumn<quint8>("product0");
    QTest::addColumn<quint8>("product1");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("Samsung") << quint8(0x4C) << quint8(0x2D) << quint8(0xEA) << quint8(0x04)
                             << QByteArray("SAM") << QByteArray("04EA") << QByteArray("Samsung");
    // 0x0443 gives 1, 2, 3, so ABC. The maker isn't in the name table, and the code itself becomes
    // the name.
    QTest::newRow("unknown maker gets its letters")
        << quint8(0x04) << quint8(0x43) << quint8(0x01) << quint8(0x00) << QByteArray("ABC")
        << QByteArray("0001") << QByteArray("ABC");
    // Thirteen characters and the NUL take 14 bytes, so a shorter name array would cut this one.
    QTest::newRow("13-character name stored whole")
        << quint8(0x1E) << quint8(0x6D) << quint8(0x00) << quint8(0x00) << QByteArray("GSM")
        << QByteArray("0000") << QByteArray("LG Electroins");
    // Groups outside 1 to 26 are not refused: 0x6FE0 gives 27, 31 and 0, which land on '[', '_'
    // and '@'.
    QTest::newRow("letter groups 0 and 27 to 31")
        << quint8(0x6F) << quint8(0xE0) << quint8(0xFF) << quint8(0xFF) << QByteArray("[_@")
        << QByteArray("FFFF") << QByteArray("[_@");
    // 0xCC2D is Samsung's 0x4C2D with the top bit set. The letters come out the same, but the name
    // is looked up by all 16 bits and isn't found, so it falls back to the code.
    QTest::newRow("bit 15: letters ignore it, the table doesn't")
        << quint8(0xCC) << quint8(0x2D) << quint8(0xEA) << quint8(0x04) << QByteArray("SAM")
        << QByteArray("04EA") << QByteArray("SAM");
    // 0x00A5 must keep its zeros, as the product code has four digits whatever its value.
    QTest::newRow("leading zeros, upper-case hex")
        << quint8(0x4C) << quint8(0x2D) << quint8(0xA5) << quint8(0x00) << QByteArray("SAM")
        << QByteArray("00A5") << QByteArray("Samsung");
    // Every hex digit in every place, 9 and A side by side.
    QTest::newRow("digits 0123") << quint8(0x4C) << quint8(0x2D) << quint8(0x23) << quint8(0x01)
                                 << QByteArray("SAM") << QByteArray("0123")
                                 << QByteArray("Samsung");
    QTest::newRow("digits 4567") << quint8(0x4C) << quint8(0x2D) << quint8(0x67) << quint8(0x45)
                                 << QByteArray("SAM") << QByteArray("4567")
                                 << QByteArray("Samsung");
    QTest::newRow("digits 89AB") << quint8(0x4C) << quint8(0x2D) << quint8(0xAB) << quint8(0x89)
                                 << QByteArray("SAM") << QByteArray("89AB")
                                 << QByteArray("Samsung");
    QTest::newRow("digits CDEF") << quint8(0x4C) << quint8(0x2D) << quint8(0xEF) << quint8(0xCD)
                                 << QByteArray("SAM") << QByteArray("CDEF")
                                 << QByteArray("Samsung");
    QTest::newRow("digits 9A09") << quint8(0x4C) << quint8(0x2D) << quint8(0x09) << quint8(0x9A)
                                 << QByteArray("SAM") << QByteArray("9A09")
                                 << QByteArray("Samsung");
    // 0x04B6 gives 1, 5, 22, so AEV. A look-up must compare the whole ID before it takes a name,
    // or this maker gets another one's.
    QTest::newRow("unknown maker after a known one's slot-mate")
        << quint8(0x04) << quint8(0xB6) << quint8(0x00) << quint8(0x00) << QByteArray("AEV")
        << QByteArray("0000") << QByteArray("AEV");
    // 0x5A63 gives 22, 19, 3, so VSC. A table search that stops one row early would return the
    // letters instead of the name.
    QTest::newRow("last row") << quint8(0x5A) << quint8(0x63) << quint8(0x00) << quint8(0x00)
                              << QByteArray("VSC") << QByteArray("0000") << QByteArray("Viewsonic");
}

void TestEdid::identification()
{
    QFETCH(quint8, id0);
    QFETCH(quint8, id1);
    QFETCH(quint8, product0);
    QFETCH(quint8, product1);
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, product);
    QFETCH(QByteArray, name);

    const MonitorRecord record =
        decoded(EdidBlock().set({{8, id0}, {9, id1}, {10, product0}, {11, product1}}).bytes());
    QCOMPARE(QByteArray(record.manufacturerCode), code);
    QCOMPARE(QByteArray(record.productCode), product);
    QCOMPARE(QByteArray(record.manufacturerName), name);
    // Taken with its full length, so the comparison below sees the bytes behind the NUL as well;
    // they must all be zero.
    const QByteArray nameField(record.manufacturerName, sizeof record.manufacturerName);
    QCOMPARE(nameField.mid(name.size()),
             QByteArray(int(sizeof record.manufacturerName) - name.size(), '\0'));
    // Also pins the array sizes: three letters and a NUL are 4 bytes, four digits and a NUL are 5.
    QCOMPARE(QByteArray(record.manufacturerCode, sizeof record.manufacturerCode), code + '\0');
    QCOMPARE(QByteArray(record.productCode, sizeof record.productCode), product + '\0');
    QVERIFY(record.valid);
}

// The serial number is stored low byte first, so 78 56 34 12 reads as 0x12345678.
void TestEdid::datesAndVersion()
{
    const MonitorRecord record = decoded(EdidBlock()
                                             .set({{12, 0x78}, {13, 0x56}, {14, 0x34}, {15, 0x12}})
                                             .set({{16, 255}, {17, 255}, {18, 1}, {19, 4}})
                                             .bytes());
    QCOMPARE(record.serialNumber, 0x12345678u);
    QCOMPARE(record.manufactureWeek, quint8(255));
    // The year byte counts from 1990: 255 gives 2245, which needs more than 8 bits. Week 255 is
    // passed on as it is.
    QCOMPARE(record.manufactureYear, quint16(2245));
    QCOMPARE(record.edidVersion, quint8(1));
    QCOMPARE(record.edidRevision, quint8(4));

    // The lower end: neither week 0 nor year byte 0 is treated as missing, so the year is 1990.
    const MonitorRecord first = decoded(EdidBlock().set({{16, 0}, {17, 0}}).bytes());
    QCOMPARE(first.manufactureWeek, quint8(0));
    QCOMPARE(first.manufactureYear, quint16(1990));
}

// With bit 7 clear the input is analog, and bits 6 and 5 choose one of four pairs of levels, in
// millivolts. These two bits are removed from the stored byte: 0x2E is stored as 0x0E, with 714
// and -286.
void TestEdid::inputDefinition_data()
{
    QTest::addColumn<quint8>("input");
    QTest::addColumn<quint8>("stored");
    QTest::addColumn<int>("white");
    QTest::addColumn<int>("sync");

    QTest::newRow("analog 0.700/0.300") << quint8(0x0E) << quint8(0x0E) << 700 << -300;
    QTest::newRow("analog 0.714/0.286") << quint8(0x2E) << quint8(0x0E) << 714 << -286;
    QTest::newRow("analog 1.000/0.400") << quint8(0x4E) << quint8(0x0E) << 1000 << -400;
    QTest::newRow("analog 0.700/0.000") << quint8(0x6E) << quint8(0x0E) << 700 << 0;
    // With bit 7 set the input is digital: the byte is kept whole and both levels are 0, although
    // bit 5 is set here.
    QTest::newRow("digital, stored unchanged") << quint8(0xA5) << quint8(0xA5) << 0 << 0;
    // Bits 6 and 5 are both set, which in an analog byte would select 700 and 0.
    QTest::newRow("digital with level bits") << quint8(0xE0) << quint8(0xE0) << 0 << 0;
}

void TestEdid::inputDefinition()
{
    QFETCH(quint8, input);
    QFETCH(quint8, stored);
    QFETCH(int, white);
    QFETCH(int, sync);

    // Byte 20 holds the input definition.
    const MonitorRecord record = decoded(EdidBlock().set(20, input).bytes());
    QCOMPARE(record.inputDefinition, stored);
    QCOMPARE(int(record.whiteLevel), white);
    QCOMPARE(int(record.syncLevel), sync);
}

// The gamma byte is hundredths above 1.0, so 120 means 2.2. Sizes come in centimetres and are
// stored in millimetres.
void TestEdid::gammaAndSize_data()
{
    QTest::addColumn<quint8>("gammaByte");
    QTest::addColumn<float>("gamma");
    QTest::addColumn<quint8>("widthCm");
    QTest::addColumn<quint8>("heightCm");

    // The expected gammas follow the same single-precision arithmetic, so they compare exactly.
    QTest::newRow("2.2, 52 x 29 cm")
        << quint8(120) << 120.0f / 100.0f + 1.0f << quint8(52) << quint8(29);
    QTest::newRow("1.0, no size") << quint8(0) << 1.0f << quint8(0) << quint8(0);
    // 255 cm becomes 2550 mm, so the size fields must be wider than the byte they come from.
    QTest::newRow("3.55, largest size")
        << quint8(255) << 255.0f / 100.0f + 1.0f << quint8(255) << quint8(255);
}

void TestEdid::gammaAndSize()
{
    QFETCH(quint8, gammaByte);
    QFETCH(float, gamma);
    QFETCH(quint8, widthCm);
    QFETCH(quint8, heightCm);

    const MonitorRecord record =
        decoded(EdidBlock().set({{21, widthCm}, {22, heightCm}, {23, gammaByte}}).bytes());
    QCOMPARE(record.gamma, gamma);
    QCOMPARE(int(record.widthMm), widthCm * 10);
    QCOMPARE(int(record.heightMm), heightCm * 10);
}

void TestEdid::gammaOfEveryByte()
{
    // Computed here as the division it stands for; volatile, so that the compiler doesn't
    // fold it into a constant of its own.
    volatile float hundred = 100.0f;
    // The counter is an int because a quint8 wraps from 255 to 0 and the loop would not end.
    for (int byte = 0; byte < 256; ++byte) {
        const MonitorRecord record = decoded(EdidBlock().set(23, quint8(byte)).bytes());
        const float gamma = static_cast<float>(byte) / hundred + 1.0f;
        // Compares the bits, since QCOMPARE allows floats a small difference and would miss an
        // error in the last place.
        QVERIFY2(std::memcmp(&record.gamma, &gamma, sizeof gamma) == 0,
                 qPrintable(QString::number(byte)));
    }
}

// Tag 0xFC carries the model name and 0xFF the serial number. Each row gives both results, so a
// text that lands in the wrong field is noticed. Names from several descriptors are joined; of
// several serials the last one that isn't blank counts.
void TestEdid::texts_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("serial");

    QTest::newRow("ten characters, line feed, spaces")
        << EdidBlock().descriptor(0, 0xFC, "SyncMaster\n  ").bytes() << QByteArray("SyncMaster")
        << QByteArray();
    QTest::newRow("13 characters, no line feed")
        << EdidBlock().descriptor(1, 0xFC, "ABCDEFGHIJKLM").bytes() << QByteArray("ABCDEFGHIJKLM")
        << QByteArray();
    QTest::newRow("starts with a line feed")
        << EdidBlock().descriptor(2, 0xFC, payload("\n")).bytes() << QByteArray() << QByteArray();
    // A carriage return doesn't end a text; only the line feed after the Z does.
    QTest::newRow("other bytes copied unchanged")
        << EdidBlock().descriptor(0, 0xFC, QByteArray("A \xFF\r\x01Z\n", 7)).bytes()
        << QByteArray("A \xFF\r\x01Z") << QByteArray();
    QTest::newRow("serial number") << EdidBlock().descriptor(3, 0xFF, "H4ZB900123\n  ").bytes()
                                   << QByteArray() << QByteArray("H4ZB900123");
    QTest::newRow("name and serial")
        << EdidBlock().descriptor(1, 0xFF, "0001\n").descriptor(2, 0xFC, "U2410\n").bytes()
        << QByteArray("U2410") << QByteArray("0001");
    // Byte 54 is the first of descriptor 0. A value other than zero in its first two bytes makes
    // it a timing, and what looks like a tag and a text is then timing data. The byte is set after
    // the descriptor is written.
    QTest::newRow("tag 0xFC in a timing descriptor")
        << EdidBlock().descriptor(0, 0xFC, "Timing\n").set(54, 0x01).bytes() << QByteArray()
        << QByteArray();
    // The second byte alone must be enough, so a decoder that tests just the first one fails here.
    QTest::newRow("tag 0xFC with only byte 1 set")
        << EdidBlock().descriptor(0, 0xFC, "Timing\n").set(55, 0x01).bytes() << QByteArray()
        << QByteArray();
    QTest::newRow("unspecified text ignored")
        << EdidBlock().descriptor(0, 0xFE, "Panel\n").bytes() << QByteArray() << QByteArray();
    // 0x8A and 0x80 are the line feed and the NUL with the top bit set; 0x0B, 0x09 and 0x01 are
    // one away from them. A search that handles several bytes at once can mistake such values for
    // an end.
    QTest::newRow("bytes next to the line feed's and the NUL's values are text")
        << EdidBlock()
               .descriptor(0, 0xFC, QByteArray("\x80\x8A\x0B\x09\x01\x7F\xFF\x81\n", 9))
               .bytes()
        << QByteArray("\x80\x8A\x0B\x09\x01\x7F\xFF\x81") << QByteArray();
    // The length is passed explicitly, because a plain literal would end at the NUL and the bytes
    // behind it would never reach the block.
    QTest::newRow("cut at a NUL")
        << EdidBlock().descriptor(0, 0xFC, QByteArray("VX2\0ZZ\n", 7)).bytes() << QByteArray("VX2")
        << QByteArray();
    // "FLATRON L1510" uses all 13 bytes and has no end mark, so the next name is taken as its
    // continuation and joined without a space.
    QTest::newRow("a name that fills its descriptor goes on in the next")
        << EdidBlock().descriptor(0, 0xFC, "FLATRON L1510").descriptor(1, 0xFC, "S\n").bytes()
        << QByteArray("FLATRON L1510S") << QByteArray();
    // The space before the line feed and the two before 101710 are dropped and replaced by a
    // single one.
    QTest::newRow("names ended by a line feed joined by one space")
        << EdidBlock().descriptor(0, 0xFC, "Belinea \n").descriptor(1, 0xFC, "  101710\n").bytes()
        << QByteArray("Belinea 101710") << QByteArray();
    // Twelve letters and a NUL also occupy 13 bytes, but the NUL ends the name, so the next part
    // is set off by a space.
    QTest::newRow("a name cut at a NUL does not go on")
        << EdidBlock()
               .descriptor(0, 0xFC, QByteArray("ABCDEFGHIJKL\0", 13))
               .descriptor(1, 0xFC, "M\n")
               .bytes()
        << QByteArray("ABCDEFGHIJKL M") << QByteArray();
    // The longest possible name: 4 x 13 = 52 characters, and the array needs one more for the NUL.
    // A part that ends early has at most 12 characters and the joining space, so mixed names are
    // no longer.
    QTest::newRow("four names, every one filling its descriptor")
        << EdidBlock()
               .descriptor(0, 0xFC, "AAAAAAAAAAAAA")
               .descriptor(1, 0xFC, "BBBBBBBBBBBBB")
               .descriptor(2, 0xFC, "CCCCCCCCCCCCC")
               .descriptor(3, 0xFC, "DDDDDDDDDDDDD")
               .bytes()
        << QByteArray("AAAAAAAAAAAAABBBBBBBBBBBBBCCCCCCCCCCCCCDDDDDDDDDDDDD") << QByteArray();
    // The third name fills its descriptor only with its leading space. That space is dropped at
    // the join, yet the name still counts as full, so the fourth follows directly.
    QTest::newRow("four names: spaces after a NUL and a line feed, none after a full one")
        << EdidBlock()
               .descriptor(0, 0xFC, "AAAAAAAAAAAA\0")
               .descriptor(1, 0xFC, "BBBBBBBBBBBB\n")
               .descriptor(2, 0xFC, " CCCCCCCCCCCC")
               .descriptor(3, 0xFC, "DDDDDDDDDDDDD")
               .bytes()
        << QByteArray("AAAAAAAAAAAA BBBBBBBBBBBB CCCCCCCCCCCCDDDDDDDDDDDDD") << QByteArray();
    QTest::newRow("a repeated name is not added again")
        << EdidBlock().descriptor(0, 0xFC, "L1752HQ\n").descriptor(1, 0xFC, "L1752HQ\n").bytes()
        << QByteArray("L1752HQ") << QByteArray();
    // Names need not be neighbours: range limits lie between the two here, and setting byte 108,
    // the first of descriptor 3, makes the last one a timing.
    QTest::newRow("a name between timings and range limits")
        << EdidBlock()
               .descriptor(0, 0xFC, "AOC FT7x0\n")
               .descriptor(1, 0xFD, QByteArray::fromHex("32a01e480b"))
               .descriptor(2, 0xFC, " Series\n")
               .set(108, 0x01)
               .bytes()
        << QByteArray("AOC FT7x0 Series") << QByteArray();
    // An empty part adds nothing, not even the joining space.
    QTest::newRow("empty later name keeps the earlier")
        << EdidBlock().descriptor(0, 0xFC, "W2242T\n").descriptor(1, 0xFC, payload("\n")).bytes()
        << QByteArray("W2242T") << QByteArray();
    QTest::newRow("blank later name keeps the earlier")
        << EdidBlock().descriptor(0, 0xFC, "L1752HQ\n").descriptor(1, 0xFC, payload(" \n")).bytes()
        << QByteArray("L1752HQ") << QByteArray();
    QTest::newRow("a name of spaces only is no name")
        << EdidBlock().descriptor(0, 0xFC, payload("")).bytes() << QByteArray() << QByteArray();
    // Serials are replaced, not joined. The new one is shorter, so the tail of "123456789" must be
    // cleared too.
    QTest::newRow("later serial replaces the earlier whole")
        << EdidBlock().descriptor(2, 0xFF, "123456789\n").descriptor(3, 0xFF, "42\n").bytes()
        << QByteArray() << QByteArray("42");
    QTest::newRow("blank later serial keeps the earlier")
        << EdidBlock().descriptor(2, 0xFF, "123456789\n").descriptor(3, 0xFF, payload("")).bytes()
        << QByteArray() << QByteArray("123456789");
    // Leading spaces of a first name are kept, and the text isn't blank because a letter follows
    // them. Spaces are dropped only where two names join.
    QTest::newRow("spaces, then a letter past the eighth byte")
        << EdidBlock().descriptor(1, 0xFC, "         X\n").bytes() << QByteArray("         X")
        << QByteArray();
    QTest::newRow("spaces, then a letter as the last byte")
        << EdidBlock().descriptor(3, 0xFC, "            X").bytes() << QByteArray("            X")
        << QByteArray();
    // The blank check has to run up to the line feed, beyond the first eight bytes, and must not
    // count the line feed as text.
    QTest::newRow("spaces only, to a line feed past the eighth byte")
        << EdidBlock().descriptor(1, 0xFC, "          \n  ").bytes() << QByteArray()
        << QByteArray();
    // The text ends before the X, so what is left is blank and gives no serial.
    QTest::newRow("a letter after the line feed doesn't count")
        << EdidBlock().descriptor(0, 0xFF, "   \nX").bytes() << QByteArray() << QByteArray();
    // The first part is full, so "NO" is added without a space; the NUL then cuts off "PQ".
    QTest::newRow("a NUL after a full first name: the second goes on from it")
        << EdidBlock()
               .descriptor(0, 0xFC, "ABCDEFGHIJKLM")
               .descriptor(1, 0xFC, QByteArray("NO\0PQ", 5))
               .bytes()
        << QByteArray("ABCDEFGHIJKLMNO") << QByteArray();
    QTest::newRow("a longer serial, then a full one")
        << EdidBlock().descriptor(0, 0xFF, "12\n").descriptor(3, 0xFF, "ABCDEFGHIJKLM").bytes()
        << QByteArray() << QByteArray("ABCDEFGHIJKLM");
    QTest::newRow("serial cut at a NUL")
        << EdidBlock().descriptor(3, 0xFF, QByteArray("0042\0\xFF\xFF", 7)).bytes() << QByteArray()
        << QByteArray("0042");
}

// The expected texts are compared up to their NUL first, then the rest of each array.
void TestEdid::texts()
{
    QFETCH(QByteArray, block);
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, serial);

    const MonitorRecord record = decoded(block);
    QCOMPARE(QByteArray(record.modelName), model);
    QCOMPARE(QByteArray(record.serialText), serial);
    // Nothing of an earlier text, nor of spaces dropped at a join, survives behind the NUL.
    const QByteArray modelField(record.modelName, sizeof record.modelName);
    QCOMPARE(modelField.mid(model.size()),
             QByteArray(int(sizeof record.modelName) - model.size(), '\0'));
    const QByteArray serialField(record.serialText, sizeof record.serialText);
    QCOMPARE(serialField.mid(serial.size()),
             QByteArray(int(sizeof record.serialText) - serial.size(), '\0'));
}

// A text of every length from 0 to 13, ended by a line feed or a NUL and followed by bytes
// that are not, in the first and in the last descriptor (whose payload ends at byte 125).
void TestEdid::textEnds_data()
{
    // Gives 2 x 2 x 14 = 56 rows.
    QTest::addColumn<int>("descriptor");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("text");

    for (const int descriptor : {0, 3}) {
        for (const char end : {'\n', '\0'}) {
            for (int length = 0; length <= 13; ++length) {
                QByteArray text;
                for (int i = 0; i < length; ++i)
                    text += char('A' + i);
                QByteArray bytes = text;
                // At 13 bytes there is no room for an end mark, so the line feed and the NUL row
                // hold the same payload and the text is ended by the descriptor itself.
                if (length < 13)
                    bytes += end;
                // The rest is neither an end nor a space: nothing of it may show.
                while (bytes.size() < 13)
                    bytes += char(0x01);
                // The row name holds all three loop values, so a failure tells which descriptor,
                // length and end it was.
                QTest::addRow("descriptor %d, %d bytes, %s", descriptor, length,
                              end == '\n' ? "line feed" : "NUL")
                    << descriptor << bytes << text;
            }
        }
    }
}

void TestEdid::textEnds()
{
    QFETCH(int, descriptor);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, text);

    // The same payload is decoded once as a name and once as a serial, since both follow the same
    // rules for where a text ends.
    for (const quint8 tag : {quint8(0xFC), quint8(0xFF)}) {
        const MonitorRecord record =
            decoded(EdidBlock().descriptor(descriptor, tag, payload).bytes());
        const char *field = tag == 0xFC ? record.modelName : record.serialText;
        const int size = tag == 0xFC ? int(sizeof record.modelName) : int(sizeof record.serialText);
        const QByteArray whole(field, size);
        QCOMPARE(whole.left(text.size()), text);
        // The filler bytes 0x01 must not show up behind the text, so the rest of the array has to
        // be zero.
        QCOMPARE(whole.mid(text.size()), QByteArray(size - text.size(), '\0'));
    }
}

void TestEdid::lastTextOfAnExactBlock()
{
    // A heap buffer of exactly one block whose last descriptor's text fills its payload to
    // byte 125: a sanitizer build sees any read past the buffer.
    const QByteArray block = EdidBlock()
                                 .descriptor(2, 0xFF, "SSSSSSSSSSSSS")
                                 .descriptor(3, 0xFC, "MMMMMMMMMMMMM")
                                 .bytes();
    // A QByteArray keeps a NUL behind its data, so reading one byte too far in it would go
    // unnoticed; this buffer has nothing behind byte 127.
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[128]);
    std::memcpy(buffer.get(), block.constData(), 128);
    MonitorRecord record{};
    QVERIFY(decodeEdid(buffer.get(), 128, record));
    QCOMPARE(QByteArray(record.modelName), QByteArray("MMMMMMMMMMMMM"));
    QCOMPARE(QByteArray(record.serialText), QByteArray("SSSSSSSSSSSSS"));
}

// The clock byte counts in steps of 10 MHz. The flag bits are 0x01 and 0x02 for the minimum and
// maximum vertical rate, 0x04 and 0x08 for the horizontal ones.
void TestEdid::rangeLimits_data()
{
    QTest::addColumn<quint8>("revision");
    QTest::addColumn<quint8>("flags");
    QTest::addColumn<quint8>("clockByte");
    QTest::addColumn<QList<int>>("rates"); // min and max horizontal, min and max vertical
    QTest::addColumn<uint>("clock");

    const QList<int> plain = {0x1E, 0x51, 0x38, 0x4C};
    QTest::newRow("170 MHz") << quint8(3) << quint8(0) << quint8(17) << plain << 170u;
    // 255 must not be multiplied into 2550 MHz; the next row shows that 254 is still an ordinary
    // value.
    QTest::newRow("255 means not given") << quint8(3) << quint8(0) << quint8(255) << plain << 0u;
    QTest::newRow("2540 MHz") << quint8(3) << quint8(0) << quint8(254) << plain << 2540u;
    // EDID 1.4 adds 255 to a rate whose offset flag is set.
    QTest::newRow("1.4, maximum horizontal")
        << quint8(4) << quint8(0x08) << quint8(17) << QList<int>{0x1E, 0x150, 0x38, 0x4C} << 170u;
    // 30 + 255 = 285 is 0x11D, and 81 + 255 = 336 is 0x150. These no longer fit in a byte.
    QTest::newRow("1.4, both horizontal")
        << quint8(4) << quint8(0x0C) << quint8(17) << QList<int>{0x11D, 0x150, 0x38, 0x4C} << 170u;
    QTest::newRow("1.4, maximum vertical")
        << quint8(4) << quint8(0x02) << quint8(17) << QList<int>{0x1E, 0x51, 0x38, 0x14B} << 170u;
    QTest::newRow("1.4, both vertical")
        << quint8(4) << quint8(0x03) << quint8(17) << QList<int>{0x1E, 0x51, 0x137, 0x14B} << 170u;
    QTest::newRow("1.4, all four") << quint8(4) << quint8(0x0F) << quint8(17)
                                   << QList<int>{0x11D, 0x150, 0x137, 0x14B} << 170u;
    // 0x05 sets both minimum flags without their maximum flags, and no rate changes. Raising the
    // minimum alone would turn 30-81 kHz into 285-81.
    QTest::newRow("1.4, a minimum flag alone is reserved")
        << quint8(4) << quint8(0x05) << quint8(17) << plain << 170u;
    // The upper four bits have nothing to do with the rates and must be masked out.
    QTest::newRow("1.4, other bits of the byte")
        << quint8(4) << quint8(0xF0) << quint8(17) << plain << 170u;
    QTest::newRow("1.5 reads the flags too") << quint8(5) << quint8(0x0F) << quint8(17)
                                             << QList<int>{0x11D, 0x150, 0x137, 0x14B} << 170u;
    // The same flags as in the row above, but before revision 4 they must not change any rate.
    QTest::newRow("1.3 reserves the byte")
        << quint8(3) << quint8(0x0F) << quint8(17) << plain << 170u;
}

void TestEdid::rangeLimits()
{
    QFETCH(quint8, revision);
    QFETCH(quint8, flags);
    QFETCH(quint8, clockByte);
    QFETCH(QList<int>, rates);
    QFETCH(uint, clock);

    // The descriptor stores the vertical pair first, 56 and 76 Hz, then the horizontal pair, 30
    // and 81 kHz; the rows list the horizontal pair first.
    const QByteArray limits = QByteArrayLiteral("\x38\x4C\x1E\x51") + char(clockByte);
    // The flags go to 54 + 3 x 18 + 4 = 112, the byte between the last descriptor's tag at 111 and
    // its payload at 113.
    const MonitorRecord record = decoded(EdidBlock()
                                             .set({{18, 1}, {19, revision}})
                                             .descriptor(3, 0xFD, limits)
                                             .set(54 + 3 * 18 + 4, flags)
                                             .bytes());
    QCOMPARE(QList<int>({record.minHorizontalRate, record.maxHorizontalRate, record.minVerticalRate,
                         record.maxVerticalRate}),
             rates);
    QCOMPARE(record.maxPixelClock, clock);
}

void TestEdid::noRangeLimits()
{
    // Neither version 1.4 nor any flag gives rates without the descriptor.
    const MonitorRecord none = decoded(EdidBlock().set({{18, 1}, {19, 4}}).bytes());
    QCOMPARE(none.maxPixelClock, 0u);
    QCOMPARE(int(none.maxVerticalRate), 0);
    QCOMPARE(int(none.maxHorizontalRate), 0);
}

void TestEdid::offsetFlagsOfVersion2AreNotRead()
{
    // Only EDID 1.x from revision 4 on defines the flags.
    const MonitorRecord record = decoded(EdidBlock()
                                             .set({{18, 2}, {19, 4}})
                                             .descriptor(0, 0xFD, "\x38\x4C\x1E\x51\x11")
                                             .set(54 + 4, 0x0F)
                                             .bytes());
    QCOMPARE(int(record.maxHorizontalRate), 0x51);
    QCOMPARE(int(record.maxVerticalRate), 0x4C);
}

void TestEdid::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray valid = EdidBlock().set({{8, 0x4C}, {9, 0x2D}}).bytes();
    QByteArray sumOfOne = valid;
    // Changed after bytes() has made the checksum, so the header is right and the sum alone is
    // wrong.
    sumOfOne[127] = char(sumOfOne[127] + 1);
    // Here the header byte is changed before bytes(), so the checksum fits and the header check
    // alone can refuse the block. Byte 7, like byte 0, has to be 0x00.
    QByteArray badHeader = EdidBlock().set(7, 0xFF).bytes();
    QByteArray zeroHeader = EdidBlock().set(0, 0xFF).bytes();

    QTest::newRow("checksum off by one") << sumOfOne;
    QTest::newRow("last header byte") << badHeader;
    QTest::newRow("first header byte") << zeroHeader;
    // 128 zeros sum to 0 and pass the checksum, so the header has to refuse them.
    QTest::newRow("all zero") << QByteArray(128, '\0');
    // Cut from a valid block, so nothing but the length is wrong.
    QTest::newRow("127 bytes") << valid.left(127);
    QTest::newRow("empty") << QByteArray();
}

void TestEdid::refused()
{
    QFETCH(QByteArray, bytes);

    // The record starts out filled, because a decoder that cleared it before checking the block
    // would go unnoticed with an empty one.
    const MonitorRecord before = earlierRecord();
    MonitorRecord record = before;
    QVERIFY(!decodeEdid(edidData(bytes), std::size_t(bytes.size()), record));
    QVERIFY(sameBytes(record, before));
}

// Only the base block's own checksum decides; what follows it is neither decoded nor checked.
void TestEdid::extensionBlocks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");

    const QByteArray base = EdidBlock().set({{8, 0x4C}, {9, 0x2D}, {126, 1}}).bytes();
    QByteArray extension(128, '\0');
    extension[0] = char(0x02);
    // 0x02 + 0xFE = 0x100, so the extension's bytes sum to 0 modulo 256. Setting byte 5 to 1 in
    // the copy below breaks that.
    extension[127] = char(0xFE);
    QByteArray badExtension = extension;
    badExtension[5] = char(0x01);
    // The whole buffer sums to 0, but the base block alone doesn't: the name it gives is not
    // the one its checksum was made for.
    QByteArray badBase = base;
    // The base block's sum grows by one and the extension's falls by one further down, so a
    // checksum over all 256 bytes would accept the pair.
    badBase[60] = char(badBase[60] + 1);
    QByteArray compensatingExtension = extension;
    compensatingExtension[127] = char(compensatingExtension[127] - 1);

    QTest::newRow("both blocks sum to zero") << base + extension << true;
    QTest::newRow("valid base block, broken extension") << base + badExtension << true;
    QTest::newRow("broken base block, compensating extension")
        << badBase + compensatingExtension << false;
    QTest::newRow("valid base block, 0xFF padding") << base + QByteArray(128, '\xFF') << true;
    // Ten more bytes don't make a block, and their sum isn't 0; the base block is accepted all the
    // same.
    QTest::newRow("trailing partial block") << base + QByteArray(9, '\0') + '\x01' << true;
}

void TestEdid::extensionBlocks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);

    const MonitorRecord before = earlierRecord();
    MonitorRecord record = before;
    QCOMPARE(decodeEdid(edidData(bytes), std::size_t(bytes.size()), record), accepted);
    // The accepted block was decoded over the 0x5A pattern and is compared with one decoded into
    // an empty record. They match only if decoding replaces the whole record, so nothing of an
    // earlier monitor stays behind.
    if (accepted)
        QVERIFY(sameBytes(record, decoded(bytes.left(128))));
    else
        QVERIFY(sameBytes(record, before));
}

void TestEdid::shortBufferIsNeverReadPastItsEnd()
{
    // Exactly-sized heap buffers, so that a sanitizer build sees any read past the end.
    const QByteArray block = EdidBlock().bytes();
    // No data at all, part of the header, the whole header and one byte less than a block: each
    // has to be refused by its length.
    for (std::size_t length : {std::size_t(0), std::size_t(1), std::size_t(8), std::size_t(127)}) {
        std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[length ? length : 1]);
        std::memcpy(buffer.get(), block.constData(), length);
        MonitorRecord record{};
        QVERIFY(!decodeEdid(buffer.get(), length, record));
    }
    MonitorRecord record{};
    // The length alone would be enough for a block, so the null pointer needs a check of its own.
    QVERIFY(!decodeEdid(nullptr, 128, record));
}

void TestEdid::decodedRecordInvariants()
{
    // Every payload byte non-zero and no line feed: the texts fill their arrays.
    const MonitorRecord record = decoded(EdidBlock()
                                             .set({{8, 0x4C}, {9, 0x2D}})
                                             .descriptor(0, 0xFC, "MMMMMMMMMMMMM")
                                             .descriptor(1, 0xFF, "SSSSSSSSSSSSS")
                                             .bytes());
    // The last element of each text array must stay NUL even when the text is as long as its
    // descriptor allows, since the arrays are read as C strings.
    QCOMPARE(record.modelName[sizeof record.modelName - 1], '\0');
    QCOMPARE(record.serialText[13], '\0');
    QCOMPARE(record.manufacturerName[13], '\0');
    QCOMPARE(record.manufacturerCode[3], '\0');
    QCOMPARE(record.productCode[4], '\0');
    // The EDID holds no Windows description, so the caller has to fill it in after decoding.
    QCOMPARE(QByteArray(record.windowsDescription), QByteArray());
    QCOMPARE(record.maxPixelClock, 0u);
    QVERIFY(record.valid);
}

// Runs the tests without creating an application object, so nothing here may depend on an event
// loop.
QTEST_APPLESS_MAIN(TestEdid)
#include "tst_edid.moc"
