// SPDX-License-Identifier: MIT
#include "monitordatabase.h"

#include <QtTest>

#include <cstring>

using tessellon::emptyMonitorRecord;
using tessellon::MonitorDatabase;
using tessellon::MonitorRecord;

namespace {

// A valid record that differs from zero only in its name and flag. Copying one byte less than the
// field holds leaves the last byte zero, so a longer name is cut but still terminated.
MonitorRecord recordNamed(const char *model)
{
    MonitorRecord record{};
    std::strncpy(record.modelName, model, sizeof record.modelName - 1);
    record.valid = true;
    return record;
}

// Compares the whole object, padding included, so a stray byte between two fields fails as well.
bool isAllZero(const MonitorRecord &record)
{
    static const MonitorRecord zero{};
    return std::memcmp(&record, &zero, sizeof record) == 0;
}

} // namespace

// Exercises MonitorDatabase through its public calls, with a fresh database in each test. Records
// are told apart by the model name that recordNamed gives them, and many checks compare addresses
// instead of contents: a miss must return the shared emptyMonitorRecord itself, and a hit the very
// record that was stored.
class TestMonitorDatabase : public QObject
{
    Q_OBJECT

private slots:
    void emptyRecordIsAllZero();
    void newDatabaseIsEmpty();
    void lookupNeverInserts();
    void recordForInsertsZeroRecord();
    void storeReplaces();
    void storeFromOwnRecord();
    void recordsStayInPlace();
    void keyOrder_data();
    void keyOrder();
    void clearEmpties();
};

void TestMonitorDatabase::emptyRecordIsAllZero()
{
    QVERIFY(isAllZero(emptyMonitorRecord));
    QVERIFY(!emptyMonitorRecord.valid);
}

void TestMonitorDatabase::newDatabaseIsEmpty()
{
    const MonitorDatabase database;
    QCOMPARE(database.size(), std::size_t(0));
    // Index 0 is already past the end of an empty database, which must give the shared empty
    // record.
    QCOMPARE(&database.recordAt(0), &emptyMonitorRecord);
    QCOMPARE(&database.lookup("SAM04EA"), &emptyMonitorRecord);
    QCOMPARE(&database.lookup(""), &emptyMonitorRecord);
}

void TestMonitorDatabase::lookupNeverInserts()
{
    MonitorDatabase database;
    database.store("SAM04EA", recordNamed("SyncMaster"));
    // A key matches only as a whole and in its own case: one character less, one more or lower
    // letters all miss.
    QCOMPARE(&database.lookup("SAM04E"), &emptyMonitorRecord);
    QCOMPARE(&database.lookup("SAM04EAX"), &emptyMonitorRecord);
    QCOMPARE(&database.lookup("sam04ea"), &emptyMonitorRecord);
    QCOMPARE(&database.lookup(""), &emptyMonitorRecord);
    // Still 1 after four misses, so none of them left a record behind.
    QCOMPARE(database.size(), std::size_t(1));
    QCOMPARE(QByteArray(database.lookup("SAM04EA").modelName), QByteArray("SyncMaster"));
}

void TestMonitorDatabase::recordForInsertsZeroRecord()
{
    MonitorDatabase database;
    MonitorRecord &created = database.recordFor("DEL4074");
    QCOMPARE(database.size(), std::size_t(1));
    QVERIFY(isAllZero(created));
    // The new record is writable, so it must not be the shared one that misses return; writing to
    // that would change every later miss.
    QVERIFY(&created != &emptyMonitorRecord);
    QCOMPARE(&database.recordFor("DEL4074"), &created);
    QCOMPARE(database.size(), std::size_t(1));

    // A record under the empty key is a record like any other.
    database.store("", recordNamed("nameless"));
    QCOMPARE(QByteArray(database.lookup("").modelName), QByteArray("nameless"));
}

