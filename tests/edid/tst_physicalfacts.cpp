// SPDX-License-Identifier: MIT
#include "edidblock.h"
#include "physicalfacts.h"

#include <QtTest>

using tessellon::decodePhysicalFacts;
using tessellon::PhysicalFacts;

// The physical facts on blocks built byte by byte, at the edges of their rules; the corpus
// test beside edid-decode covers the common cases.
class TestPhysicalFacts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its rows by name: `imageSize` runs once for each row of
    // `imageSize_data`. Rename both together, or the QFETCH calls find no data.
    void imageSize_data();
    void imageSize();
    void nativeMode_data();
    void nativeMode();
    void displayParameters_data();
    void displayParameters();
    void chromaticity();
    void hdrStaticMetadata_data();
    void hdrStaticMetadata();
    void displayIdNativeMode_data();
    void displayIdNativeMode();
    void displayIdImageSize_data();
    void displayIdImageSize();
    void displayIdHdr_data();
    void displayIdHdr();
    void refused_data();
    void refused();
};

namespace {

// 1920x1080 at 60 Hz (148.5 MHz, 2200 x 1125 in all), stating `widthMm` x `heightMm`.
QByteArray fullHd(int widthMm, int heightMm)
{
    // The clock is in units of 10 kHz. 148500000 / (2200 x 1125) is exactly 60, so rows can expect
    // 60.0.
    return detailedTiming(14850, 1920, 280, 1080, 45, widthMm, heightMm);
}

// A digital EDID 1.4 base block of `widthCm` x `heightCm` with `extensions` counted in byte 126.
EdidBlock baseBlock(std::uint8_t widthCm = 52, std::uint8_t heightCm = 29,
                    std::uint8_t extensions = 0)
{
    // Bytes 18 and 19 give version 1.4, 0xB5 means digital with 10 bits over DisplayPort, and 120
    // means gamma (120 + 100) / 100 = 2.2. No detailed timing is set here. Byte 126 only states a
    // count: the caller must append the extension blocks.
    return EdidBlock().set({{18, 1},
                            {19, 4},
                            {20, 0xB5},
                            {21, widthCm},
                            {22, heightCm},
                            {23, 120},
                            {126, extensions}});
}

// Builds the payload of a CTA-861 data block with tag 7, whose first byte is the extended tag; 6
// marks HDR static metadata. A string literal passed here ends at its first zero byte, so payloads
// with zeros in them come from `fromHex`.
QByteArray hdrBlock(const QByteArray &afterExtendedTag)
{
    return QByteArray(1, '\x06') + afterExtendedTag;
}

// For EDIDs that must decode. A refusal here means that the test data is wrong, so it ends the
// program; QVERIFY can't be used in a function that returns a value.
PhysicalFacts facts(const QByteArray &bytes)
{
    PhysicalFacts decoded;
    if (!decodePhysicalFacts(edidData(bytes), std::size_t(bytes.size()), decoded))
        qFatal("test EDID was refused");
    return decoded;
}

// QCOMPARE can compare and print a QSize.
QSize size(tessellon::Extent extent)
{
    return QSize(extent.width, extent.height);
}

// The names come out in the order of HdrTransferFunctionNames, whatever the EDID holds, so
// expected lists must keep that order. A bit without a name in that table adds nothing.
QStringList transferFunctions(const PhysicalFacts &facts)
{
    QStringList names;
    for (const auto &[function, name] : tessellon::HdrTransferFunctionNames) {
        if (facts.hdr.transferFunctions & function)
            names.append(QString::fromLatin1(name));
    }
    return names;
}

} // namespace

// The base block gives whole centimetres, the timing millimetres. The finer size is expected only
// where both sides lie within 15 mm of the centimetres and the two pairs of numbers aren't the
// same; otherwise the centimetres times ten stand.
void TestPhysicalFacts::imageSize_data()
{
    QTest::addColumn<QByteArray>("edid");
    QTest::addColumn<QSize>("monitorSize");

    const auto withTiming = [](int widthCm, int heightCm, int widthMm, int heightMm) {
        return baseBlock(std::uint8_t(widthCm), std::uint8_t(heightCm))
            .descriptorBytes(0, fullHd(widthMm, heightMm))
            .bytes();
    };
    QTest::newRow("mm agree") << withTiming(52, 29, 521, 293) << QSize(521, 293);
    // 615 - 600 and 340 - 325 are both 15, so the limit itself still agrees.
    QTest::newRow("15 mm off on each side") << withTiming(60, 34, 615, 325) << QSize(615, 325);
    // One side out of range is enough to drop the timing's size as a whole: the height agrees
    // here.
    QTest::newRow("16 mm off in width") << withTiming(60, 34, 616, 340) << QSize(600, 340);
    QTest::newRow("16 mm off in height") << withTiming(60, 34, 600, 324) << QSize(600, 340);
    QTest::newRow("canned mm of a television") << withTiming(115, 65, 708, 398) << QSize(1150, 650);
    QTest::newRow("cm in the mm fields") << withTiming(52, 29, 52, 29) << QSize(520, 290);
    // 1 mm lies within 15 mm of 1 cm: only the rule of the same two numbers refuses it.
    QTest::newRow("cm in the mm fields, within 15 mm") << withTiming(1, 1, 1, 1) << QSize(10, 10);
    // 1 mm is 9 mm off and 10 mm is exact. Just one of the two numbers repeats the centimetres, so
    // the size stands.
    QTest::newRow("one cm number in the mm fields") << withTiming(1, 1, 1, 10) << QSize(1, 10);
    QTest::newRow("aspect ratio in the mm fields") << withTiming(52, 29, 16, 9) << QSize(520, 290);
    // 0 mm lies within 15 mm of 10 mm, so closeness alone would let this through: a size of zero
    // must be refused in its own right.
    QTest::newRow("timing states no size") << withTiming(1, 1, 0, 0) << QSize(10, 10);
    QTest::newRow("no timing") << baseBlock(52, 29).bytes() << QSize(520, 290);
    // Without centimetres there is nothing to check the timing's millimetres against, so no size
    // is given.
    QTest::newRow("no base size") << withTiming(0, 0, 521, 293) << QSize(0, 0);
    // With a height of 0 the width byte holds an aspect ratio in EDID 1.4, here (79 + 99) / 100 =
    // 1.78, and must not be read as 79 cm.
    QTest::newRow("aspect ratio in the base block") << withTiming(79, 0, 521, 293) << QSize(0, 0);
    QTest::newRow("portrait panel") << withTiming(29, 52, 293, 521) << QSize(293, 521);
    QTest::newRow("timing of the CTA-861 extension")
        << baseBlock(52, 29, 1).bytes() + CtaBlock().timing(fullHd(521, 293)).bytes()
        << QSize(521, 293);
}

