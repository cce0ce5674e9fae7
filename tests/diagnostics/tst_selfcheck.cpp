// SPDX-License-Identifier: MIT
#include "displaydevicereport.h"
#include "edid.h"
#include "edidblock.h"
#include "monitorreport.h"
#include "reporttesting.h"
#include "selfcheck.h"
#include "standin/devicemodel.h"
#include "standin/testing/setdevicemodel.h"

#include <QtTest>

#include <cstring>
#include <sstream>

using tessellon::standin::DeviceModel;
using tessellon::standin::DisplayMonitor;
using tessellon::standin::DisplayOutput;
using tessellon::standin::MonitorDevice;

// Lets a DeviceModel travel through QVariant, which the "model" column of lookUps_data and its
// QFETCH rely on. The macro specialises a Qt template, so it must stand outside any namespace.
Q_DECLARE_METATYPE(DeviceModel)

namespace {

// Tail of a monitor's device ID: the monitor class GUID and an instance number. It starts with a
// backslash, so a PnP ID can go directly before it, as in MONITOR\SAM04EA\{4d36e96e-...}\0001.
const char *const MonitorClassInstance = R"(\{4d36e96e-e325-11ce-bfc1-08002be10318}\0001)";

// The first number packs three letters at five bits each, A being 1: 0x4C2D is 19, 1, 13, so SAM,
// and 0x10AC is 4, 5, 12, so DEL. With the product number in hex this gives the PnP IDs SAM04EA
// and DELA0A4.
const QByteArray sam04ea = monitorEdid(0x4C2D, 0x04EA, "SyncMaster");
// The self-check looks for SAM05EA and expects not to find it, so a model with this block turns
// the last line into "Yes (FAIL)".
const QByteArray sam05ea = monitorEdid(0x4C2D, 0x05EA, "SyncMaster 2");
const QByteArray dela0a4 = monitorEdid(0x10AC, 0xA0A4, "DELL U2412M");

// One monitor as the registry lists it. The description ends up in the monitor report's "Windows
// description" line, apart from the name inside the EDID.
MonitorDevice monitorDevice(const QByteArray &edidBlock, const char *description)
{
    MonitorDevice device;
    // Another value comes before the EDID, so a reader that takes the first value instead of the
    // one named EDID gets three bytes, far too few for a block.
    device.values = {{"MonitorRanges", {1, 2, 3}},
                     {"EDID", {edidBlock.cbegin(), edidBlock.cend()}}};
    device.description = description;
    return device;
}

DisplayMonitor displayMonitor(const char *outputName, const char *pnpId, DWORD flags)
{
    DisplayMonitor monitor;
    monitor.deviceName = std::string(outputName) + R"(\Monitor0)";
    monitor.deviceString = "Generic PnP Monitor";
    monitor.stateFlags = flags;
    monitor.deviceId = std::string(R"(MONITOR\)") + pnpId + MonitorClassInstance;
    return monitor;
}

// An empty list of monitors is allowed and stands for an output with nothing connected; the
// self-check still writes one report for it.
DisplayOutput displayOutput(const char *name, DWORD flags, std::vector<DisplayMonitor> monitors)
{
    DisplayOutput output;
    output.deviceName = name;
    output.deviceString = "Intel(R) UHD Graphics 620";
    output.stateFlags = flags;
    output.monitors = std::move(monitors);
    return output;
}

// Flags for a monitor. Windows gives DISPLAY_DEVICE_ACTIVE and DISPLAY_DEVICE_ATTACHED_TO_DESKTOP
// the same bit, 1, so what it means depends on whether the flags belong to a monitor or to an
// output. Keep this constant for monitors and the next for outputs.
constexpr DWORD ActiveAttached = DISPLAY_DEVICE_ACTIVE | DISPLAY_DEVICE_ATTACHED;
constexpr DWORD PrimaryDesktop = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;

// One output, \\.\DISPLAY1, driving an active SAM04EA monitor whose EDID is in the registry.
DeviceModel singleMonitorModel()
{
    DeviceModel model;
    // The PnP ID of this EDID and the one in the display monitor's device ID below must agree, or
    // the first look-up fails as in the "monitor not in registry" row.
    model.monitorDevices = {monitorDevice(sam04ea, "Samsung SyncMaster")};
    // Tests change outputs[0] and its monitors[0] in place, so the model must keep at least one of
    // each.
    model.outputs = {displayOutput(R"(\\.\DISPLAY1)", PrimaryDesktop,
                                   {displayMonitor(R"(\\.\DISPLAY1)", "SAM04EA", ActiveAttached)})};
    return model;
}

// What the self-check writes; `reported` takes the number of display device reports that it
// says it wrote, by which tessellon-selfcheck tells a machine without display devices. Both
// ways of running it write the same.
QByteArray selfCheckOutput(std::size_t *reported = nullptr)
{
    // Runs the self-check twice on the same installed model, so setDeviceModel has to be called
    // before this.
    std::ostringstream counting;
    const std::size_t devices = tessellon::runSelfCheckCountingDevices(counting);
    // The count is handed out before the texts are compared, so the caller gets it even when they
    // differ.
    if (reported)
        *reported = devices;
    std::ostringstream plain;
    tessellon::runSelfCheck(plain);
    // There is no test macro in a function that returns a value; the message is returned as the
    // output instead, and the caller's comparison fails and shows it.
    if (plain.str() != counting.str())
        return "runSelfCheck and runSelfCheckCountingDevices wrote different texts";
    return QByteArray::fromStdString(plain.str());
}

// Expected text of one display device report, made from hand-filled Windows structures without the
// device model or the self-check. It goes through the same record and stream operator, so it
// proves order and separators; the wording itself is pinned by singleMonitor. Pass null for an
// output without a monitor.
QByteArray displayReport(const char *name, DWORD flags, const DisplayMonitor *monitor)
{
    DISPLAY_DEVICEA output = {};
    output.cb = sizeof output;
    // The structure's members are fixed arrays, 32 characters for DeviceName and 128 for the
    // others used here, and strcpy checks no length. Test names must fit with their NUL:
    // \\.\DISPLAY1\Monitor0 takes 22.
    std::strcpy(output.DeviceName, name);
    // Must be the same text as in displayOutput, or the expected "Hardware" line differs from the
    // written one.
    std::strcpy(output.DeviceString, "Intel(R) UHD Graphics 620");
    output.StateFlags = flags;
    DISPLAY_DEVICEA device = {};
    if (monitor) {
        device.cb = sizeof device;
        std::strcpy(device.DeviceName, monitor->deviceName.c_str());
        std::strcpy(device.DeviceString, monitor->deviceString.c_str());
        std::strcpy(device.DeviceID, monitor->deviceId.c_str());
        device.StateFlags = monitor->stateFlags;
    }
    std::ostringstream stream;
    stream << tessellon::makeDisplayDeviceRecord(output, monitor ? &device : nullptr);
    return QByteArray::fromStdString(stream.str());
}

// Expected text of one monitor report, decoded directly from the block. A refused block gives a
// text that no report matches, so the comparison fails and shows why.
QByteArray monitorReport(const QByteArray &edidBlock, const char *description)
{
    tessellon::MonitorRecord record = {};
    if (!tessellon::decodeEdid(edidData(edidBlock), static_cast<std::size_t>(edidBlock.size()),
                               record))
        return "(does not decode)";
    // The description comes from the registry device, not from the EDID; decodeEdid gives it
    // empty, so it is filled in after decoding.
    std::strcpy(record.windowsDescription, description);
    std::ostringstream stream;
    stream << record;
    return QByteArray::fromStdString(stream.str());
}

} // namespace