void TestMonitorDatabase::storeReplaces()
{
    MonitorDatabase database;
    database.store("SAM04EA", recordNamed("first"));
    // store returns a reference to the record inside the database, which the address check below
    // relies on.
    const MonitorRecord &stored = database.store("SAM04EA", recordNamed("second"));
    QCOMPARE(database.size(), std::size_t(1));
    QCOMPARE(QByteArray(stored.modelName), QByteArray("second"));
    QCOMPARE(&database.lookup("SAM04EA"), &stored);
}

// The argument of store may refer to a record in the same database. AAA0000 sorts before AAA0001,
// so the new record goes in ahead of the one being copied; the second store assigns a record to
// itself.
void TestMonitorDatabase::storeFromOwnRecord()
{
    MonitorDatabase database;
    const MonitorRecord &first = database.store("AAA0001", recordNamed("first"));
    database.store("AAA0000", first);
    QCOMPARE(QByteArray(database.lookup("AAA0000").modelName), QByteArray("first"));
    database.store("AAA0001", database.lookup("AAA0001"));
    QCOMPARE(QByteArray(database.lookup("AAA0001").modelName), QByteArray("first"));
}

void TestMonitorDatabase::recordsStayInPlace()
{
    MonitorDatabase database;
    const MonitorRecord *first = &database.store("MMM0000", recordNamed("anchor"));
    // The keys "0" to "199" all sort before "MMM0000", so each insertion lands ahead of the
    // anchor, where storage that shifts or reallocates its records would move it.
    for (int i = 0; i < 200; ++i)
        database.store(QByteArray::number(i).toStdString(), recordNamed("filler"));
    QCOMPARE(&database.lookup("MMM0000"), first);
    QCOMPARE(QByteArray(first->modelName), QByteArray("anchor"));
}

void TestMonitorDatabase::keyOrder_data()
{
    QTest::addColumn<QStringList>("keys");    // in the order stored
    QTest::addColumn<QStringList>("ordered"); // in the order recordAt gives them

    QTest::newRow("three monitors") << QStringList{"SAM05EA", "ACR0001", "SAM04EA"}
                                    << QStringList{"ACR0001", "SAM04EA", "SAM05EA"};
    // Order goes by character code, not by locale: 'A' (0x41) comes before 'a' (0x61), and the
    // second letter decides between "SAM04EA" and "Sam04ea".
    QTest::newRow("upper case first") << QStringList{"sam04ea", "SAM04EA", "Sam04ea"}
                                      << QStringList{"SAM04EA", "Sam04ea", "sam04ea"};
    QTest::newRow("prefix first") << QStringList{"SAM04EA1", "SAM04EA", "SAM"}
                                  << QStringList{"SAM", "SAM04EA", "SAM04EA1"};
    QTest::newRow("digits before letters") << QStringList{"DELA001", "DEL4001", "DEL0001"}
                                           << QStringList{"DEL0001", "DEL4001", "DELA001"};
}

void TestMonitorDatabase::keyOrder()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, ordered);

    // Each record carries its own key as model name, so reading the names by index shows the key
    // order.
    MonitorDatabase database;
    for (const QString &key : keys)
        database.store(key.toStdString(), recordNamed(key.toLatin1().constData()));

    QCOMPARE(database.size(), std::size_t(ordered.size()));
    for (int i = 0; i < ordered.size(); ++i)
        QCOMPARE(QString::fromLatin1(database.recordAt(std::size_t(i)).modelName), ordered[i]);
    // The index one past the last record gives the empty record too.
    QCOMPARE(&database.recordAt(std::size_t(ordered.size())), &emptyMonitorRecord);
}

void TestMonitorDatabase::clearEmpties()
{
    MonitorDatabase database;
    database.store("SAM04EA", recordNamed("SyncMaster"));
    database.clear();
    QCOMPARE(database.size(), std::size_t(0));
    QCOMPARE(&database.lookup("SAM04EA"), &emptyMonitorRecord);
}

QTEST_APPLESS_MAIN(TestMonitorDatabase)
#include "tst_monitordatabase.moc"