// Also the body of displayIdImageSize, so both data functions must offer the columns `edid` and
// `monitorSize`.
void TestPhysicalFacts::imageSize()
{
    QFETCH(QByteArray, edid);
    QFETCH(QSize, monitorSize);
    QCOMPARE(size(facts(edid).monitorSize), monitorSize);
}

// The first usable detailed timing gives the native mode: base block first, then the first valid
// CTA-861 extension. An invalid QSize() in a row stands for no timing found and is compared as
// 0x0.
void TestPhysicalFacts::nativeMode_data()
{
    QTest::addColumn<QByteArray>("edid");
    QTest::addColumn<QSize>("resolution");
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("interlaced");

    // 74250000 / (1650 x 750) is 60 Hz. Its size in pixels differs from fullHd's, so a row shows
    // which timing was taken.
    const QByteArray hd720 = detailedTiming(7425, 1280, 370, 720, 30, 521, 293);
    // Display descriptors share the four 18-byte slots with timings; the search must pass over the
    // name and range limits to reach the third slot.
    const QByteArray descriptorsFirst = baseBlock()
                                            .descriptor(0, 0xFC, "Name\n")
                                            .descriptor(1, 0xFD)
                                            .descriptorBytes(2, fullHd(521, 293))
                                            .bytes();
    QTest::newRow("base block") << baseBlock().descriptorBytes(0, fullHd(521, 293)).bytes()
                                << QSize(1920, 1080) << 60.0 << false;
    QTest::newRow("after display descriptors")
        << descriptorsFirst << QSize(1920, 1080) << 60.0 << false;
    // 1080i: 540 lines a field, 562.5 in all.
    QTest::newRow("interlaced") << baseBlock()
                                       .descriptorBytes(
                                           0, detailedTiming(7425, 1920, 280, 540, 22, 0, 0, true))
                                       .bytes()
                                << QSize(1920, 1080) << 60.0 << true;
    // 533250000 / 8888000 is about 59.997: the rate must not be rounded to 60.
    QTest::newRow("4K at 59.997 Hz")
        << baseBlock().descriptorBytes(0, detailedTiming(53325, 3840, 160, 2160, 62, 0, 0)).bytes()
        << QSize(3840, 2160) << 533250000.0 / (4000 * 2222) << false;
    QTest::newRow("base block before the extension")
        << baseBlock(52, 29, 1).descriptorBytes(0, fullHd(521, 293)).bytes() +
               CtaBlock().timing(hd720).bytes()
        << QSize(1920, 1080) << 60.0 << false;
    QTest::newRow("first CTA-861 extension")
        << baseBlock(52, 29, 2).bytes() + CtaBlock().timing(hd720).bytes() +
               CtaBlock().timing(fullHd(521, 293)).bytes()
        << QSize(1280, 720) << 60.0 << false;
    // The first valid CTA-861 extension settles the question even when it has no timing.
    QTest::newRow("not the second CTA-861 extension")
        << baseBlock(52, 29, 2).bytes() + CtaBlock().bytes() + CtaBlock().timing(hd720).bytes()
        << QSize() << 0.0 << false;
    // The 128 bytes of a block must add up to 0 modulo 256, so raising the last one by 1 breaks
    // the sum.
    QByteArray broken = CtaBlock().timing(fullHd(521, 293)).bytes();
    broken[127] = char(broken[127] + 1);
    QTest::newRow("a CTA-861 extension with a wrong checksum doesn't count")
        << baseBlock(52, 29, 2).bytes() + broken + CtaBlock().timing(hd720).bytes()
        << QSize(1280, 720) << 60.0 << false;
    // The block starts with 0x70, the tag of DisplayID, where CTA-861 has 0x02. It is passed over,
    // and the CTA-861 block after it still counts as the first.
    QTest::newRow("an extension other than CTA-861 doesn't count")
        << baseBlock(52, 29, 2).bytes() + EdidBlock::sealed(QByteArray(128, '\x70')) +
               CtaBlock().timing(hd720).bytes()
        << QSize(1280, 720) << 60.0 << false;
    QTest::newRow("extension not counted in byte 126")
        << baseBlock(52, 29, 0).bytes() + CtaBlock().timing(hd720).bytes() << QSize() << 0.0
        << false;
    // Byte 126 promises three extensions, but the bytes hold one whole block and 100 bytes of a
    // second. Reading must stop at the end of the bytes and keep what the whole block gave.
    QTest::newRow("counted extension not in the bytes")
        << baseBlock(52, 29, 3).bytes() + CtaBlock().timing(hd720).bytes() + QByteArray(100, 'x')
        << QSize(1280, 720) << 60.0 << false;
    // Offset 0 says that the extension has neither timings nor data blocks.
    QTest::newRow("no timings") << baseBlock(52, 29, 1).bytes() +
                                       CtaBlock().timingsOffset(0).bytes()
                                << QSize() << 0.0 << false;
    // The header takes bytes 0 to 3, so timings can't start at 3. The timing that is present must
    // not be found.
    QTest::newRow("timings offset inside the header")
        << baseBlock(52, 29, 1).bytes() + CtaBlock().timing(hd720).timingsOffset(3).bytes()
        << QSize() << 0.0 << false;
    // Data starts at byte 4, so 106 bytes put the timing at 110. Its 18 bytes would reach 127,
    // where the checksum is.
    QTest::newRow("no room for a timing before the checksum")
        << baseBlock(52, 29, 1).bytes() +
               CtaBlock().raw(QByteArray(106, '\0')).timing(hd720).bytes()
        << QSize() << 0.0 << false;
    // The clock of 10 MHz makes this a timing, but its total is 0 x 0 pixels. The rate must come
    // out as 0 instead of a division by zero.
    QTest::newRow("no blanking")
        << baseBlock().descriptorBytes(0, detailedTiming(1000, 0, 0, 0, 0, 0, 0)).bytes()
        << QSize(0, 0) << 0.0 << false;
    // Under 10 MHz a descriptor is no timing (1x1 at 38.6 Hz in real EDIDs): the next one is.
    const QByteArray slow = detailedTiming(999, 1, 0, 1, 0, 0, 0);
    QTest::newRow("under 10 MHz")
        << baseBlock().descriptorBytes(0, slow).descriptorBytes(1, fullHd(521, 293)).bytes()
        << QSize(1920, 1080) << 60.0 << false;
    // The limit itself counts as a timing: 1000 x 10 kHz over a single pixel is 1e7 Hz.
    QTest::newRow("10 MHz")
        << baseBlock().descriptorBytes(0, detailedTiming(1000, 1, 0, 1, 0, 0, 0)).bytes()
        << QSize(1, 1) << 1e7 << false;
    QTest::newRow("under 10 MHz only")
        << baseBlock().descriptorBytes(0, slow).bytes() << QSize() << 0.0 << false;
    // The limit holds inside the extension too: its first descriptor is passed over and its second
    // taken.
    QTest::newRow("under 10 MHz, then the CTA-861 extension's")
        << baseBlock(52, 29, 1).descriptorBytes(0, slow).bytes() +
               CtaBlock().timing(slow).timing(hd720).bytes()
        << QSize(1280, 720) << 60.0 << false;
    // 1080i whose two border lines a field edid-decode takes out of the field's 562.5 lines.
    QTest::newRow("interlaced with a vertical border")
        << baseBlock()
               .descriptorBytes(0, QByteArray::fromHex("011d8018711c1620582c250010092100029e"))
               .bytes()
        << QSize(1920, 1080) << 74250000.0 / (2200 * 558.5) << true;
}