// Each test installs a device model, runs the self-check against it and compares the text. The
// model is state shared by the whole program, so a test must install its own before it asks for
// output.
class SelfCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void singleMonitor();
    void nothingToFind();
    void emptyLinesBetweenReports();
    void lookUps_data();
    void lookUps();
    void everyLineEndsWithNewlineAndFlush();
};

// Qt Test calls this after each test function and each data row, even one that a failed comparison
// left early, so no model leaks into the next.
void SelfCheckTest::cleanup()
{
    tessellon::standin::resetDeviceModel();
}

// Pins the complete text, spaces at line ends included. The screen size shows the diagonal: the
// root of 520² + 290² is 595.4 mm, and divided by 25.4 that is 23.4409 inches.
void SelfCheckTest::singleMonitor()
{
    tessellon::standin::setDeviceModel(singleMonitorModel());
    QCOMPARE(selfCheckOutput(), reportLines({
                                    "Display",
                                    R"(  Device Name.............. \\.\DISPLAY1\Monitor0)",
                                    "  Plug and Play ID......... SAM04EA",
                                    "  Hardware................. Intel(R) UHD Graphics 620",
                                    "  Windows description...... Generic PnP Monitor",
                                    "States",
                                    "  Active device............ Yes",
                                    "  Primary device........... Yes",
                                    "  Mirror device............ No",
                                    "  Spruned device........... No",
                                    "  Removable device......... No",
                                    "  VGA Compatible device.... No",
                                    "  Desktop device........... Yes",
                                    "  Multi driver device...... No",
                                    "  Remote display device.... No",
                                    "  Disconnect device........ No",
                                    "  TS Compatible............ No",
                                    "  ------------------------- ",
                                    "  Active display........... Yes",
                                    "  Attached display......... Yes",
                                    "",
                                    ">> Data identification loading: OK",
                                    "",
                                    "Monitor",
                                    "  Model name............... SyncMaster",
                                    "  Windows description...... Samsung SyncMaster",
                                    "  Manufacturer............. Samsung",
                                    "  Plug and Play ID......... SAM04EA",
                                    "  Serial number............ H9XS912345",
                                    "  Manufacture date......... 2010, ISO week 12",
                                    "  Filter driver............ Unknown",
                                    "  ------------------------- ",
                                    "  EDID revision............ 1.3",
                                    "  Input signal type........ Digital",
                                    "Color characteristics",
                                    "  Display gamma............ 2.2",
                                    "  Screen size.............. 520 x 290 mm (23.4409 in)",
                                    "  Horizontal scan range.... 30-81 kHz",
                                    "  Vertical scan range...... 56-75 Hz",
                                    "  Video bandwidth.......... 170 MHz",
                                    "",
                                    ">> Simple testing",
                                    R"(\\.\DISPLAY1: SAM04EA (Plug N Play -- Yes (OK)))",
                                    "Plug N Play #SAM04EA: Yes (OK)",
                                    "Plug N Play #SAM05EA: No (OK)",
                                }));
}

