// SPDX-License-Identifier: MIT
// DeviceScreenInfo and DeviceScreen, the 1.2 types: each screen's own monitor device, found by
// its driver key, with its serial number, PnP ID, date and registered maker's name, over
// screens that the test adds through Qt's window-system interface and a device model.

#include "devicescreen.h"
#include "devicescreeninfo.h"
#include "drmtree.h"
#include "livescreen.h"
#include "livescreeninfo.h"
#include "moduleversions.h"
#include "screeninfo.h"
#include "signallog.h"
#include "standin/devicemodel.h"
#include "testdevicemodel.h"
#include "testscreens.h"

#include <QQmlEngine>
#include <QQmlListReference>
#include <QSignalSpy>
#include <QtTest>

#include <cstdint>

using namespace testmodel;
using testscreens::setup;

namespace {

// Two monitors of one model, told apart by their serial numbers only.
const QByteArray dellA = monitorEdid(0x10AC, 0xA0C4, "DELL U2410", "CN0A123");
const QByteArray dellB = monitorEdid(0x10AC, 0xA0C4, "DELL U2410", "CN0B456");

// One output and the monitor on it. The PnP ID is given beside the EDID rather than read from it,
// so a row must keep the two in step: 0x10AC and 0xA0C4 in the EDID go with "DELA0C4".
struct Attached
{
    std::string output;
    std::string pnpId;
    QByteArray edid;
};

// Monitor device i holds the EDID of `monitors[i]` and, with `driverKeys`, the driver key that
// the DeviceID of that output's monitor carries.
DeviceModel machine(const QList<Attached> &monitors, bool driverKeys = true)
{
    // The index i ties the two halves together: device i gets driverKey(i), and output i's
    // DeviceID is built from the same i. Tests break this pairing by editing the returned model.
    DeviceModel model;
    for (int i = 0; i < monitors.size(); ++i) {
        const Attached &attached = monitors.at(i);
        MonitorDevice device = monitorDevice(attached.edid);
        // Without driver keys the DeviceIDs below still name one, so a lookup by key finds no
        // device and the PnP ID is all that is left to match by.
        if (driverKeys)
            device.driver = driverKey(i);
        model.monitorDevices.push_back(device);
        DisplayMonitor shown = monitor(attached.output, attached.pnpId);
        shown.deviceId = monitorDeviceId(attached.pnpId, i);
        model.outputs.push_back(output(attached.output, {shown}));
    }
    return model;
}

// Reads the "screens" property by name through the meta-object system, as QML does, so it works
// for the info classes of all three versions. The cast gives null if the element isn't an Item,
// and callers dereference the result unchecked.
template <class Info, class Item> Item *screenAt(Info &info, int index)
{
    QQmlListReference list(&info, "screens");
    return qobject_cast<Item *>(list.at(index));
}

// Goes through the C++ accessor instead of the property name. `at` is a function pointer held in
// the list property, which is why the list is passed to its own call.
DeviceScreen *deviceScreenAt(DeviceScreenInfo &info, int index)
{
    QQmlListProperty<DeviceScreen> list = info.screens();
    return list.at(&list, index);
}

// An EDID that differs from row to row in its date bytes alone. Bytes 8 and 9 hold the maker code
// 0x10AC high byte first, bytes 10 and 11 the product code 0xA0C4 low byte first, which together
// make DELA0C4.
QByteArray dated(std::uint8_t week, std::uint8_t yearByte)
{
    EdidBlock block;
    block.set({{8, 0x10}, {9, 0xAC}, {10, 0xC4}, {11, 0xA0}, {16, week}, {17, yearByte}});
    return block.bytes();
}

} // namespace

// Lets a whole DeviceModel be a column of test data, which travels through QVariant. The macro has
// to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(DeviceModel)