// Also the body of displayIdNativeMode, so a column added here must be added to both data
// functions.
void TestPhysicalFacts::nativeMode()
{
    QFETCH(QByteArray, edid);
    QFETCH(QSize, resolution);
    QFETCH(double, rate);
    QFETCH(bool, interlaced);

    const PhysicalFacts decoded = facts(edid);
    // QSize() is -1 x -1, while a decode without a timing leaves 0 x 0.
    QCOMPARE(size(decoded.nativeResolution), resolution.isValid() ? resolution : QSize(0, 0));
    QCOMPARE(decoded.nativeRefreshRate, rate);
    QCOMPARE(decoded.nativeInterlaced, interlaced);
}

// Byte 20 of a digital EDID 1.4 holds 1 in bit 7, the depth in bits 6 to 4 and the interface in
// bits 3 to 0. 0xB5 is 1 011 0101: depth code 3 is 2 x 3 + 4 = 10 bits, interface 5 is
// DisplayPort.
void TestPhysicalFacts::displayParameters_data()
{
    QTest::addColumn<int>("revision");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("gammaByte");
    QTest::addColumn<double>("gamma");
    QTest::addColumn<int>("bitsPerColor");
    QTest::addColumn<QString>("videoInterface");

    QTest::newRow("DisplayPort, 10 bits") << 4 << 0xB5 << 120 << 2.2 << 10 << "DisplayPort";
    QTest::newRow("HDMI-a, 8 bits") << 4 << 0xA2 << 120 << 2.2 << 8 << "HDMI-a";
    QTest::newRow("HDMI-b, 6 bits") << 4 << 0x93 << 120 << 2.2 << 6 << "HDMI-b";
    QTest::newRow("MDDI, 12 bits") << 4 << 0xC4 << 120 << 2.2 << 12 << "MDDI";
    QTest::newRow("DVI, 14 bits") << 4 << 0xD1 << 120 << 2.2 << 14 << "DVI";
    QTest::newRow("16 bits") << 4 << 0xE5 << 120 << 2.2 << 16 << "DisplayPort";
    QTest::newRow("undefined depth and interface") << 4 << 0x80 << 120 << 2.2 << 0 << "";
    // Depth code 7 would come to 18 bits by the formula, but it is reserved and must give 0. The
    // interface beside it is still read.
    QTest::newRow("reserved depth") << 4 << 0xF5 << 120 << 2.2 << 0 << "DisplayPort";
    QTest::newRow("reserved interface") << 4 << 0xA6 << 120 << 2.2 << 8 << "";
    // The same byte as in the first row: the depth and interface codes came with EDID 1.4, so
    // revision 3 must leave both unset.
    QTest::newRow("EDID 1.3 digital") << 3 << 0xB5 << 120 << 2.2 << 0 << "";
    // With bit 7 clear the other bits describe analog signals and must not be read as depth or
    // interface.
    QTest::newRow("analog") << 4 << 0x0E << 120 << 2.2 << 0 << "analog";
    // 0xFF says that the gamma is stored elsewhere; the formula would make it 3.55.
    QTest::newRow("gamma elsewhere") << 4 << 0xB5 << 0xFF << 0.0 << 10 << "DisplayPort";
    QTest::newRow("gamma 1.0") << 4 << 0xB5 << 0 << 1.0 << 10 << "DisplayPort";
    // The highest code that is a gamma: (254 + 100) / 100.
    QTest::newRow("gamma 3.54") << 4 << 0xB5 << 254 << 3.54 << 10 << "DisplayPort";
}

