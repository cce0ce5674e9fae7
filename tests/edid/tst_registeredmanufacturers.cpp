// SPDX-License-Identifier: MIT
// The registered manufacturer names of 1.2: the PnP ID registry as the repository keeps it, the
// project's supplement, then the short table that 1.0 keeps unchanged, then the three letters.

#include "edid.h"
#include "edidblock.h"
#include "manufacturertable.h"
#include "registeredmanufacturers.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QtTest>

using namespace tessellon;

namespace {

// "CODE<tab>Name" lines as the generator reads them: comments, blank lines and a header row
// left out, codes in upper case, the first name of a code kept.
QMap<QByteArray, QByteArray> readNames(const QString &path, QString *error)
{
    QMap<QByteArray, QByteArray> names;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": " + file.errorString();
        return names;
    }
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.trimmed().isEmpty() || line.startsWith('#') || line.startsWith("code\t"))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        const QByteArray code = fields.at(0).toUpper();
        if (!names.contains(code))
            names.insert(code, fields.value(1).trimmed());
    }
    return names;
}

// The SHA-256 of the registry that the kept table was made from, as its header gives it.
QByteArray tableRegistryHash()
{
    QFile table(QStringLiteral(TESSELLON_REGISTERED_NAMES_TABLE));
    if (!table.open(QIODevice::ReadOnly))
        qFatal("%s: %s", TESSELLON_REGISTERED_NAMES_TABLE, qPrintable(table.errorString()));
    const QByteArray label = "// Registry SHA-256: ";
    while (!table.atEnd()) {
        const QByteArray line = table.readLine().trimmed();
        if (line.startsWith(label))
            return line.mid(label.size());
    }
    qFatal("%s names no registry SHA-256", TESSELLON_REGISTERED_NAMES_TABLE);
}

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

QMap<QByteArray, QByteArray> compiledIn(RegisteredNames names)
{
    QMap<QByteArray, QByteArray> table;
    for (std::size_t i = 0; i < names.count; ++i)
        table.insert(names.rows[i].code, names.rows[i].name);
    return table;
}

MonitorRecord decoded(std::uint16_t code)
{
    MonitorRecord record = {};
    const QByteArray block = EdidBlock()
                                 .set({{8, static_cast<std::uint8_t>(code >> 8)},
                                       {9, static_cast<std::uint8_t>(code & 0xFF)}})
                                 .bytes();
    if (!decodeEdid(edidData(block), static_cast<std::size_t>(block.size()), record))
        qFatal("test block does not decode");
    return record;
}

} // namespace

class tst_RegisteredManufacturers : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void tablesMatchTheirSources_data();
    void tablesMatchTheirSources();
};

void tst_RegisteredManufacturers::names_data()
{
    QTest::addColumn<quint16>("code");
    QTest::addColumn<QByteArray>("registered"); // what 1.2 shows
    QTest::addColumn<QByteArray>("shortTable"); // what 1.0 and 1.1 show

    QTest::newRow("SAM, in the registry")
        << quint16(0x4C2D) << QByteArray("Samsung Electric Company") << QByteArray("Samsung");
    QTest::newRow("GSM, in the registry")
        << quint16(0x1E6D) << QByteArray("LG Electronics") << QByteArray("LG Electroins");
    QTest::newRow("INU, listed in lower case")
        << quint16(0x25D5) << QByteArray("Inovatec S.p.A.") << QByteArray("INU");
    QTest::newRow("EBS, UTF-8") << quint16(0x1453)
                                << QByteArray("EBS Euchner B\xC3\xBCro- und Schulsysteme GmbH")
                                << QByteArray("EBS");
    QTest::newRow("BNQ, in the supplement")
        << quint16(0x09D1) << QByteArray("BenQ") << QByteArray("BNQ");
    QTest::newRow("MS_, in the supplement")
        << quint16(0x367F) << QByteArray("Sony") << QByteArray("MS_");
    QTest::newRow("EIZ, in the short table only")
        << quint16(0x153A) << QByteArray("Eizo") << QByteArray("Eizo");
    QTest::newRow("QZQ, in none") << quint16(0x4751) << QByteArray("QZQ") << QByteArray("QZQ");
    // The letters ignore bit 15, and so does the registry; the short table compares all 16 bits.
    QTest::newRow("SAM with bit 15")
        << quint16(0xCC2D) << QByteArray("Samsung Electric Company") << QByteArray("SAM");
}

void tst_RegisteredManufacturers::names()
{
    QFETCH(quint16, code);
    QFETCH(QByteArray, registered);
    QFETCH(QByteArray, shortTable);
    const MonitorRecord record = decoded(code);
    QCOMPARE(QByteArray(registeredManufacturerName(record)), registered);
    QCOMPARE(QByteArray(record.manufacturerName), shortTable);
}

void tst_RegisteredManufacturers::tablesMatchTheirSources_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("registry");

    QTest::newRow("the registry") << QStringLiteral("/usr/share/hwdata/pnp.ids") << true;
    QTest::newRow("the supplement") << QStringLiteral(TESSELLON_PNP_SUPPLEMENT) << false;
}

// Every code of the file the table was made from, with its name, and nothing else; in code
// order, each once, as the look-up's binary search needs. The registry is compared where this
// machine has the very file the kept table names: another hwdata may name other makers.
void tst_RegisteredManufacturers::tablesMatchTheirSources()
{
    QFETCH(QString, source);
    QFETCH(bool, registry);
    if (registry && fileHash(source) != tableRegistryHash())
        QSKIP(qPrintable(source + " is missing or not the one the kept table was made from; "
                                  "scripts/update-manufacturer-names makes it from this one"));
    QString error;
    const QMap<QByteArray, QByteArray> expected = readNames(source, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!expected.isEmpty());

    const RegisteredNames names = registry ? registryNames() : supplementNames();
    for (std::size_t i = 1; i < names.count; ++i)
        QVERIFY2(qstrcmp(names.rows[i - 1].code, names.rows[i].code) < 0, names.rows[i].code);
    const QMap<QByteArray, QByteArray> table = compiledIn(names);
    QCOMPARE(table.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QCOMPARE(table.value(it.key()), it.value());
        QCOMPARE(QByteArray(findRegisteredName(names, it.key().constData())), it.value());
    }
}

QTEST_APPLESS_MAIN(tst_RegisteredManufacturers)
#include "tst_registeredmanufacturers.moc"