class tst_DeviceScreenInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // Qt Test runs the slots in the order they are declared here, and this test has to run before
    // the others, so new tests go below it.
    void twoAlikeMonitorsEachTheirOwn();
    void serialNumber_data();
    void serialNumber();
    void date_data();
    void date();
    void swappedMonitorsFollow();
    void deviceOrModel_data();
    void deviceOrModel();
    void identificationLogged_data();
    void identificationLogged();
    void noRecordOfAMonitorThatWent();
    void identifyAgainSignalsWhatChanged();
    void failedWalkBlanksNoScreen();
    void registeredManufacturer_data();
    void registeredManufacturer();
    void unidentifiedAndLeft();

private:
    // Not a slot, so Qt Test doesn't run it as a test.
    void identifyTwo(const QByteArray &first, const QByteArray &second);

    // The screens that init() made for the current test, in the order DP-1, DP-2. Tests that add
    // or remove a screen update the list themselves.
    QList<QScreen *> m_screens;
};

// Three C++ types share the QML name "Screen", told apart by minor version. Registration comes
// before any test because screenAt() uses QQmlListReference, which relies on the list's element
// type being registered.
void tst_DeviceScreenInfo::initTestCase()
{
    qmlRegisterUncreatableType<Screen>("Tessellon", 1, 0, "Screen", QString());
    qmlRegisterUncreatableType<LiveScreen>("Tessellon", 1, 1, "Screen", QString());
    qmlRegisterUncreatableType<DeviceScreen>("Tessellon", 1, 2, "Screen", QString());
}

void tst_DeviceScreenInfo::cleanupTestCase()
{
    // Qt leaves screens that the platform did not remove to leak at exit.
    testscreens::removeAll();
}

// Runs before each test, so a test may add, remove or replace screens freely. The names equal the
// output names given to machine(), which is how a screen and its monitor are brought together.
void tst_DeviceScreenInfo::init()
{
    m_screens = testscreens::replaceAll(
        {setup("DP-1", {0, 0, 1920, 1200}), setup("DP-2", {1920, 0, 1920, 1200})});
}

// First, so that it fills the process's 1.0 records: 1.0 and 1.1 read the model on both
// screens, and 1.2 tells the two monitors apart.
void tst_DeviceScreenInfo::twoAlikeMonitorsEachTheirOwn()
{
    // The model is set before the infos are made, since they identify the screens from it without
    // a further call.
    setDeviceModel(machine({{"DP-1", "DELA0C4", dellA}, {"DP-2", "DELA0C4", dellB}}));
    ScreenInfo fixed;
    LiveScreenInfo live(moduleversions::Version11);
    DeviceScreenInfo device(moduleversions::Version12);
    for (int i = 0; i < 2; ++i) {
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's arguments.
        QCOMPARE((screenAt<ScreenInfo, Screen>(fixed, i)->model()), QStringLiteral("DELL U2410"));
        QCOMPARE((screenAt<LiveScreenInfo, LiveScreen>(live, i)->model()),
                 QStringLiteral("DELL U2410"));
        QCOMPARE(deviceScreenAt(device, i)->model(), QStringLiteral("DELL U2410"));
        QCOMPARE(deviceScreenAt(device, i)->pnpId(), QStringLiteral("DELA0C4"));
    }
    QCOMPARE(deviceScreenAt(device, 0)->serialNumber(), QStringLiteral("CN0A123"));
    QCOMPARE(deviceScreenAt(device, 1)->serialNumber(), QStringLiteral("CN0B456"));
    // The list that QML reads holds the same objects.
    QCOMPARE((screenAt<DeviceScreenInfo, DeviceScreen>(device, 1)), deviceScreenAt(device, 1));
    // Checks what QML sees of the list: its elements are of the 1.2 type, not a base class, and
    // QML can't add to it.
    QQmlListReference list(&device, "screens");
    QCOMPARE(list.listElementType(), &DeviceScreen::staticMetaObject);
    QVERIFY(!list.canAppend());
}

