// SPDX-License-Identifier: MIT
// The DRM sysfs reader of the stand-in over trees that a real kernel doesn't give but that a
// broken driver, a mistaken TESSELLON_DRM_ROOT or a hostile user can: empty, truncated, huge
// or unreadable edid files, directories, FIFOs and symbolic link loops in their place, very
// long connector names and many connectors. It must never crash or write past a fixed-width
// field (the sanitizer build checks that), and what it can't read counts as no EDID.

#include "displaydevices.h"
#include "edidblock.h"
#include "edidcollection.h"
#include "standin/devicemodel.h"
#include "standin/testing/setdevicemodel.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

using namespace tessellon;
using namespace tessellon::standin;

namespace {

// What is put where a sysfs attribute file belongs.
enum class Entry
{
    Empty,
    Truncated,  // the first 100 bytes of a valid block
    Huge,       // 1 MiB
    Unreadable, // mode 000
    Directory,
    SymlinkLoop,
    Fifo,
    DeviceLink, // a link to /dev/zero, which would read for ever
};

// An EDID block of product code `product` (PnP ID "SAM" and four hexadecimal digits).
QByteArray edidBlock(int product)
{
    return EdidBlock()
        .set({{8, 0x4C}, {9, 0x2D}, {10, std::uint8_t(product)}, {11, std::uint8_t(product >> 8)}})
        .bytes();
}

QString pnpIdOf(int product)
{
    return QStringLiteral("SAM%1").arg(product, 4, 16, QLatin1Char('0')).toUpper();
}

template <std::size_t N> bool terminated(const char (&field)[N])
{
    return std::memchr(field, '\0', N) != nullptr;
}

bool recordTextsTerminated(const DisplayDeviceRecord &record)
{
    return terminated(record.pnpId) && terminated(record.displayName) &&
           terminated(record.monitorName) && terminated(record.displayString) &&
           terminated(record.monitorString);
}

QStringList storedKeys(const MonitorDatabase &database)
{
    QStringList keys;
    for (std::size_t i = 0; i < database.size(); ++i) {
        const MonitorRecord &record = database.recordAt(i);
        keys << QString::fromLatin1(record.manufacturerCode) + record.productCode;
    }
    return keys;
}

} // namespace

Q_DECLARE_METATYPE(Entry)

class TestHostileSysfs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hostileAttribute_data();
    void hostileAttribute();
    void hostileConnectorEntries();
    void hostileRoot_data();
    void hostileRoot();
    void longConnectorName();
    void manyConnectors();

private:
    QString connectorPath(const QString &name) const
    {
        return m_root->path() + QStringLiteral("/card0-") + name;
    }
    void writeFile(const QString &path, const QByteArray &bytes);
    // A connected, enabled connector with `edid` as its edid file.
    void addConnector(const QString &name, const QByteArray &edid);
    void putEntry(const QString &path, Entry entry);
    DeviceModel readTree() const { return readDrmSysfs(m_root->path().toStdString()); }

    std::unique_ptr<QTemporaryDir> m_root;
};

void TestHostileSysfs::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
}

void TestHostileSysfs::cleanup()
{
    resetDeviceModel();
    // A mode-000 file must be removable with its folder also when not running as root.
    QDirIterator it(m_root->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::chmod(QFile::encodeName(it.next()).constData(), 0700);
    m_root.reset();
}

void TestHostileSysfs::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

void TestHostileSysfs::addConnector(const QString &name, const QByteArray &edid)
{
    const QString directory = connectorPath(name);
    QVERIFY(QDir().mkpath(directory));
    writeFile(directory + QStringLiteral("/status"), "connected\n");
    writeFile(directory + QStringLiteral("/enabled"), "enabled\n");
    writeFile(directory + QStringLiteral("/edid"), edid);
}

void TestHostileSysfs::putEntry(const QString &path, Entry entry)
{
    QFile::remove(path);
    const QByteArray nativePath = QFile::encodeName(path);
    switch (entry) {
    case Entry::Empty:
        writeFile(path, {});
        break;
    case Entry::Truncated:
        writeFile(path, edidBlock(1).left(100));
        break;
    case Entry::Huge: {
        // A valid block at the start, so that only the size can make it unreadable.
        QByteArray huge = edidBlock(1);
        huge.append(QByteArray(1024 * 1024 - huge.size(), '\0'));
        writeFile(path, huge);
        break;
    }
    case Entry::Unreadable:
        writeFile(path, edidBlock(1));
        QCOMPARE(::chmod(nativePath.constData(), 0), 0);
        break;
    case Entry::Directory:
        QVERIFY(QDir().mkdir(path));
        break;
    case Entry::SymlinkLoop:
        QCOMPARE(::symlink(nativePath.constData(), nativePath.constData()), 0);
        break;
    case Entry::Fifo:
        QCOMPARE(::mkfifo(nativePath.constData(), 0600), 0);
        break;
    case Entry::DeviceLink:
        QCOMPARE(::symlink("/dev/zero", nativePath.constData()), 0);
        break;
    }
}

void TestHostileSysfs::hostileAttribute_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Entry>("entry");
    // Monitor devices of the tree: a connector whose status can't be read is not connected.
    QTest::addColumn<int>("monitorDevices");

    const std::pair<const char *, Entry> entries[] = {
        {"empty", Entry::Empty},         {"truncated", Entry::Truncated},
        {"1 MiB", Entry::Huge},          {"unreadable", Entry::Unreadable},
        {"directory", Entry::Directory}, {"symbolic link loop", Entry::SymlinkLoop},
        {"FIFO", Entry::Fifo},           {"link to a device", Entry::DeviceLink},
    };
    for (const auto &[name, entry] : entries) {
        QTest::addRow("edid %s", name) << QStringLiteral("edid") << entry << 2;
        QTest::addRow("status %s", name) << QStringLiteral("status") << entry << 1;
    }
}