void TestPhysicalFacts::displayParameters()
{
    QFETCH(int, revision);
    QFETCH(int, input);
    QFETCH(int, gammaByte);
    QFETCH(double, gamma);
    QFETCH(int, bitsPerColor);
    QFETCH(QString, videoInterface);

    // Writes over three bytes that baseBlock has already filled. Whatever a row doesn't name stays
    // a valid EDID 1.4 block.
    const PhysicalFacts decoded = facts(baseBlock()
                                            .set({{19, std::uint8_t(revision)},
                                                  {20, std::uint8_t(input)},
                                                  {23, std::uint8_t(gammaByte)}})
                                            .bytes());
    QCOMPARE(decoded.gamma, gamma);
    QCOMPARE(decoded.bitsPerColor, bitsPerColor);
    QCOMPARE(QString::fromLatin1(tessellon::videoInterfaceName(decoded.videoInterface)),
             videoInterface);
}

void TestPhysicalFacts::chromaticity()
{
    // Each coordinate's 10 bits differ, and so do their low bits, so that a coordinate read
    // from another's bits shows: red x 0b1010000000 + 0b01, red y ...
    const std::uint8_t high[8] = {0xA0, 0x55, 0x4D, 0x99, 0x26, 0x0F, 0x50, 0x54};
    const std::uint8_t low[8] = {1, 2, 3, 0, 2, 1, 0, 3};
    EdidBlock block = baseBlock();
    // Four coordinates share a byte, the first in the top two bits: 1, 2, 3, 0 give 01 10 11 00,
    // or 0x6C. Red and green are in byte 25, blue and white in byte 26.
    block.set(25, std::uint8_t(low[0] << 6 | low[1] << 4 | low[2] << 2 | low[3]));
    block.set(26, std::uint8_t(low[4] << 6 | low[5] << 4 | low[6] << 2 | low[7]));
    // Bytes 27 to 34 hold the upper eight bits, in the same order as `high`.
    for (int i = 0; i < 8; ++i)
        block.set(27 + i, high[i]);
    const tessellon::Chromaticity c = facts(block.bytes()).chromaticity;
    // The order must match that of `high` and `low`, as the loop below pairs them by index.
    const double coordinates[8] = {c.red.x,  c.red.y,  c.green.x, c.green.y,
                                   c.blue.x, c.blue.y, c.white.x, c.white.y};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(coordinates[i], (high[i] << 2 | low[i]) / 1024.0);
    // 0xA0 x 4 + 1 is 641: a figure worked out by hand, which doesn't lean on the formula in the
    // loop.
    QCOMPARE(c.red.x, 641 / 1024.0);
}