// Despite its name this identifies nothing: it swaps the device model under both outputs. An info
// made earlier shows the new monitors after identifyAgain() or a change of Qt's screens. Both
// outputs get the PnP ID DELA0C4, so the EDIDs should be of that model.
void tst_DeviceScreenInfo::identifyTwo(const QByteArray &first, const QByteArray &second)
{
    setDeviceModel(machine({{"DP-1", "DELA0C4", first}, {"DP-2", "DELA0C4", second}}));
}

void tst_DeviceScreenInfo::serialNumber_data()
{
    QTest::addColumn<QByteArray>("edid");
    QTest::addColumn<QString>("serialNumber");

    QTest::newRow("serial text") << dellA << "CN0A123";
    // With both present the text wins: 77 must not show.
    QTest::newRow("serial text before the serial number field")
        << monitorEdid(0x10AC, 0xA0C4, "DELL U2410", "CN0A123", 77) << "CN0A123";
    QTest::newRow("no serial text: the serial number field in decimal")
        << monitorEdid(0x10AC, 0xA0C4, "DELL U2410", "", 16843009) << "16843009";
    // All 32 bits set: read as a signed number this would come out as -1.
    QTest::newRow("the field's largest value, unsigned")
        << monitorEdid(0x10AC, 0xA0C4, "DELL U2410", "", 0xFFFFFFFF) << "4294967295";
    // A field of 0 counts as no serial number, so the result is empty and not "0".
    QTest::newRow("neither") << monitorEdid(0x10AC, 0xA0C4, "DELL U2410", "", 0) << "";
    // The leading spaces and the carriage return go, and what remains is still text enough to win
    // over the field's 5.
    QTest::newRow("serial text cleaned as QML texts are")
        << monitorEdid(0x10AC, 0xA0C4, "DELL U2410", "  7X2\r", 5) << "7X2";
}

void tst_DeviceScreenInfo::serialNumber()
{
    QFETCH(QByteArray, edid);
    QFETCH(QString, serialNumber);
    // The second monitor stays the same in every row, which shows that an odd EDID on DP-1 doesn't
    // disturb DP-2.
    identifyTwo(edid, dellB);
    DeviceScreenInfo info(moduleversions::Version12);
    QCOMPARE(deviceScreenAt(info, 0)->serialNumber(), serialNumber);
    QCOMPARE(deviceScreenAt(info, 1)->serialNumber(), QStringLiteral("CN0B456"));
}

void tst_DeviceScreenInfo::date_data()
{
    // The expected year is 1990 plus the year byte: 20 gives 2010 and 255 gives 2245. A week of 0
    // in the results means that no week is known.
    QTest::addColumn<QByteArray>("edid");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("week");

    QTest::newRow("week 12 of 2010") << dated(12, 20) << 2010 << 12;
    QTest::newRow("week 0: not given") << dated(0, 30) << 2020 << 0;
    // 255 is a flag and not a week: 34 still gives 1990 + 34 = 2024, but the week must read 0 and
    // not 255.
    QTest::newRow("week 255: a model year") << dated(255, 34) << 2024 << 0;
    // The highest week that passes through unchanged, along with the lowest year: a year byte of 0
    // is the real year 1990, not a missing one.
    QTest::newRow("week 54") << dated(54, 0) << 1990 << 54;
    QTest::newRow("year byte 255") << dated(1, 255) << 2245 << 1;
}

void tst_DeviceScreenInfo::date()
{
    QFETCH(QByteArray, edid);
    QFETCH(int, year);
    QFETCH(int, week);
    identifyTwo(edid, dellB);
    DeviceScreenInfo info(moduleversions::Version12);
    QCOMPARE(deviceScreenAt(info, 0)->manufactureYear(), year);
    QCOMPARE(deviceScreenAt(info, 0)->manufactureWeek(), week);
    QCOMPARE(deviceScreenAt(info, 0)->pnpId(), QStringLiteral("DELA0C4"));
}