// One hostile connector beside a sound one: the sound monitor is found as usual, the other
// gives no record, whatever is in its place.
void TestHostileSysfs::hostileAttribute()
{
    QFETCH(QString, file);
    QFETCH(Entry, entry);
    QFETCH(int, monitorDevices);

    if (entry == Entry::Unreadable && ::geteuid() == 0)
        QSKIP("running as root: file permissions don't stop reads");

    addConnector(QStringLiteral("DP-1"), edidBlock(0x04EA));
    addConnector(QStringLiteral("HDMI-A-1"), edidBlock(1));
    putEntry(connectorPath(QStringLiteral("HDMI-A-1/")) + file, entry);

    const DeviceModel model = readTree();
    QCOMPARE(model.outputs.size(), std::size_t(2));
    QCOMPARE(int(model.monitorDevices.size()), monitorDevices);
    int edidValues = 0;
    for (const MonitorDevice &device : model.monitorDevices)
        for (const RegistryValue &value : device.values)
            edidValues += value.name == "EDID" ? 1 : 0;
    QCOMPARE(edidValues, 1);

    setDeviceModel(model);
    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));
    QCOMPARE(storedKeys(database), QStringList{QStringLiteral("SAM04EA")});
    QCOMPARE(findMonitorPnpId("DP-1"), std::string("SAM04EA"));
    QCOMPARE(&database.lookup(findMonitorPnpId("HDMI-A-1")), &emptyMonitorRecord);
}

// Entries that look like connectors but are not folders, or not readable ones, are passed
// over; the sound connector still counts.
void TestHostileSysfs::hostileConnectorEntries()
{
    addConnector(QStringLiteral("DP-1"), edidBlock(0x04EA));
    putEntry(connectorPath(QStringLiteral("LOOP-1")), Entry::SymlinkLoop);
    putEntry(connectorPath(QStringLiteral("FILE-1")), Entry::Truncated);
    putEntry(connectorPath(QStringLiteral("FIFO-1")), Entry::Fifo);
    putEntry(m_root->path() + QStringLiteral("/card0-"), Entry::Directory);
    putEntry(m_root->path() + QStringLiteral("/card-DP-2"), Entry::Directory);

    const DeviceModel model = readTree();
    QCOMPARE(model.outputs.size(), std::size_t(1));
    QCOMPARE(model.outputs.front().deviceName, std::string("DP-1"));
}

void TestHostileSysfs::hostileRoot_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::newRow("file") << Entry::Truncated;
    QTest::newRow("symbolic link loop") << Entry::SymlinkLoop;
    QTest::newRow("FIFO") << Entry::Fifo;
    QTest::newRow("unreadable") << Entry::Unreadable;
}

// A root that is no folder gives an empty model: no outputs, no monitors.
void TestHostileSysfs::hostileRoot()
{
    QFETCH(Entry, entry);
    const QString root = m_root->path() + QStringLiteral("/drm");
    putEntry(root, entry);
    const DeviceModel model = readDrmSysfs(root.toStdString());
    QVERIFY(model.outputs.empty());
    QVERIFY(model.monitorDevices.empty());
}

// A 200-character connector name is cut to the 31 characters that a DISPLAY_DEVICEA holds;
// every record text stays within its field and the monitor is still collected.
void TestHostileSysfs::longConnectorName()
{
    const QString name(200, QLatin1Char('X'));
    addConnector(name, edidBlock(0x04EA));
    setDeviceModel(readTree());

    DisplayDeviceRecord records[12] = {};
    QCOMPARE(enumerateDisplayDevices(records, 12), std::size_t(1));
    QVERIFY(recordTextsTerminated(records[0]));
    QCOMPARE(records[0].displayName, QByteArray(31, 'X').constData());
    QCOMPARE(records[0].pnpId, "SAM04EA");

    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));
    QCOMPARE(storedKeys(database), QStringList{QStringLiteral("SAM04EA")});
    QCOMPARE(findMonitorPnpId(name.toLatin1().constData()), std::string());
}

// 64 connected monitors: all are collected, the enumeration stops at the caller's 12
// records, and the look-up finds a screen past them.
void TestHostileSysfs::manyConnectors()
{
    QStringList expected;
    for (int i = 1; i <= 64; ++i) {
        addConnector(QStringLiteral("DP-%1").arg(i), edidBlock(i));
        expected << pnpIdOf(i);
    }
    const DeviceModel model = readTree();
    QCOMPARE(model.outputs.size(), std::size_t(64));
    setDeviceModel(model);

    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));
    expected.sort();
    QCOMPARE(storedKeys(database), expected);

    DisplayDeviceRecord records[13] = {};
    std::memset(&records[12], 0x5A, sizeof records[12]);
    QCOMPARE(enumerateDisplayDevices(records, 12), std::size_t(12));
    for (int i = 0; i < 12; ++i)
        QVERIFY(recordTextsTerminated(records[i]));
    // The record past the capacity is untouched.
    const QByteArray untouched(sizeof records[12], 0x5A);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&records[12]), sizeof records[12]),
             untouched);
    QCOMPARE(findMonitorPnpId("DP-1"), pnpIdOf(1).toStdString());
    QCOMPARE(findMonitorPnpId("DP-64"), pnpIdOf(64).toStdString());
}

QTEST_GUILESS_MAIN(TestHostileSysfs)
#include "tst_hostilesysfs.moc"