// The rows shorten, misplace or damage one HDR block to show which bytes are needed for which
// fact. A luminance of 0.0 means not stated.
void TestPhysicalFacts::hdrStaticMetadata_data()
{
    QTest::addColumn<QByteArray>("edid");
    QTest::addColumn<QStringList>("transferFunctions");
    QTest::addColumn<double>("maxLuminance");
    QTest::addColumn<double>("maxFrameAverageLuminance");
    QTest::addColumn<double>("minLuminance");

    // Byte 126 is set from the length of the list, so the count and the appended blocks can't
    // disagree.
    const auto withExtensions = [](std::initializer_list<QByteArray> extensions) {
        QByteArray edid = baseBlock(52, 29, std::uint8_t(extensions.size())).bytes();
        for (const QByteArray &extension : extensions)
            edid += extension;
        return edid;
    };
    const auto with = [&withExtensions](const CtaBlock &cta) {
        return withExtensions({cta.bytes()});
    };
    const QStringList all{"sdr", "hdr", "pq", "hlg"};
    // 96 stands for 50 x 2^3 = 400 cd/m², 64 for 200; 51 of 255 is a fifth.
    const QByteArray full = hdrBlock(QByteArray::fromHex("0f016040330000"));
    const QByteArray videoBlock = QByteArray::fromHex("0110");

    // The first six bytes are the extended tag, transfer functions, descriptor type, maximum,
    // frame average and minimum. The minimum is 400 x (51 / 255)² / 100 = 0.16 cd/m².
    QTest::newRow("every field") << with(CtaBlock().dataBlock(7, full.left(6))) << all << 400.0
                                 << 200.0 << 0.16;
    // Code 0 marks a maximum not indicated, and a minimum without its maximum is none.
    QTest::newRow("code values 0")
        << with(CtaBlock().dataBlock(7, hdrBlock(QByteArray::fromHex("0501000000"))))
        << QStringList{"sdr", "pq"} << 0.0 << 0.0 << 0.0;
    // The minimum is coded as a share of the maximum, so it falls away with it; the frame average
    // stands on its own and stays.
    QTest::newRow("maximum not indicated, the others given")
        << with(CtaBlock().dataBlock(7, hdrBlock(QByteArray::fromHex("0501004033"))))
        << QStringList{"sdr", "pq"} << 0.0 << 200.0 << 0.0;
    QTest::newRow("frame average not indicated")
        << with(CtaBlock().dataBlock(7, hdrBlock(QByteArray::fromHex("0501600033"))))
        << QStringList{"sdr", "pq"} << 400.0 << 0.0 << 0.16;
    QTest::newRow("no luminances")
        << with(CtaBlock().dataBlock(7, full.left(3))) << all << 0.0 << 0.0 << 0.0;
    QTest::newRow("maximum only") << with(CtaBlock().dataBlock(7, full.left(4))) << all << 400.0
                                  << 0.0 << 0.0;
    QTest::newRow("no minimum") << with(CtaBlock().dataBlock(7, full.left(5))) << all << 400.0
                                << 200.0 << 0.0;
    QTest::newRow("longer than it knows")
        << with(CtaBlock().dataBlock(7, full)) << all << 400.0 << 200.0 << 0.16;
    // 0x34 sets bits 2, 4 and 5. Bit 2 is PQ; the other two have no meaning yet and must not show
    // up.
    QTest::newRow("reserved transfer functions")
        << with(CtaBlock().dataBlock(7, hdrBlock("\x34\x01"))) << QStringList{"pq"} << 0.0 << 0.0
        << 0.0;
    // The transfer functions are there but the descriptor type byte isn't, so the block as a whole
    // counts for nothing.
    QTest::newRow("too short") << with(CtaBlock().dataBlock(7, hdrBlock("\x0f"))) << QStringList()
                               << 0.0 << 0.0 << 0.0;
    // The walk must step over another tag, another extended tag and a tag 7 block of length 0,
    // which has no extended tag byte to read.
    QTest::newRow("after other data blocks") << with(CtaBlock()
                                                         .dataBlock(2, videoBlock)
                                                         .dataBlock(7, "\x05\x01")
                                                         .dataBlock(7, {})
                                                         .dataBlock(7, full.left(6)))
                                             << all << 400.0 << 200.0 << 0.16;
    QTest::newRow("the first of two")
        << with(CtaBlock().dataBlock(7, hdrBlock("\x04\x01\x60")).dataBlock(7, full.left(6)))
        << QStringList{"pq"} << 400.0 << 0.0 << 0.0;
    // 0x2F announces 15 bytes, but the data area ends before byte 6.
    QTest::newRow("length past the data area")
        << with(CtaBlock().raw("\x2f\x01").timingsOffset(6)) << QStringList() << 0.0 << 0.0 << 0.0;
    // The first block's three bytes would be 5, 6 and 7, one past an area that ends before 7. The
    // walk must stop there and not go on to the HDR block.
    QTest::newRow("length past the data area, a good block after it")
        << with(CtaBlock().raw("\x23\x01\x02").dataBlock(7, full.left(6)).timingsOffset(7))
        << QStringList() << 0.0 << 0.0 << 0.0;
    // The HDR block takes bytes 4 to 10, but offset 8 ends the data area after byte 7.
    QTest::newRow("in the timings, not the data area")
        << with(CtaBlock().dataBlock(7, full.left(6)).timingsOffset(8)) << QStringList() << 0.0
        << 0.0 << 0.0;
    QTest::newRow("no data area") << with(CtaBlock().dataBlock(7, full.left(6)).timingsOffset(0))
                                  << QStringList() << 0.0 << 0.0 << 0.0;
    // Offset 200 points beyond the 128 bytes, so it can't serve as the end of a walk.
    QTest::newRow("data area past the checksum")
        << with(CtaBlock().dataBlock(7, full.left(6)).timingsOffset(200)) << QStringList() << 0.0
        << 0.0 << 0.0;
    // Data blocks came with revision 3 of the extension; the same bytes under revision 2 must be
    // ignored.
    QTest::newRow("revision 2 has no data blocks")
        << with(CtaBlock(2).dataBlock(7, full.left(6))) << QStringList() << 0.0 << 0.0 << 0.0;
    QByteArray broken = CtaBlock().dataBlock(7, full.left(6)).bytes();
    broken[127] = char(broken[127] - 1);
    QTest::newRow("wrong checksum")
        << withExtensions({broken}) << QStringList() << 0.0 << 0.0 << 0.0;
    // Unlike the timing, HDR facts may come from a second CTA-861 extension when the first has no
    // HDR block.
    QTest::newRow("second extension")
        << withExtensions({CtaBlock().bytes(), CtaBlock().dataBlock(7, full.left(6)).bytes()})
        << all << 400.0 << 200.0 << 0.16;
    // The first extension settles both its HDR facts and the timing: what a second says counts
    // for nothing.
    QTest::newRow("the first extension's, not a second's")
        << withExtensions({CtaBlock().dataBlock(7, full.left(6)).bytes(),
                           CtaBlock().dataBlock(7, hdrBlock("\x04\x01\x60")).bytes()})
        << all << 400.0 << 200.0 << 0.16;
}

