// SPDX-License-Identifier: MIT
#include "jsontext.h"

#include <QtTest>

#include <cmath>
#include <limits>

using tessellon::jsonNumber;
using tessellon::jsonString;

// The JSON texts of the self-check's lines: strings from hostile EDID bytes and file names
// stay valid UTF-8 JSON, and numbers keep every digit.
class TestJsonText : public QObject
{
    Q_OBJECT

private slots:
    void string_data();
    void string();
    void number_data();
    void number();
};

void TestJsonText::string_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("plain") << QByteArray("DELL U2412M") << QByteArray(R"("DELL U2412M")");
    QTest::newRow("empty") << QByteArray() << QByteArray(R"("")");
    QTest::newRow("quote and backslash") << QByteArray(R"(a"b\c)") << QByteArray(R"("a\"b\\c")");
    QTest::newRow("short escapes") << QByteArray("\b\f\n\r\t") << QByteArray(R"("\b\f\n\r\t")");
    QTest::newRow("other controls") << QByteArray("\x01\x1f", 2) << QByteArray(R"("\u0001\u001f")");
    // The explicit length keeps the NUL and the b; without it the text would end after the a.
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << QByteArray(R"("a\u0000b")");
    // JSON requires escapes only for control characters below 0x20, so 0x7f passes through
    // unchanged.
    QTest::newRow("DEL") << QByteArray("\x7f") << QByteArray("\"\x7f\"");
    QTest::newRow("UTF-8") << QByteArray("B\xc3\xbcro \xe2\x82\xac \xf0\x9f\x96\xa5")
                           << QByteArray("\"B\xc3\xbcro \xe2\x82\xac \xf0\x9f\x96\xa5\"");
    QTest::newRow("U+10FFFF") << QByteArray("\xf4\x8f\xbf\xbf")
                              << QByteArray("\"\xf4\x8f\xbf\xbf\"");
    // U+FFFD in UTF-8, the replacement for bytes that are not valid UTF-8.
    const QByteArray fffd = "\xef\xbf\xbd";
    QTest::newRow("Latin-1") << QByteArray("B\xfcro") << "\"B" + fffd + "ro\"";
    QTest::newRow("lone continuation") << QByteArray("\x80x") << "\"" + fffd + "x\"";
    // The two bytes are a valid start of a longer sequence, so together they give one replacement
    // character.
    QTest::newRow("cut short at the end") << QByteArray("x\xe2\x82") << "\"x" + fffd + "\"";
    // Three bytes of an unfinished sequence give one replacement, and the z that interrupts them
    // is kept.
    QTest::newRow("cut short before ASCII") << QByteArray("\xf0\x9f\x96z") << "\"" + fffd + "z\"";
    QTest::newRow("overlong two bytes") << QByteArray("\xc0\xaf") << "\"" + fffd + fffd + "\"";
    // 0x80 may not follow 0xe0, so no byte here joins a valid start and each one is replaced by
    // itself: three bytes, three replacements.
    QTest::newRow("overlong three bytes")
        << QByteArray("\xe0\x80\xaf") << "\"" + fffd + fffd + fffd + "\"";
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << "\"" + fffd + fffd + fffd + "\"";
    // 0xf4 0x90 would go beyond the last code point, so the four bytes are replaced one by one.
    QTest::newRow("past U+10FFFF")
        << QByteArray("\xf4\x90\x80\x80") << "\"" + fffd + fffd + fffd + fffd + "\"";
    QTest::newRow("0xFF padding") << QByteArray("PW201\xff\xff") << "\"PW201" + fffd + fffd + "\"";
}

void TestJsonText::string()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, json);

    const std::string out =
        jsonString(std::string_view(text.constData(), std::size_t(text.size())));
    QCOMPARE(QByteArray::fromStdString(out), json);
    QJsonParseError error;
    // QJsonDocument takes an array or object at the top level, hence the brackets. The check above
    // has shown that json equals the output, so this parses what jsonString wrote.
    const QJsonDocument document = QJsonDocument::fromJson("[" + json + "]", &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
}

void TestJsonText::number_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("whole") << 60.0 << QByteArray("60");
    QTest::newRow("zero") << 0.0 << QByteArray("0");
    QTest::newRow("gamma") << 2.2 << QByteArray("2.2");
    // 650 / 1024 is exactly 0.634765625, so all nine decimals must appear.
    QTest::newRow("tenth bits") << 650 / 1024.0 << QByteArray("0.634765625");
    // Needs 17 significant digits to come back as the same double; fewer would lose the last bits.
    QTest::newRow("rate") << 533250000.0 / (4000 * 2222) << QByteArray("59.996624662466246");
    QTest::newRow("luminance") << 50 * std::exp2(87 / 32.0) << QByteArray("329.151095630793");
    // JSON has no infinity or NaN, so both are written as null.
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << QByteArray("null");
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QByteArray("null");
}

void TestJsonText::number()
{
    QFETCH(double, value);
    QFETCH(QByteArray, json);

    const QByteArray out = QByteArray::fromStdString(jsonNumber(value));
    QCOMPARE(out, json);
    // The text must convert back to the same double. null has no number to convert, so those rows
    // stop at the text comparison.
    if (std::isfinite(value))
        QCOMPARE(out.toDouble(), value);
}

QTEST_APPLESS_MAIN(TestJsonText)
#include "tst_jsontext.moc"
