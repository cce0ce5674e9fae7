// SPDX-License-Identifier: MIT
// collectMonitorRecords over device registries that no well-behaved Windows gives, but that a
// broken driver or a damaged registry can: it must end, store only what it decoded exactly as
// the registry named and sized it, and go on with the next monitor.

#include "edidcollection.h"
#include "testdevicemodel.h"

#include <QtTest>

#include <string>
#include <vector>

using namespace tessellon;
using namespace tessellon::standin;

namespace {

using testmodel::monitorDevice;

// SAM04EA, and one of another product code (SAM0001).
const std::vector<std::uint8_t> samsungEdid = testmodel::bytesOf(testmodel::samsungEdid());
const std::vector<std::uint8_t> otherEdid =
    testmodel::bytesOf(testmodel::edidBlock(0x4C2D, 0x0001));

// A well-formed monitor after the hostile one, to show that the run goes on.
MonitorDevice goodDevice()
{
    return monitorDevice({{"EDID", otherEdid}});
}

} // namespace

Q_DECLARE_METATYPE(tessellon::standin::DeviceModel)

class TestHostileRegistry : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { resetDeviceModel(); }

    void hostileKeys_data();
    void hostileKeys();
    void longDescriptionIsDropped();
};

void TestHostileRegistry::hostileKeys_data()
{
    QTest::addColumn<DeviceModel>("model");
    QTest::addColumn<QStringList>("stored");

    const auto model = [](MonitorDevice first) {
        DeviceModel result;
        result.monitorDevices = {std::move(first), goodDevice()};
        return result;
    };

    // A key that answers ERROR_MORE_DATA for every index, past its last value too, once held
    // the value search for ever.
    MonitorDevice moreDataForEver = monitorDevice({{"EDID", samsungEdid}});
    moreDataForEver.enumError = ERROR_MORE_DATA;
    MonitorDevice deniedForEver = monitorDevice({{"EDID", samsungEdid}});
    deniedForEver.enumError = ERROR_ACCESS_DENIED;

    QTest::newRow("ERROR_MORE_DATA at every index")
        << model(moreDataForEver) << QStringList{"SAM0001"};
    QTest::newRow("ERROR_ACCESS_DENIED at every index")
        << model(deniedForEver) << QStringList{"SAM0001"};
    QTest::newRow("name longer than the name buffer, then EDID")
        << model(monitorDevice({{std::string(1100, 'N'), {1, 2, 3}}, {"EDID", samsungEdid}}))
        << QStringList{"SAM0001", "SAM04EA"};
    // Registry value names are counted strings: one may hold a NUL, and then it is not "EDID".
    QTest::newRow("EDID, a NUL and more in one name")
        << model(monitorDevice({{std::string("EDID\0x", 6), samsungEdid}}))
        << QStringList{"SAM0001"};
    QTest::newRow("EDID value without data")
        << model(monitorDevice({{"EDID", {}}})) << QStringList{"SAM0001"};
    QTest::newRow("EDID value of one byte")
        << model(monitorDevice({{"EDID", {0x00}}})) << QStringList{"SAM0001"};
}

void TestHostileRegistry::hostileKeys()
{
    QFETCH(DeviceModel, model);
    QFETCH(QStringList, stored);

    setDeviceModel(model);
    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));

    QStringList keys;
    for (std::size_t i = 0; i < database.size(); ++i) {
        const MonitorRecord &record = database.recordAt(i);
        keys << QString::fromLatin1(record.manufacturerCode) + record.productCode;
    }
    QCOMPARE(keys, stored);
}

// A description that doesn't fit the 1024-byte buffer can't be read: the record is stored
// without one, and nothing is written past the buffer.
void TestHostileRegistry::longDescriptionIsDropped()
{
    DeviceModel model;
    model.monitorDevices = {monitorDevice({{"EDID", samsungEdid}}, std::string(1100, 'L'))};
    setDeviceModel(model);

    MonitorDatabase database;
    QVERIFY(collectMonitorRecords(database));
    QCOMPARE(database.size(), std::size_t(1));
    QCOMPARE(database.lookup("SAM04EA").windowsDescription, "");
}

QTEST_APPLESS_MAIN(TestHostileRegistry)
#include "tst_hostileregistry.moc"