// No monitor device set and no output: only the loading line and the three look-ups.
void SelfCheckTest::nothingToFind()
{
    DeviceModel model;
    // Without a device set the loading line says FAIL. The empty model further down has a set with
    // nothing in it: that loads OK, yet the look-ups answer the same.
    model.deviceSetAvailable = false;
    tessellon::standin::setDeviceModel(model);
    QCOMPARE(selfCheckOutput(), reportLines({
                                    ">> Data identification loading: FAIL",
                                    "",
                                    ">> Simple testing",
                                    R"(\\.\DISPLAY1:  (Plug N Play -- No (FAIL)))",
                                    "Plug N Play #SAM04EA: No (FAIL)",
                                    "Plug N Play #SAM05EA: No (OK)",
                                }));

    tessellon::standin::setDeviceModel(DeviceModel{});
    // Starts at 1, so that the check for 0 below fails if the count is never written.
    std::size_t reported = 1;
    QCOMPARE(selfCheckOutput(&reported), reportLines({
                                             ">> Data identification loading: OK",
                                             "",
                                             ">> Simple testing",
                                             R"(\\.\DISPLAY1:  (Plug N Play -- No (FAIL)))",
                                             "Plug N Play #SAM04EA: No (FAIL)",
                                             "Plug N Play #SAM05EA: No (OK)",
                                         }));
    QCOMPARE(reported, std::size_t(0));
}

// Every display device and monitor report is followed by one empty line; the monitors come
// in PnP ID order, whatever the registry's order.
void SelfCheckTest::emptyLinesBetweenReports()
{
    // The same two monitors go into the model and into the expected reports, so the two sides
    // can't drift apart.
    const DisplayMonitor dell = displayMonitor(R"(\\.\DISPLAY1)", "DELA0A4", ActiveAttached);
    const DisplayMonitor samsung = displayMonitor(R"(\\.\DISPLAY2)", "SAM04EA", ActiveAttached);
    DeviceModel model;
    // Samsung is listed first here, but DELA0A4 sorts before SAM04EA, so the Dell report is
    // expected first.
    model.monitorDevices = {monitorDevice(sam04ea, "Samsung SyncMaster"),
                            monitorDevice(dela0a4, "Dell U2412M")};
    // Display reports keep the order of the outputs. The third has neither flags nor a monitor and
    // is still reported.
    model.outputs = {
        displayOutput(R"(\\.\DISPLAY1)", PrimaryDesktop, {dell}),
        displayOutput(R"(\\.\DISPLAY2)", DISPLAY_DEVICE_ATTACHED_TO_DESKTOP, {samsung}),
        displayOutput(R"(\\.\DISPLAY3)", 0, {})};
    tessellon::standin::setDeviceModel(model);

    QCOMPARE(selfCheckOutput(),
             displayReport(R"(\\.\DISPLAY1)", PrimaryDesktop, &dell) + '\n' +
                 displayReport(R"(\\.\DISPLAY2)", DISPLAY_DEVICE_ATTACHED_TO_DESKTOP, &samsung) +
                 '\n' + displayReport(R"(\\.\DISPLAY3)", 0, nullptr) + '\n' +
                 reportLines({">> Data identification loading: OK", ""}) +
                 monitorReport(dela0a4, "Dell U2412M") + '\n' +
                 monitorReport(sam04ea, "Samsung SyncMaster") + '\n' +
                 reportLines({
                     ">> Simple testing",
                     R"(\\.\DISPLAY1: DELA0A4 (Plug N Play -- Yes (OK)))",
                     "Plug N Play #SAM04EA: Yes (OK)",
                     "Plug N Play #SAM05EA: No (OK)",
                 }));
}