void TestPhysicalFacts::hdrStaticMetadata()
{
    QFETCH(QByteArray, edid);
    QFETCH(QStringList, transferFunctions);
    QFETCH(double, maxLuminance);
    QFETCH(double, maxFrameAverageLuminance);
    QFETCH(double, minLuminance);

    const PhysicalFacts decoded = facts(edid);
    // The fetched column hides the function of the same name, hence the `::`.
    QCOMPARE(::transferFunctions(decoded), transferFunctions);
    QCOMPARE(decoded.hdr.maxLuminance, maxLuminance);
    QCOMPARE(decoded.hdr.maxFrameAverageLuminance, maxFrameAverageLuminance);
    QCOMPARE(decoded.hdr.minLuminance, minLuminance);
}

namespace {

// 1920x1080 at 60 Hz as a type I timing (148.5 MHz in units of 10 kHz) and as a type VII one
// (in units of 1 kHz).
QByteArray typeI(bool preferred = false, int hActive = 1920)
{
    // Blanking makes up for the active width, so the total stays 2200 and the rate 60 Hz: 1600
    // active pixels get 600 blank ones.
    return displayIdTiming(14850, hActive, 2200 - hActive, 1080, 45, preferred);
}

QByteArray typeVII(bool preferred = false, int hActive = 1920)
{
    return displayIdTiming(148500, hActive, 2200 - hActive, 1080, 45, preferred);
}

// A base block without a detailed timing, followed by `extensions`.
QByteArray withoutTiming(std::initializer_list<QByteArray> extensions, std::uint8_t widthCm = 52,
                         std::uint8_t heightCm = 29)
{
    QByteArray edid = baseBlock(widthCm, heightCm, std::uint8_t(extensions.size())).bytes();
    for (const QByteArray &extension : extensions)
        edid += extension;
    return edid;
}

} // namespace

// DisplayID's timings count where neither the base block nor CTA-861 has one. The preferred one
// wins, else the first; the 1600-pixel timings are there to show a wrong choice.
void TestPhysicalFacts::displayIdNativeMode_data()
{
    QTest::addColumn<QByteArray>("edid");
    QTest::addColumn<QSize>("resolution");
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("interlaced");

    const QByteArray hd720 = detailedTiming(7425, 1280, 370, 720, 30, 521, 293);
    QTest::newRow("type I, the first")
        << withoutTiming({DisplayIdBlock().dataBlock(0x03, typeI() + typeI(false, 1600)).bytes()})
        << QSize(1920, 1080) << 60.0 << false;
    QTest::newRow("type I, the preferred one")
        << withoutTiming(
               {DisplayIdBlock().dataBlock(0x03, typeI(false, 1600) + typeI(true)).bytes()})
        << QSize(1920, 1080) << 60.0 << false;
    // The search can't stop at the first timing it meets: a preferred one may still follow in a
    // later extension.
    QTest::newRow("preferred in a later block")
        << withoutTiming({DisplayIdBlock().dataBlock(0x03, typeI(false, 1600)).bytes(),
                          DisplayIdBlock().dataBlock(0x03, typeI(true)).bytes()})
        << QSize(1920, 1080) << 60.0 << false;
    QTest::newRow("the first of two preferred")
        << withoutTiming(
               {DisplayIdBlock().dataBlock(0x03, typeI(true) + typeI(true, 1600)).bytes()})
        << QSize(1920, 1080) << 60.0 << false;
    QTest::newRow("type VII in DisplayID 2.0")
        << withoutTiming({DisplayIdBlock(0x20).dataBlock(0x22, typeVII(true)).bytes()})
        << QSize(1920, 1080) << 60.0 << false;
    // 1080 lines a frame, 1125 in all, 562.5 a field.
    QTest::newRow("interlaced") << withoutTiming(
                                       {DisplayIdBlock()
                                            .dataBlock(0x03, displayIdTiming(7425, 1920, 280, 1080,
                                                                             45, true, true))
                                            .bytes()})
                                << QSize(1920, 1080) << 60.0 << true;
    // Being preferred doesn't save a timing of 9.99 MHz.
    QTest::newRow("under 10 MHz passed over")
        << withoutTiming({DisplayIdBlock()
                              .dataBlock(0x03, displayIdTiming(999, 1920, 280, 1080, 45, true) +
                                                   typeI(false, 1600))
                              .bytes()})
        << QSize(1600, 1080) << 60.0 << false;
    QTest::newRow("the base block's timing first")
        << baseBlock(52, 29, 1).descriptorBytes(0, hd720).bytes() +
               DisplayIdBlock().dataBlock(0x03, typeI(true)).bytes()
        << QSize(1280, 720) << 60.0 << false;
    // The CTA-861 extension before it settles all that CTA-861 can give: no timing, the HDR
    // block. The DisplayID extension after it must still be read.
    QTest::newRow("after a CTA-861 extension without a timing")
        << withoutTiming({CtaBlock().dataBlock(7, hdrBlock("\x04\x01\x60")).bytes(),
                          DisplayIdBlock().dataBlock(0x03, typeI(true)).bytes()})
        << QSize(1920, 1080) << 60.0 << false;
    // The kind of extension decides here, not its place: a CTA-861 timing wins even after a
    // preferred DisplayID one.
    QTest::newRow("the CTA-861 extension's first, in any order")
        << withoutTiming({DisplayIdBlock().dataBlock(0x03, typeI(true)).bytes(),
                          CtaBlock().timing(hd720).bytes()})
        << QSize(1280, 720) << 60.0 << false;
    QTest::newRow("a descriptor cut by its block's length")
        << withoutTiming({DisplayIdBlock().dataBlock(0x03, typeI(true).left(19)).bytes()})
        << QSize() << 0.0 << false;
    // A DisplayID section has a checksum of its own inside the 128-byte block, and both must be
    // right.
    QTest::newRow("wrong section checksum")
        << withoutTiming(
               {DisplayIdBlock().dataBlock(0x03, typeI()).brokenSectionChecksum().bytes()})
        << QSize() << 0.0 << false;
    QByteArray brokenBlock = DisplayIdBlock().dataBlock(0x03, typeI()).bytes();
    brokenBlock[127] = char(brokenBlock[127] + 1);
    QTest::newRow("wrong block checksum")
        << withoutTiming({brokenBlock}) << QSize() << 0.0 << false;
    // A 3-byte header and 20 bytes of timing need 23 bytes; the section admits to 22.
    QTest::newRow("data block past the section")
        << withoutTiming({DisplayIdBlock().dataBlock(0x03, typeI()).sectionLength(22).bytes()})
        << QSize() << 0.0 << false;
    // The first header announces 64 bytes, more than the section holds. Where the next block
    // starts is then unknown, so the good timing after it must not be used.
    QTest::newRow("a data block past the section ends the walk")
        << withoutTiming({DisplayIdBlock()
                              .raw(QByteArray::fromHex("7f0040"))
                              .dataBlock(0x03, typeI())
                              .bytes()})
        << QSize() << 0.0 << false;
    // Section data starts at byte 5, so 122 bytes would put the section's checksum on byte 127,
    // which is the block's own. The most that fits is 121.
    QTest::newRow("section past the block")
        << withoutTiming({DisplayIdBlock().dataBlock(0x03, typeI()).sectionLength(122).bytes()})
        << QSize() << 0.0 << false;
    QTest::newRow("version 3") << withoutTiming(
                                      {DisplayIdBlock(0x30).dataBlock(0x22, typeVII()).bytes()})
                               << QSize() << 0.0 << false;
}

