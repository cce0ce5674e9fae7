// SPDX-License-Identifier: MIT
// The texts that QML shows for a monitor: the record's bytes up to the first one that is not
// printable ASCII, without the spaces around them, in the shapes that real monitors send.

#include "edid.h"
#include "edidcorpus.h"
#include "qmltext.h"
#include "screen.h"
#include "screenidentification.h"
#include "testdevicemodel.h"
#include "testscreens.h"

#include <QtTest>

using tessellon::qmlText;

namespace {

// Anything outside printable ASCII, or a space at either end.
bool isClean(const QString &text)
{
    // An empty text passes both this loop and the check of its ends. A caller for whom empty is
    // wrong must test that separately, as corpusMonitors does for the manufacturer.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return !text.startsWith(QLatin1Char(' ')) && !text.endsWith(QLatin1Char(' '));
}

} // namespace

class tst_QmlText : public QObject
{
    Q_OBJECT

private slots:
    void shapes_data();
    void shapes();
    void corpusMonitors();
    void screenShowsCleanTexts();
};

void tst_QmlText::shapes_data()
{
    // The fields contain zero bytes, so a row gives the length explicitly; without it QByteArray
    // would stop at the first one. Most are 14 bytes, room for 13 characters and a closing zero.
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");

    // Monitor names as real monitors send them.
    QTest::newRow("ended by a line feed") << QByteArray("SyncMaster\0\0\0\0", 14) << "SyncMaster";
    QTest::newRow("spaces for padding") << QByteArray("PW201        \0", 14) << "PW201";
    QTest::newRow("spaces at both ends") << QByteArray(" HITACHI TV \0\0", 14) << "HITACHI TV";
    QTest::newRow("inner space kept") << QByteArray("GSV26 PASS \0\0\0", 14) << "GSV26 PASS";
    QTest::newRow("0xFF padding") << QByteArray("ASUS VW192S\xFF\xFF\0", 14) << "ASUS VW192S";
    QTest::newRow("carriage return") << QByteArray("DX46L261A12\r\0\0", 14) << "DX46L261A12";
    // Trimming may consume the whole text, and the result is then empty, not a single space.
    QTest::newRow("only spaces") << QByteArray("             \0", 14) << "";
    QTest::newRow("one space") << QByteArray(" \0", 2) << "";
    QTest::newRow("empty") << QByteArray(14, '\0') << "";
    // The longest name that fits keeps its last character.
    QTest::newRow("13 characters") << QByteArray("DELL U2412MAB\0", 14) << "DELL U2412MAB";

    // The text ends at the first byte outside 0x20 to 0x7E, whatever follows.
    QTest::newRow("nothing after the stop") << QByteArray("AB\xFF"
                                                          "CD\0",
                                                          6)
                                            << "AB";
    // The literal is split because a hex escape takes in all the hex digits that follow, and C and
    // D are such digits. The space before the stop becomes the end of the text and is trimmed, so
    // cutting must come before trimming.
    QTest::newRow("space before the stop") << QByteArray("AB \x01"
                                                         "CD\0",
                                                         7)
                                           << "AB";
    QTest::newRow("stop first") << QByteArray("\x01"
                                              "ABC\0",
                                              5)
                                << "";
    QTest::newRow("tab") << QByteArray("A\tB\0", 4) << "A";
    QTest::newRow("DEL") << QByteArray("AB\x7F\0", 4) << "AB";
    // The text stops at 0xC3, the first byte of the two-byte letter, and the space before it goes
    // too.
    QTest::newRow("UTF-8 is not ASCII") << QByteArray("Ecran \xC3\xA9\0", 9) << "Ecran";
    QTest::newRow("all printable ASCII kept") << QByteArray("~[\\]^_@!\0", 9) << "~[\\]^_@!";
    // No zero byte within the four given, so the length alone has to end the text.
    QTest::newRow("not past the field") << QByteArray("ABCD") << "ABCD";
}

void tst_QmlText::shapes()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, text);

    QCOMPARE(qmlText(field.constData(), std::size_t(field.size())), text);
}

// Every decodable real monitor reaches QML with a clean model and manufacturer.
void tst_QmlText::corpusMonitors()
{
    // The corpus is optional, and its absence skips the test instead of failing it.
    if (!edidCorpusPresent())
        QSKIP(qPrintable(QStringLiteral("no EDID corpus at %1").arg(edidCorpusDir())));

    int monitors = 0;
    for (const EdidCorpusRow &row : readEdidCorpusIndex()) {
        QFile bin(edidCorpusDir() + QLatin1Char('/') + row.file);
        QVERIFY2(bin.open(QIODevice::ReadOnly), qPrintable(bin.errorString()));
        const QByteArray bytes = bin.readAll();
        // A fresh, zeroed record for each file, so that no text from the previous monitor can
        // stand in for a missing one.
        tessellon::MonitorRecord record{};
        if (!tessellon::decodeEdid(edidData(bytes), std::size_t(bytes.size()), record))
            continue;
        ++monitors;
        const QString model = qmlText(record.modelName);
        QVERIFY2(isClean(model), qPrintable(row.file + ": '" + model + "'"));
        const QString manufacturer = qmlText(record.manufacturerName);
        // A model may be empty, as a monitor need not state a name, but a manufacturer must always
        // come out.
        QVERIFY2(isClean(manufacturer) && !manufacturer.isEmpty(),
                 qPrintable(row.file + ": '" + manufacturer + "'"));
    }
    // Fails if not one file could be decoded, when the loop would otherwise have checked nothing.
    QVERIFY(monitors > 0);
}

// Screen's model and manufacturer are these texts, not the record's bytes.
void tst_QmlText::screenShowsCleanTexts()
{
    using namespace testmodel;
    DeviceModel model;
    // The name and the maker's number disagree on purpose: the model comes from the text, cut at
    // 0xFF, and the manufacturer from 0x4C2D, the letters SAM.
    model.monitorDevices = {monitorDevice(edidBlock(0x4C2D, 0x04EA, "ASUS VW192S\xFF\xFF"))};
    model.outputs = {output("DP-1", {monitor("DP-1", "SAM04EA")})};
    setDeviceModel(model);

    QScreen *qscreen = addTestScreen(QStringLiteral("DP-1"));
    // Identification needs the device model and the QScreen, so both are still in place here.
    const Screen screen(qscreen, 0, tessellon::ScreenIdentification().identify(qscreen));
    // Cleaned up before the comparisons, because a failing QCOMPARE returns at once and would
    // leave them behind. The Screen must therefore hold its texts itself.
    removeTestScreen(qscreen);
    resetDeviceModel();

    QCOMPARE(screen.model(), QStringLiteral("ASUS VW192S"));
    QCOMPARE(screen.manufacturer(), QStringLiteral("Samsung"));
}

QTEST_MAIN(tst_QmlText)
#include "tst_qmltext.moc"