// The two monitors change places: each device keeps its driver key and gets the other EDID.
// When the screens next change, the serial numbers follow their monitors and the models,
// alike, send no signal.
void tst_DeviceScreenInfo::swappedMonitorsFollow()
{
    identifyTwo(dellA, dellB);
    DeviceScreenInfo info(moduleversions::Version12);
    DeviceScreen *first = deviceScreenAt(info, 0);
    DeviceScreen *second = deviceScreenAt(info, 1);
    QCOMPARE(first->serialNumber(), QStringLiteral("CN0A123"));

    // Nothing is told to the info here; it still holds the first snapshot until the screen is
    // added below.
    identifyTwo(dellB, dellA);
    // The spies start after the first identification, so they count what the swap causes and not
    // the initial values.
    QSignalSpy serialChanged(first, &DeviceScreen::serialNumberChanged);
    QSignalSpy modelChanged(first, &LiveScreen::modelChanged);
    QSignalSpy pnpIdChanged(first, &DeviceScreen::pnpIdChanged);
    // The new screen is just the trigger. No output in the model is called HDMI-A-1, and it lies
    // to the right of the other two, whose DeviceScreen objects stay in use.
    m_screens.append(testscreens::add(setup("HDMI-A-1", {3840, 0, 1280, 1024})));
    QCOMPARE(first->serialNumber(), QStringLiteral("CN0B456"));
    QCOMPARE(second->serialNumber(), QStringLiteral("CN0A123"));
    QCOMPARE(serialChanged.count(), 1);
    QCOMPARE(modelChanged.count(), 0);
    QCOMPARE(pnpIdChanged.count(), 0);
}

// A monitor is its own device's only when exactly one device carries the driver key of its
// DeviceID and that device's PnP ID is the DeviceID's. Otherwise a device of the same model gives
// the model's facts, and no unit's: neither the serial number nor the date is another monitor's.
void tst_DeviceScreenInfo::deviceOrModel_data()
{
    // Each list holds one entry per screen, DP-1 first. There is no column for the week, which the
    // test derives from the year.
    QTest::addColumn<DeviceModel>("model");
    QTest::addColumn<QStringList>("models");
    QTest::addColumn<QStringList>("serialNumbers");
    QTest::addColumn<QList<int>>("years");

    const QStringList dells = {"DELL U2410", "DELL U2410"};
    // The lambda is called on the spot to build the row's model. Only the devices' keys are
    // upper-cased while the DeviceIDs keep theirs, so the serial numbers appear only if the keys
    // are compared without regard to case.
    QTest::newRow("driver keys that match, in other letter case") << [] {
        DeviceModel model = machine({{"DP-1", "DELA0C4", dellA}, {"DP-2", "DELA0C4", dellB}});
        for (MonitorDevice &device : model.monitorDevices)
            device.driver = QByteArray::fromStdString(device.driver).toUpper().toStdString();
        return model;
    }() << dells << QStringList{"CN0A123", "CN0B456"} << QList<int>{2010, 2010};
    QTest::newRow("no driver keys in the registry")
        << machine({{"DP-1", "DELA0C4", dellA}, {"DP-2", "DELA0C4", dellB}}, false) << dells
        << QStringList{"", ""} << QList<int>{0, 0};
    QTest::newRow("a DeviceID whose key no device has") << [] {
        DeviceModel model = machine({{"DP-1", "DELA0C4", dellA}, {"DP-2", "DELA0C4", dellB}});
        // The devices carry keys 0 and 1, so key 7 leads nowhere. DP-1 still gets its model name
        // through DELA0C4, but no serial number or year.
        model.outputs[0].monitors[0].deviceId = monitorDeviceId("DELA0C4", 7);
        return model;
    }() << dells << QStringList{"", "CN0B456"} << QList<int>{0, 2010};
    QTest::newRow("a DeviceID without a driver key") << [] {
        DeviceModel model = machine({{"DP-1", "DELA0C4", dellA}, {"DP-2", "DELA0C4", dellB}});
        model.outputs[1].monitors[0].deviceId = "MONITOR\\DELA0C4";
        return model;
    }() << dells << QStringList{"CN0A123", ""} << QList<int>{2010, 0};
    QTest::newRow("broken EDID on the second of two alike") << [] {
        QByteArray broken = dellB;
        // Byte 127 is the checksum that brings the 128 bytes to a sum of 0 modulo 256; one more
        // makes it 1. DP-2's model name then comes from the intact EDID of DP-1's device. The
        // change is made to a copy, so dellB itself stays whole.
        broken[127] = char(broken[127] + 1);
        return machine({{"DP-1", "DELA0C4", dellA}, {"DP-2", "DELA0C4", broken}});
    }() << dells << QStringList{"CN0A123", ""} << QList<int>{2010, 0};
    QTest::newRow("no EDID value on the second of two alike") << [] {
        DeviceModel model = machine({{"DP-1", "DELA0C4", dellA}, {"DP-2", "DELA0C4", dellB}});
        model.monitorDevices[1].values.clear();
        return model;
    }() << dells << QStringList{"CN0A123", ""} << QList<int>{2010, 0};
    QTest::newRow("a driver key that two devices carry") <<
        [] {
            DeviceModel model =
                machine({{"DP-1", "DELA0C4", dellA}, {"DP-2", "SAM04EA", samsungEdid()}});
            // Both the second device and, on the next line, DP-2's DeviceID move to key 0, so two
            // devices now answer to one key. Their PnP IDs differ and could tell them apart, yet
            // neither screen may take a unit's facts; each keeps its own model's name.
            model.monitorDevices[1].driver = driverKey(0);
            model.outputs[1].monitors[0].deviceId = monitorDeviceId("SAM04EA", 0);
            return model;
        }() << QStringList{"DELL U2410", "SyncMaster"} << QStringList{"", ""}
                                                         << QList<int>{0, 0};
}