void TestPhysicalFacts::displayIdNativeMode()
{
    // QFETCH reads the row of the running test, so this checks the DisplayID rows with the same
    // comparisons.
    nativeMode();
}

void TestPhysicalFacts::displayIdImageSize_data()
{
    QTest::addColumn<QByteArray>("edid");
    QTest::addColumn<QSize>("monitorSize");

    // Byte 126 says one extension, so `displayId` must be exactly one block.
    const auto withTiming = [](int widthCm, int heightCm, int widthMm, int heightMm,
                               const QByteArray &displayId) {
        return baseBlock(std::uint8_t(widthCm), std::uint8_t(heightCm), 1)
                   .descriptorBytes(0, fullHd(widthMm, heightMm))
                   .bytes() +
               displayId;
    };
    const auto parameters = [](int width, int height) {
        return DisplayIdBlock().dataBlock(0x01, displayIdParameters(width, height)).bytes();
    };
    // DisplayID 2.0 uses tag 0x21 for these parameters, and bit 7 of the block's revision switches
    // the unit from tenths of a millimetre to whole ones.
    const auto parameters20 = [](int width, int height, std::uint8_t revision) {
        return DisplayIdBlock(0x20)
            .dataBlock(0x21, displayIdParameters(width, height, 29), revision)
            .bytes();
    };
    // 309.5 mm rounds up to 310 and 200.4 down to 200. With no centimetres to check against,
    // DisplayID's size is taken as it is, while the timing's is still refused.
    QTest::newRow("no base size: DisplayID's, a half up")
        << withTiming(0, 0, 521, 293, parameters(3095, 2004)) << QSize(310, 200);
    QTest::newRow("no base size: below a half down")
        << withTiming(0, 0, 521, 293, parameters(3094, 2004)) << QSize(309, 200);
    // 0.4 mm rounds to 0, and a size with one side 0 is no size: 0 x 0 is expected, not 310 x 0.
    QTest::newRow("no base size, under half a mm")
        << withTiming(0, 0, 521, 293, parameters(3095, 4)) << QSize(0, 0);
    QTest::newRow("no base size, no DisplayID size")
        << withTiming(0, 0, 521, 293, parameters(0, 2004)) << QSize(0, 0);
    QTest::newRow("DisplayID 2.0, tenths of a mm")
        << withTiming(0, 0, 0, 0, parameters20(6004, 3405, 0)) << QSize(600, 341);
    // Read as tenths, the same numbers would give 60 x 34.
    QTest::newRow("DisplayID 2.0, mm")
        << withTiming(0, 0, 0, 0, parameters20(600, 340, 0x80)) << QSize(600, 340);
    // Both sizes lie within 15 mm of 520 x 290; the timing's comes first.
    QTest::newRow("the timing's size agrees: it stands")
        << withTiming(52, 29, 521, 293, parameters(5180, 2910)) << QSize(521, 293);
    QTest::newRow("the timing's size disagrees, DisplayID's agrees")
        << withTiming(52, 29, 16, 9, parameters(5180, 2910)) << QSize(518, 291);
    QTest::newRow("cm in the mm fields, DisplayID's agrees")
        << withTiming(52, 29, 52, 29, parameters(5180, 2910)) << QSize(518, 291);
    QTest::newRow("DisplayID's 15 mm off")
        << withTiming(52, 29, 16, 9, parameters(5350, 3050)) << QSize(535, 305);
    // 536 mm is 16 off the 520 of the base block, so DisplayID's size is refused by the same limit
    // as the timing's.
    QTest::newRow("DisplayID's 16 mm off: the cm")
        << withTiming(52, 29, 16, 9, parameters(5360, 2900)) << QSize(520, 290);
    QTest::newRow("after a CTA-861 extension with a timing and an HDR block")
        << baseBlock(52, 29, 2).descriptorBytes(0, fullHd(16, 9)).bytes() +
               CtaBlock().timing(fullHd(16, 9)).dataBlock(7, hdrBlock("\x04\x01\x60")).bytes() +
               parameters(5180, 2910)
        << QSize(518, 291);
    QTest::newRow("no timing, DisplayID's agrees")
        << withoutTiming({parameters(5180, 2910)}) << QSize(518, 291);
    // The second block matches the centimetres exactly, yet the first one that agrees is kept.
    QTest::newRow("the first Display Parameters")
        << withoutTiming({parameters(5180, 2910), parameters(5200, 2900)}) << QSize(518, 291);
    // Width and height take two bytes each, so a 3-byte payload can't hold both and the
    // centimetres remain.
    QTest::newRow("too short for a size")
        << withoutTiming(
               {DisplayIdBlock().dataBlock(0x01, displayIdParameters(5180, 2910, 3)).bytes()})
        << QSize(520, 290);
}

