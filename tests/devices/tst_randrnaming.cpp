// SPDX-License-Identifier: MIT
// The pairing of DRM connectors with an X server's RandR outputs by their EDID bytes, over
// device models and lists of outputs that the rows give: which connectors take a RandR name.

#include "testdevicemodel.h"

#include "standin/randrnaming.h"

#include <QtTest>

using namespace testmodel;

namespace {

// EDIDs by letter: A and B are different monitors; C is A with an extension block after it.
QByteArray edidOf(const QString &letter)
{
    if (letter == "A")
        return edidBlock(0x4C2D, 0x04EA, "SyncMaster");
    if (letter == "B")
        return edidBlock(0x10AC, 0xA0C4, "DELL U2410");
    if (letter == "C")
        return edidOf("A") + QByteArray(128, '\0');
    // The empty string ends up here too, so an entry written as "NAME=" gets an empty EDID.
    return {};
}

// "NAME=E": a connected connector (or RandR output) with EDID E, "NAME=" one without EDID,
// "NAME" (connectors only) a disconnected connector.
DeviceModel connectors(const QStringList &entries)
{
    DeviceModel model;
    for (const QString &entry : entries) {
        const QStringList parts = entry.split('=');
        const std::string name = parts[0].toStdString();
        // Splitting at "=" gives one part for "HDMI-A-2" but two for "HDMI-A-1=", the second one
        // empty. The code below may read parts[1] only because the one-part case leaves the loop
        // here.
        if (parts.size() == 1) {
            model.outputs.push_back(output(name));
            continue;
        }
        // Every letter gets the id "SAM04EA", B included, so the ids can't tell two monitors apart
        // and a pairing has to come from the EDID bytes.
        DisplayMonitor connected = monitor(name, parts[1].isEmpty() ? "Default" : "SAM04EA");
        connected.edid = bytesOf(edidOf(parts[1]));
        model.outputs.push_back(output(name, {connected}));
        model.monitorDevices.push_back(monitorDevice(edidOf(parts[1])));
    }
    return model;
}

std::vector<RandrOutput> randrOutputs(const QStringList &entries)
{
    std::vector<RandrOutput> outputs;
    for (const QString &entry : entries) {
        const QStringList parts = entry.split('=');
        // value(1) gives an empty string when there is no "=", so "HDMI-1" and "HDMI-1=" mean the
        // same here, unlike in connectors().
        outputs.push_back({parts[0].toStdString(), bytesOf(edidOf(parts.value(1)))});
    }
    return outputs;
}

} // namespace

class TestRandrNaming : public QObject
{
    Q_OBJECT

private slots:
    void pairing_data();
    void pairing();
};

void TestRandrNaming::pairing_data()
{
    QTest::addColumn<QStringList>("drm");
    QTest::addColumn<QStringList>("randr");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("one match") << QStringList{"HDMI-A-1=A"} << QStringList{"HDMI-1=A"}
                               << QStringList{"HDMI-1"};
    QTest::newRow("no match") << QStringList{"HDMI-A-1=A"} << QStringList{"HDMI-1=B"}
                              << QStringList{"HDMI-A-1"};
    QTest::newRow("output without EDID")
        << QStringList{"HDMI-A-1=A"} << QStringList{"HDMI-1="} << QStringList{"HDMI-A-1"};
    // EDID A fits both outputs, so nothing says which of the two names is right and the connector
    // keeps its own.
    QTest::newRow("two outputs with the same EDID")
        << QStringList{"HDMI-A-1=A"} << QStringList{"HDMI-1=A", "HDMI-2=A"}
        << QStringList{"HDMI-A-1"};
    QTest::newRow("two connectors with the same EDID, two outputs")
        << QStringList{"HDMI-A-1=A", "HDMI-A-2=A"} << QStringList{"HDMI-1=A", "HDMI-2=A"}
        << QStringList{"HDMI-A-1", "HDMI-A-2"};
    QTest::newRow("two connectors with the same EDID, one output")
        << QStringList{"HDMI-A-1=A", "HDMI-A-2=A"} << QStringList{"HDMI-1=A"}
        << QStringList{"HDMI-A-1", "HDMI-A-2"};
    // Two empty EDIDs are equal as bytes but must not count as a match.
    QTest::newRow("connector without EDID")
        << QStringList{"HDMI-A-1="} << QStringList{"HDMI-1="} << QStringList{"HDMI-A-1"};
    QTest::newRow("disconnected connector")
        << QStringList{"HDMI-A-1"} << QStringList{"HDMI-1=A"} << QStringList{"HDMI-A-1"};
    // C begins with all of A's bytes, so comparing only the first block would pair them; the
    // lengths have to agree as well.
    QTest::newRow("same first block, one block more")
        << QStringList{"HDMI-A-1=A"} << QStringList{"HDMI-1=C"} << QStringList{"HDMI-A-1"};
    QTest::newRow("no X server") << QStringList{"HDMI-A-1=A"} << QStringList{}
                                 << QStringList{"HDMI-A-1"};
    // DP-1 takes DisplayPort-0 through A and HDMI-A-1 takes HDMI-A-0 through B, although the
    // numbers in the names differ. DP-2 has no EDID and HDMI-A-2 is disconnected, so both keep
    // their names while their neighbours are renamed.
    QTest::newRow("amdgpu names, one output not paired")
        << QStringList{"DP-1=A", "DP-2=", "HDMI-A-1=B", "HDMI-A-2"}
        << QStringList{"DisplayPort-0=A", "DisplayPort-1=", "HDMI-A-0=B", "HDMI-A-1="}
        << QStringList{"DisplayPort-0", "DP-2", "HDMI-A-0", "HDMI-A-2"};
}

void TestRandrNaming::pairing()
{
    QFETCH(QStringList, drm);
    QFETCH(QStringList, randr);
    QFETCH(QStringList, names);

    // The untouched copy is what the loop below compares with, since nameOutputsAfterRandr changes
    // its model in place.
    const DeviceModel before = connectors(drm);
    DeviceModel model = before;
    nameOutputsAfterRandr(model, randrOutputs(randr));

    // A failed QCOMPARE returns from the function, so names[int(i)] below can't run past the end
    // of the row's list.
    QCOMPARE(model.outputs.size(), std::size_t(names.size()));
    for (std::size_t i = 0; i < model.outputs.size(); ++i) {
        const DisplayOutput &output = model.outputs[i];
        const DisplayOutput &original = before.outputs[i];
        QCOMPARE(output.deviceName, names[int(i)].toStdString());
        QCOMPARE(output.monitors.size(), original.monitors.size());
        for (const DisplayMonitor &monitor : output.monitors) {
            // The monitor's name has to follow its output's: after a pairing with HDMI-1 it is
            // "HDMI-1\Monitor0", without one it still starts with the DRM name.
            QCOMPARE(monitor.deviceName, output.deviceName + "\\Monitor0");
            // front() is enough because connectors() gives an output at most one monitor, and it
            // exists here because the monitor counts were compared first.
            QCOMPARE(monitor.deviceId, original.monitors.front().deviceId);
            QCOMPARE(monitor.stateFlags, original.monitors.front().stateFlags);
        }
    }
    QCOMPARE(model.monitorDevices.size(), before.monitorDevices.size());
}

QTEST_GUILESS_MAIN(TestRandrNaming)
#include "tst_randrnaming.moc"