void tst_DeviceScreenInfo::deviceOrModel()
{
    QFETCH(DeviceModel, model);
    QFETCH(QStringList, models);
    QFETCH(QStringList, serialNumbers);
    QFETCH(QList<int>, years);
    setDeviceModel(model);
    DeviceScreenInfo info(moduleversions::Version12);
    for (int i = 0; i < 2; ++i) {
        DeviceScreen *screen = deviceScreenAt(info, i);
        QCOMPARE(screen->model(), models.at(i));
        QCOMPARE(screen->serialNumber(), serialNumbers.at(i));
        QCOMPARE(screen->manufactureYear(), years.at(i));
        // The EDIDs in these rows are dated week 12 of 2010. Year and week come from the same
        // unit's EDID, so they are known together or not at all.
        QCOMPARE(screen->manufactureWeek(), years.at(i) ? 12 : 0);
        // The PnP ID is expected in every row, even where a screen was matched by model alone: it
        // belongs to the model, not the unit.
        QCOMPARE(screen->pnpId(), models.at(i) == QLatin1String("SyncMaster")
                                      ? QStringLiteral("SAM04EA")
                                      : QStringLiteral("DELA0C4"));
    }
}

namespace {

// At file scope because a Qt message handler is a plain function and can't carry state of its own.
QStringList loggedLines;

// Keeps the debug lines of one category and drops everything else: while it is installed, other
// messages reach neither the list nor the handler before it.
void keepIdentifyLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg && qstrcmp(context.category, "tessellon.identify") == 0)
        loggedLines.append(message);
}

} // namespace

