// SPDX-License-Identifier: MIT
// Why the screen viewer says a screen is unidentified: the display devices that the
// identification reads, over device models and over a DRM sysfs tree.

#include "drmtree.h"
#include "testdevicemodel.h"

#include "unidentifiedscreen.h"

#include <QtTest>

using namespace testmodel;

// Makes the model usable as a column type, so that a data row can carry a whole set of display
// devices to QFETCH.
Q_DECLARE_METATYPE(tessellon::standin::DeviceModel)

namespace {

// Both flags together. The row for an inactive monitor passes DISPLAY_DEVICE_ATTACHED alone, and
// others pass 0.
constexpr DWORD Active = DISPLAY_DEVICE_ACTIVE | DISPLAY_DEVICE_ATTACHED;

// Sets the outputs and leaves every other member at its default. The rows that expect "without a
// valid EDID" add nothing more to the model.
DeviceModel outputs(std::vector<DisplayOutput> list)
{
    DeviceModel model;
    model.outputs = std::move(list);
    return model;
}

} // namespace

class tst_UnidentifiedScreen : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row, so a model set for one row does not carry over into the next.
    void cleanup() { resetDeviceModel(); }

    void reason_data();
    void reason();
    void drmSysfsStates_data();
    void drmSysfsStates();
};

void tst_UnidentifiedScreen::reason_data()
{
    QTest::addColumn<DeviceModel>("model");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    // Shared by several rows. Beside a bare DP-1 it checks that a monitor on another output is not
    // taken for one of DP-1.
    const DisplayOutput hdmi = output("HDMI-A-1", {monitor("HDMI-A-1", "SAM04EA")});
    QTest::newRow("no output of that name")
        << outputs({hdmi}) << QStringLiteral("screen")
        << QStringLiteral("no display output named like this screen");
    QTest::newRow("no name") << outputs({hdmi}) << QString()
                             << QStringLiteral("no display output named like this screen");
    QTest::newRow("no outputs at all")
        << outputs({}) << QStringLiteral("HDMI-A-1")
        << QStringLiteral("no display output named like this screen");
    QTest::newRow("output without a monitor")
        << outputs({hdmi, output("DP-1")}) << QStringLiteral("DP-1")
        << QStringLiteral("display output without a monitor");
    QTest::newRow("monitor attached, not active")
        << outputs({output("DP-1", {monitor("DP-1", "SAM04EA", DISPLAY_DEVICE_ATTACHED)})})
        << QStringLiteral("DP-1") << QStringLiteral("monitor not active");
    // Here the device ID decides: Default_Monitor gives "without EDID", while SAM04EA in the next
    // row is named in the text.
    QTest::newRow("monitor without EDID")
        << outputs({output("DP-1", {monitor("DP-1", "Default_Monitor")})}) << QStringLiteral("DP-1")
        << QStringLiteral("monitor without EDID");
    QTest::newRow("monitor whose EDID the registry lacks")
        << outputs({hdmi}) << QStringLiteral("HDMI-A-1")
        << QStringLiteral("monitor SAM04EA without a valid EDID");
    // The inactive ACR0001 comes first in the list, yet the text must name DELA0C4: the active
    // flag decides, not the order.
    QTest::newRow("the active one of two monitors")
        << outputs({output(displayName(1), {monitor(displayName(1), "ACR0001", 0, 0),
                                            monitor(displayName(1), "DELA0C4", Active, 1)})})
        << QString::fromStdString(displayName(1))
        << QStringLiteral("monitor DELA0C4 without a valid EDID");

    // Every output is looked at, the 40th too.
    std::vector<DisplayOutput> many;
    for (int i = 1; i < 40; ++i)
        many.push_back(output(displayName(i), {monitor(displayName(i), "SAM04EA")}));
    // Only the 40th monitor has no flags. A search that stopped early would report no output of
    // that name, and one that matched a wrong output would not say "not active".
    many.push_back(output(displayName(40), {monitor(displayName(40), "DELA0C4", 0)}));
    QTest::newRow("the last of 40 outputs")
        << outputs(many) << QString::fromStdString(displayName(40))
        << QStringLiteral("monitor not active");
}

void tst_UnidentifiedScreen::reason()
{
    QFETCH(DeviceModel, model);
    QFETCH(QString, name);
    QFETCH(QString, text);

    // unidentifiedText() takes only the name, so the model has to be in place before the call.
    setDeviceModel(model);
    QCOMPARE(unidentifiedText(name), text);
    // Each card says what to run to know more.
    QVERIFY(unidentifiedAdvice(name).contains(QLatin1String("run tessellon-selfcheck"),
                                              Qt::CaseInsensitive));
}

void tst_UnidentifiedScreen::drmSysfsStates_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("enabled");
    QTest::addColumn<QString>("text");

    QTest::newRow("disconnected") << QByteArray("disconnected") << QByteArray("disabled")
                                  << QStringLiteral("display output without a monitor");
    // No row gives the connector an EDID, so this one also checks that "not active" is reported
    // ahead of the missing EDID.
    QTest::newRow("connected, disabled") << QByteArray("connected") << QByteArray("disabled")
                                         << QStringLiteral("monitor not active");
    QTest::newRow("connected without edid") << QByteArray("connected") << QByteArray("enabled")
                                            << QStringLiteral("monitor without EDID");
}

void tst_UnidentifiedScreen::drmSysfsStates()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, enabled);
    QFETCH(QString, text);

    DrmTree tree;
    QVERIFY(tree.isValid());
    // The connector's directory name has a card prefix, but the look-up below uses the bare
    // HDMI-A-1, as a screen is named.
    tree.connector(QStringLiteral("card0-HDMI-A-1"), status, enabled);

    // The tree is read into a model and set like the hand-made ones, so both tests go through the
    // same look-up.
    setDeviceModel(readDrmSysfs(tree.rootPath()));
    QCOMPARE(unidentifiedText(QStringLiteral("HDMI-A-1")), text);
}

// The tests need no screen or window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_UnidentifiedScreen)
#include "tst_unidentifiedscreen.moc"