// The verdict in brackets compares the answer with what the self-check expects: the screen on
// DISPLAY1 and SAM04EA present, SAM05EA absent. So "No" is OK for SAM05EA and FAIL for the other
// two. "loaded" is a column of its own because loading can fail while the look-ups succeed.
void SelfCheckTest::lookUps_data()
{
    QTest::addColumn<DeviceModel>("model");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QByteArray>("checks");

    QTest::newRow("all found") << singleMonitorModel() << true
                               << reportLines({
                                      R"(\\.\DISPLAY1: SAM04EA (Plug N Play -- Yes (OK)))",
                                      "Plug N Play #SAM04EA: Yes (OK)",
                                      "Plug N Play #SAM05EA: No (OK)",
                                  });

    DeviceModel secondOutput = singleMonitorModel();
    // Both names change together, so the monitor still belongs to its output. It also stays in the
    // registry, which is why SAM04EA is found although DISPLAY1 isn't.
    secondOutput.outputs[0].deviceName = R"(\\.\DISPLAY2)";
    secondOutput.outputs[0].monitors[0].deviceName = R"(\\.\DISPLAY2\Monitor0)";
    QTest::newRow("no DISPLAY1") << secondOutput << true
                                 << reportLines({
                                        R"(\\.\DISPLAY1:  (Plug N Play -- No (FAIL)))",
                                        "Plug N Play #SAM04EA: Yes (OK)",
                                        "Plug N Play #SAM05EA: No (OK)",
                                    });

    // Every output is looked at, however many come before the screen's.
    DeviceModel lastOfForty = singleMonitorModel();
    // Each output is put in front of the ones before: 39 gives DISPLAY40 and 1 gives DISPLAY2, so
    // the order ends as DISPLAY2 to DISPLAY40, then DISPLAY1.
    for (int i = 39; i >= 1; --i) {
        const std::string name = R"(\\.\DISPLAY)" + std::to_string(i + 1);
        // These monitors are SAM05EA on the display side but not in the registry. The last check
        // still answers "No", so it asks the registry.
        lastOfForty.outputs.insert(
            lastOfForty.outputs.begin(),
            displayOutput(name.c_str(), DISPLAY_DEVICE_ATTACHED_TO_DESKTOP,
                          {displayMonitor(name.c_str(), "SAM05EA", ActiveAttached)}));
    }
    QTest::newRow("DISPLAY1 the last of 40 outputs")
        << lastOfForty << true
        << reportLines({
               R"(\\.\DISPLAY1: SAM04EA (Plug N Play -- Yes (OK)))",
               "Plug N Play #SAM04EA: Yes (OK)",
               "Plug N Play #SAM05EA: No (OK)",
           });

    // The ID is left empty, hence the two spaces after the colon in the expected line.
    DeviceModel noMonitor = singleMonitorModel();
    noMonitor.outputs[0].monitors.clear();
    QTest::newRow("DISPLAY1 without monitor") << noMonitor << true
                                              << reportLines({
                                                     R"(\\.\DISPLAY1:  (Plug N Play -- No (FAIL)))",
                                                     "Plug N Play #SAM04EA: Yes (OK)",
                                                     "Plug N Play #SAM05EA: No (OK)",
                                                 });

    // Attached but without the active bit: the look-up treats the output as if it had no monitor.
    DeviceModel inactive = singleMonitorModel();
    inactive.outputs[0].monitors[0].stateFlags = DISPLAY_DEVICE_ATTACHED;
    QTest::newRow("monitor not active") << inactive << true
                                        << reportLines({
                                               R"(\\.\DISPLAY1:  (Plug N Play -- No (FAIL)))",
                                               "Plug N Play #SAM04EA: Yes (OK)",
                                               "Plug N Play #SAM05EA: No (OK)",
                                           });

    // The ID is read from the display monitor and shown, but the registry holds SAM04EA alone, so
    // the answer is "No" with the ID present.
    DeviceModel notInRegistry = singleMonitorModel();
    notInRegistry.outputs[0].monitors[0].deviceId =
        std::string(R"(MONITOR\DELA0A4)") + MonitorClassInstance;
    QTest::newRow("monitor not in registry")
        << notInRegistry << true
        << reportLines({
               R"(\\.\DISPLAY1: DELA0A4 (Plug N Play -- No (FAIL)))",
               "Plug N Play #SAM04EA: Yes (OK)",
               "Plug N Play #SAM05EA: No (OK)",
           });

    // Turns both registry answers round: the expected monitor is missing and the unexpected one is
    // there, so all three checks fail.
    DeviceModel absentPresent = singleMonitorModel();
    absentPresent.monitorDevices = {monitorDevice(sam05ea, "Samsung SyncMaster 2")};
    QTest::newRow("SAM05EA present, SAM04EA not")
        << absentPresent << true
        << reportLines({
               R"(\\.\DISPLAY1: SAM04EA (Plug N Play -- No (FAIL)))",
               "Plug N Play #SAM04EA: No (FAIL)",
               "Plug N Play #SAM05EA: Yes (FAIL)",
           });

    DeviceModel noDeviceSet = singleMonitorModel();
    noDeviceSet.deviceSetAvailable = false;
    // Reading the list stops with an error after the monitor. Loading is reported as FAIL, but the
    // monitor read before the error is kept and found.
    DeviceModel brokenList = singleMonitorModel();
    brokenList.deviceListEnd = ERROR_NOT_ENOUGH_MEMORY;
    QTest::newRow("device list broken after the monitor")
        << brokenList << false
        << reportLines({
               R"(\\.\DISPLAY1: SAM04EA (Plug N Play -- Yes (OK)))",
               "Plug N Play #SAM04EA: Yes (OK)",
               "Plug N Play #SAM05EA: No (OK)",
           });

    QTest::newRow("registry not readable")
        << noDeviceSet << false
        << reportLines({
               R"(\\.\DISPLAY1: SAM04EA (Plug N Play -- No (FAIL)))",
               "Plug N Play #SAM04EA: No (FAIL)",
               "Plug N Play #SAM05EA: No (OK)",
           });
}