// tessellon.identify says, once asked to, what each screen was matched to and why DP-2 only by
// its model: its device's EDID missing or broken, or its driver key held by two devices.
void tst_DeviceScreenInfo::identificationLogged_data()
{
    QTest::addColumn<DeviceModel>("model");
    QTest::addColumn<QString>("why");

    // What all three rows have in common for DP-2; each row adds its reason after the colon. The
    // whole line is compared, so a change of the log's wording has to be made here too.
    const QString byModel = "screen 1 \"DP-2\": a monitor device of PnP ID DELA0C4, PnP ID "
                            "DELA0C4 \"DELL U2410\" on display device DP-2\\Monitor0, matched "
                            "by model only: ";
    const QString ofKey =
        "the monitor device of its driver key " + QString::fromStdString(driverKey(1)) + " has ";
    QTest::newRow("missing EDID") << [] {
        DeviceModel model = machine({{"DP-1", "DELA0C4", dellA}, {"DP-2", "DELA0C4", dellB}});
        model.monitorDevices[1].values.clear();
        return model;
    }() << byModel + ofKey + "no EDID";
    QTest::newRow("broken EDID") << [] {
        QByteArray broken = dellB;
        broken[127] = char(broken[127] + 1);
        return machine({{"DP-1", "DELA0C4", dellA}, {"DP-2", "DELA0C4", broken}});
    }() << byModel + ofKey + "an EDID whose base block has a wrong checksum";
    QTest::newRow("shared driver key")
        <<
        [] {
            DeviceModel model = machine({{"DP-1", "DELA0C4", dellA}, {"DP-2", "DELA0C4", dellB}});
            // DP-1's device takes over DP-2's key, so key 1 has two holders and key 0 none. DP-1
            // is then matched by model as well, which is why the test checks just the start of its
            // line.
            model.monitorDevices[0].driver = driverKey(1);
            return model;
        }()
        << byModel + "its driver key " + QString::fromStdString(driverKey(1)) +
               " is held by 2 monitor devices";
}

void tst_DeviceScreenInfo::identificationLogged()
{
    QFETCH(DeviceModel, model);
    QFETCH(QString, why);
    setDeviceModel(model);
    loggedLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepIdentifyLines);
    {
        // Off unless asked for.
        DeviceScreenInfo quiet(moduleversions::Version12);
        QCOMPARE(loggedLines, QStringList());
    }
    // The rule has to be in force before the info is made, because making it is what logs.
    QLoggingCategory::setFilterRules(QStringLiteral("tessellon.identify.debug=true"));
    {
        DeviceScreenInfo info(moduleversions::Version12);
    }
    // Rules and handler are put back before the checks that follow, since a failing check returns
    // from the test at once.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    // One line for each of the two screens, in index order.
    QCOMPARE(loggedLines.size(), 2);
    QVERIFY2(loggedLines.at(0).startsWith("screen 0 \"DP-1\": "), qPrintable(loggedLines.at(0)));
    QCOMPARE(loggedLines.at(1), why);
}

// Over a DRM tree: DP-1 holds a Samsung, connected but not enabled (no Qt screen), DP-2 a Dell.
// A 1.1 ScreenInfo identifies the screens; then the Samsung is unplugged, which Qt's list of
// screens doesn't show. A 1.2 ScreenInfo made now, and one made before that identifies again,
// show the Dell on DP-2, not a record of the monitor that went.
void tst_DeviceScreenInfo::noRecordOfAMonitorThatWent()
{
    DrmTree tree;
    QVERIFY(tree.isValid());
    // A serial number that no other test uses, so seeing it proves that the facts were read from
    // this tree and not left over from a device model set earlier.
    const QByteArray dellDrm = monitorEdid(0x10AC, 0xA0C4, "DELL U2410", "CN0D001");
    tree.connector("card0-DP-1", "connected", "disabled", samsungEdid());
    QVERIFY(tree.plug("DP-2", dellDrm));
    // The root is set and the test's device model dropped before any info is made, so that the
    // first identification already reads the tree.
    qputenv("TESSELLON_DRM_ROOT", tree.root().toLocal8Bit());
    resetDeviceModel();
    // DP-2 is the sole screen here and so has index 0. The returned list isn't kept: m_screens
    // still refers to init()'s screens and is not to be used in this test.
    testscreens::replaceAll({setup("DP-2", {0, 0, 1920, 1200})});

    LiveScreenInfo live(moduleversions::Version11);
    DeviceScreenInfo before(moduleversions::Version12);
    QCOMPARE((screenAt<LiveScreenInfo, LiveScreen>(live, 0)->model()),
             QStringLiteral("DELL U2410"));
    QCOMPARE(deviceScreenAt(before, 0)->serialNumber(), QStringLiteral("CN0D001"));

    QVERIFY(tree.unplug("DP-1"));
    DeviceScreenInfo after(moduleversions::Version12);
    // `after` looked at the tree when it was made; `before` has to be asked, as unplugging changed
    // none of Qt's screens.
    before.identifyAgain();
    for (DeviceScreenInfo *info : {&after, &before}) {
        QCOMPARE(deviceScreenAt(*info, 0)->model(), QStringLiteral("DELL U2410"));
        QCOMPARE(deviceScreenAt(*info, 0)->serialNumber(), QStringLiteral("CN0D001"));
    }
    // Keeps later tests from looking into this test's tree.
    qunsetenv("TESSELLON_DRM_ROOT");
}