void TestPhysicalFacts::displayIdImageSize()
{
    imageSize();
}

void TestPhysicalFacts::displayIdHdr_data()
{
    QTest::addColumn<QByteArray>("edid");
    QTest::addColumn<QStringList>("transferFunctions");
    QTest::addColumn<double>("maxLuminance");
    QTest::addColumn<double>("maxFrameAverageLuminance");
    QTest::addColumn<double>("minLuminance");

    const QStringList all{"sdr", "hdr", "pq", "hlg"};
    // A CTA-861 collection: a video data block, then the HDR block (400, 200 and 0.16 cd/m²).
    const QByteArray collection = QByteArray::fromHex("421004e6060f01604033");
    // 0xE4 is tag 7 with length 4: extended tag 6, PQ alone, and code 64 for 200 cd/m². The values
    // differ from the collection's, so a row shows whose block was used.
    const QByteArray pqOnly = QByteArray::fromHex("e406040140");
    const QByteArray displayId = DisplayIdBlock(0x20).dataBlock(0x81, collection).bytes();
    const QByteArray cta = CtaBlock().dataBlock(7, QByteArray::fromHex("06040140")).bytes();
    QTest::newRow("DisplayID 2.0") << withoutTiming({displayId}) << all << 400.0 << 200.0 << 0.16;
    QTest::newRow("DisplayID 1.3")
        << withoutTiming({DisplayIdBlock(0x13).dataBlock(0x81, collection).bytes()}) << all << 400.0
        << 200.0 << 0.16;
    // For HDR facts the first extension with a valid HDR block wins, whichever its kind. Timings
    // differ: there CTA-861 goes before DisplayID in any order.
    QTest::newRow("DisplayID before CTA-861")
        << withoutTiming({displayId, cta}) << all << 400.0 << 200.0 << 0.16;
    QTest::newRow("CTA-861 before DisplayID")
        << withoutTiming({cta, displayId}) << QStringList{"pq"} << 200.0 << 0.0 << 0.0;
    QTest::newRow("the first of two DisplayID blocks")
        << withoutTiming({DisplayIdBlock(0x20).dataBlock(0x81, pqOnly).bytes(), displayId})
        << QStringList{"pq"} << 200.0 << 0.0 << 0.0;
    // 0xE6 announces six bytes, but nine bytes of collection leave five after it. The HDR block is
    // dropped whole, not read as far as it goes.
    QTest::newRow("an HDR block cut by the data block's length")
        << withoutTiming({DisplayIdBlock(0x20).dataBlock(0x81, collection.left(9)).bytes()})
        << QStringList() << 0.0 << 0.0 << 0.0;
    // The damaged section is passed over, so the CTA-861 block behind it supplies the facts.
    QTest::newRow("wrong section checksum")
        << withoutTiming(
               {DisplayIdBlock(0x20).dataBlock(0x81, collection).brokenSectionChecksum().bytes(),
                cta})
        << QStringList{"pq"} << 200.0 << 0.0 << 0.0;
}

void TestPhysicalFacts::displayIdHdr()
{
    // The columns must keep the names and types that hdrStaticMetadata fetches.
    hdrStaticMetadata();
}

void TestPhysicalFacts::refused_data()
{
    QTest::addColumn<QByteArray>("edid");

    const QByteArray good = baseBlock().bytes();
    QByteArray badChecksum = good;
    badChecksum[127] = char(badChecksum[127] + 1);
    QByteArray badHeader = good;
    // The eighth header byte must be 0. Lowering the checksum by the same 1 keeps the sum right,
    // so the header alone is the reason for the refusal.
    badHeader[7] = 0x01;
    badHeader[127] = char(badHeader[127] - 1);
    QTest::newRow("empty") << QByteArray();
    // One byte short of a base block: the length must be checked before the checksum is read.
    QTest::newRow("127 bytes") << good.left(127);
    QTest::newRow("base block checksum") << badChecksum;
    QTest::newRow("header") << badHeader;
}

// Calls the decoder directly, as the `facts` helper would end the program on a refusal.
void TestPhysicalFacts::refused()
{
    QFETCH(QByteArray, edid);
    // A refused EDID leaves the caller's facts as they were.
    PhysicalFacts facts;
    // The damaged blocks state gamma 2.2 and 520 x 290 mm, so a decoder that wrote before it
    // checked would change these values.
    facts.gamma = 2.5;
    facts.monitorSize = {1, 2};
    QVERIFY(!decodePhysicalFacts(edidData(edid), std::size_t(edid.size()), facts));
    QCOMPARE(facts.gamma, 2.5);
    QCOMPARE(size(facts.monitorSize), QSize(1, 2));
}

QTEST_APPLESS_MAIN(TestPhysicalFacts)
#include "tst_physicalfacts.moc"