// Checks the loading line, the number of display reports and the closing look-ups; the report
// texts are left to the other tests.
void SelfCheckTest::lookUps()
{
    QFETCH(DeviceModel, model);
    QFETCH(bool, loaded);
    QFETCH(QByteArray, checks);

    tessellon::standin::setDeviceModel(model);
    std::size_t reported = 0;
    const QByteArray output = selfCheckOutput(&reported);
    const QByteArray loading =
        QByteArray(">> Data identification loading: ") + (loaded ? "OK" : "FAIL") + "\n\n";
    QVERIFY2(output.contains(loading), output.constData());
    // A display device report for every output and monitor, however many.
    int records = 0;
    // An output with no monitor counts as one report, otherwise there is one for each monitor. The
    // row with 40 outputs gives 40.
    for (const DisplayOutput &listed : model.outputs)
        records += std::max(1, int(listed.monitors.size()));
    // "States" is a heading of the display report and doesn't occur in the monitor report. The
    // newlines on both sides make it match as a whole line.
    QCOMPARE(output.count("\nStates\n"), records);
    QCOMPARE(reported, std::size_t(records));
    // Matching at the end also shows that nothing is written after the third look-up.
    QVERIFY2(output.endsWith("\n>> Simple testing\n" + checks), output.constData());
}

void SelfCheckTest::everyLineEndsWithNewlineAndFlush()
{
    tessellon::standin::setDeviceModel(singleMonitorModel());
    FlushRecorder buffer;
    std::ostream stream(&buffer);
    tessellon::runSelfCheck(stream);
    // Equal lists mean one flush right after each newline. A missing flush, a second one at the
    // same place or one in the middle of a line makes them differ.
    QCOMPARE(buffer.flushes(), buffer.lineEnds());
    // Two empty lists would be equal too, so the count is pinned: 45 is the number of lines in
    // singleMonitor's text, and both change together.
    QCOMPARE(buffer.lineEnds().size(), std::size_t(45));
}

QTEST_APPLESS_MAIN(SelfCheckTest)
#include "tst_selfcheck.moc"