// identifyAgain() takes a new snapshot: another monitor of the same model on DP-1 shows without
// any change of Qt's screens, and only the facts that changed signal.
void tst_DeviceScreenInfo::identifyAgainSignalsWhatChanged()
{
    identifyTwo(dellA, dellB);
    DeviceScreenInfo info(moduleversions::Version12);
    DeviceScreen *first = deviceScreenAt(info, 0);
    DeviceScreen *second = deviceScreenAt(info, 1);
    // The logs start once the first identification is done, so they hold nothing but later
    // changes.
    SignalLog firstLog(first);
    SignalLog secondLog(second);

    // Maker, product and name equal dellA's, which leaves the serial number as the one fact that
    // can signal.
    const QByteArray dellC = monitorEdid(0x10AC, 0xA0C4, "DELL U2410", "CN0C789");
    identifyTwo(dellC, dellB);
    info.identifyAgain();
    QCOMPARE(first->serialNumber(), QStringLiteral("CN0C789"));
    QCOMPARE(firstLog.emitted(), QStringList{"serialNumberChanged"});
    QCOMPARE(secondLog.emitted(), QStringList());

    // Identifying again with nothing changed must be silent. The log isn't cleared in between, so
    // it still holds the one entry from before.
    info.identifyAgain();
    QCOMPARE(firstLog.emitted(), QStringList{"serialNumberChanged"});
}

// A walk of the devices that fails blanks no screen: the monitors of the snapshot before stay.
void tst_DeviceScreenInfo::failedWalkBlanksNoScreen()
{
    identifyTwo(dellA, dellB);
    DeviceScreenInfo info(moduleversions::Version12);
    // The same two monitors as before, but the set of devices can't be had. This differs from a
    // walk that succeeds and finds no monitor.
    DeviceModel failing = machine({{"DP-1", "DELA0C4", dellA}, {"DP-2", "DELA0C4", dellB}});
    failing.deviceSetAvailable = false;
    setDeviceModel(failing);
    // Both ways to a new identification are tried against the failing model: the explicit call
    // and, on the next line, a change of Qt's screens.
    info.identifyAgain();
    m_screens.append(testscreens::add(setup("HDMI-A-1", {3840, 0, 1280, 1024})));
    QCOMPARE(deviceScreenAt(info, 0)->serialNumber(), QStringLiteral("CN0A123"));
    QCOMPARE(deviceScreenAt(info, 1)->serialNumber(), QStringLiteral("CN0B456"));
    QCOMPARE(deviceScreenAt(info, 1)->model(), QStringLiteral("DELL U2410"));
}

void tst_DeviceScreenInfo::registeredManufacturer_data()
{
    // The code is the EDID's packed maker ID. The other columns are the names that 1.1 and 1.2
    // give for it, which differ where 1.2 knows a fuller one.
    QTest::addColumn<quint16>("code");
    QTest::addColumn<QString>("version11");
    QTest::addColumn<QString>("version12");

    QTest::newRow("DEL, in the registry") << quint16(0x10AC) << "Dell"
                                          << "Dell Inc.";
    // 1.1 has no name for BNQ and falls back to the three letters.
    QTest::newRow("BNQ, in the supplement") << quint16(0x09D1) << "BNQ"
                                            << "BenQ";
    // Here 1.2 finds no registered name and falls back to the name that 1.1 gives, not straight to
    // the letters.
    QTest::newRow("EIZ, in the short table only") << quint16(0x153A) << "Eizo"
                                                  << "Eizo";
    QTest::newRow("QZQ, in none") << quint16(0x4751) << "QZQ"
                                  << "QZQ";
    // The escape keeps the expected text independent of how the compiler reads this source file.
    QTest::newRow("EBS, a registry name beyond ASCII")
        << quint16(0x1453) << "EBS"
        << QStringLiteral("EBS Euchner B\u00fcro- und Schulsysteme GmbH");
}

void tst_DeviceScreenInfo::registeredManufacturer()
{
    QFETCH(quint16, code);
    QFETCH(QString, version11);
    QFETCH(QString, version12);
    // Unpacks three letters of five bits each, where 1 stands for A. 0x10AC gives 4, 5 and 12,
    // hence "DEL". The shifts bind tighter than the masks. The letters are needed for a PnP ID
    // that agrees with the EDID, such as "DEL0101".
    const std::string letters = {char(0x40 + (code >> 10 & 0x1F)), char(0x40 + (code >> 5 & 0x1F)),
                                 char(0x40 + (code & 0x1F))};
    setDeviceModel(machine({{"DP-1", letters + "0101", edidBlock(code, 0x0101, "Monitor")}}));
    LiveScreenInfo live(moduleversions::Version11);
    DeviceScreenInfo info(moduleversions::Version12);
    QCOMPARE((screenAt<LiveScreenInfo, LiveScreen>(live, 0)->manufacturer()), version11);
    QCOMPARE(deviceScreenAt(info, 0)->manufacturer(), version12);
    QCOMPARE(deviceScreenAt(info, 0)->model(), QStringLiteral("Monitor"));
}

void tst_DeviceScreenInfo::unidentifiedAndLeft()
{
    // DP-2 has a Qt screen but no output in the model. It has to stay blank and not borrow from
    // the one monitor device there is.
    setDeviceModel(machine({{"DP-1", "DELA0C4", dellA}}));
    DeviceScreenInfo info(moduleversions::Version12);
    DeviceScreen *first = deviceScreenAt(info, 0);
    DeviceScreen *second = deviceScreenAt(info, 1);
    QCOMPARE(second->serialNumber(), QString());
    QCOMPARE(second->pnpId(), QString());
    QCOMPARE(second->manufactureYear(), 0);
    QCOMPARE(second->manufactureWeek(), 0);
    QCOMPARE(second->manufacturer(), QString());

    QSignalSpy serialChanged(first, &DeviceScreen::serialNumberChanged);
    QSignalSpy pnpIdChanged(first, &DeviceScreen::pnpIdChanged);
    QSignalSpy yearChanged(first, &DeviceScreen::manufactureYearChanged);
    QSignalSpy weekChanged(first, &DeviceScreen::manufactureWeekChanged);
    // Taken out of m_screens as it is removed, so that the list keeps no pointer to a screen that
    // is gone.
    testscreens::remove(m_screens.takeFirst());
    // The DeviceScreen outlives its QScreen while the info exists, so QML may still hold it. It
    // then reports index -1 and blank facts instead of the last known ones.
    QCOMPARE(first->index(), -1);
    QCOMPARE(first->serialNumber(), QString());
    QCOMPARE(first->pnpId(), QString());
    QCOMPARE(first->manufactureYear(), 0);
    QCOMPARE(first->manufactureWeek(), 0);
    QCOMPARE(first->manufacturer(), QString());
    // Leaving signals every fact that went from a value to blank, and once each.
    QCOMPARE(serialChanged.count(), 1);
    QCOMPARE(pnpIdChanged.count(), 1);
    QCOMPARE(yearChanged.count(), 1);
    QCOMPARE(weekChanged.count(), 1);
}

// Makes the GUI application object that screens need before the tests run. The moc file is
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_DeviceScreenInfo)
#include "tst_devicescreeninfo.moc"
