// SPDX-License-Identifier: MIT
// Under X11, from a DRM sysfs tree through the plug-in to QML, on Qt's xcb platform against an
// Xvfb server: Xvfb's one RandR output, "screen", shows the monitor of the DRM connector
// card0-HDMI-A-1 when both carry the same EDID, as a display driver makes them, and nothing
// when the output has none. tessellon-selfcheck names the output after RandR or DRM alike.

#include "drmtree.h"
#include "edidblock.h"
#include "edidcorpus.h"
#include "testdevicemodel.h"
#include "xvfbserver.h"

#include "edid.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

// A Dell SE2417HG from the EDID corpus, or a block made alike when the corpus isn't there.
QByteArray dellEdid()
{
    QFile corpus(edidCorpusDir() + QStringLiteral("/DELD08C-9C98DCC1BA88.bin"));
    if (corpus.open(QIODevice::ReadOnly))
        return corpus.readAll();
    return testmodel::edidBlock(0x10AC, 0xD08C, "DELL SE2417HG");
}

// The value of the self-check's first "Device Name" line.
QByteArray selfCheckDeviceName()
{
    QProcess selfCheck;
    selfCheck.start(QStringLiteral(TESSELLON_SELFCHECK_PROGRAM), QStringList());
    if (!selfCheck.waitForFinished(60000) || selfCheck.exitCode() != 0)
        return "(the self-check failed)";
    for (const QByteArray &line : selfCheck.readAllStandardOutput().split('\n')) {
        if (line.startsWith("  Device Name"))
            return line.mid(28);
    }
    return "(no device)";
}

} // namespace

class tst_X11EndToEnd : public QObject
{
    Q_OBJECT

public:
    tst_X11EndToEnd(const XvfbServer &xvfb, const QByteArray &edid) : m_xvfb(xvfb), m_edid(edid) {}

private slots:
    void initTestCase();
    void outputPairedByEdid_data();
    void outputPairedByEdid();

private:
    const XvfbServer &m_xvfb;
    QByteArray m_edid;
    DrmTree m_tree;
};

void tst_X11EndToEnd::initTestCase()
{
    m_tree.connector(QStringLiteral("card0-HDMI-A-1"), "connected", "enabled", m_edid);
    qputenv("TESSELLON_DRM_ROOT", QFile::encodeName(m_tree.root()));
}

void tst_X11EndToEnd::outputPairedByEdid_data()
{
    tessellon::MonitorRecord record = {};
    QVERIFY(tessellon::decodeEdid(edidData(m_edid), std::size_t(m_edid.size()), record));

    QTest::addColumn<bool>("edidOnOutput");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<QByteArray>("deviceName");
    QTest::newRow("EDID on the output")
        << true << QString::fromLatin1(record.modelName)
        << QString::fromLatin1(record.manufacturerName) << QByteArray("screen\\Monitor0");
    QTest::newRow("no EDID on the output")
        << false << QString() << QString() << QByteArray("HDMI-A-1\\Monitor0");
}

void tst_X11EndToEnd::outputPairedByEdid()
{
    QFETCH(bool, edidOnOutput);
    QFETCH(QString, model);
    QFETCH(QString, manufacturer);
    QFETCH(QByteArray, deviceName);
    QVERIFY(m_xvfb.setOutputEdid(edidOnOutput ? m_edid : QByteArray()));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(TESSELLON_IMPORT_PATH));
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.0\n"
                      "import Tessellon 1.0\n"
                      "QtObject {\n"
                      "    property int count: ScreenInfo.screens.length\n"
                      "    property string name: ScreenInfo.screens[0].name\n"
                      "    property string model: ScreenInfo.screens[0].model\n"
                      "    property string manufacturer: ScreenInfo.screens[0].manufacturer\n"
                      "}",
                      QUrl());
    const std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    QCOMPARE(root->property("count").toInt(), 1);
    QCOMPARE(root->property("name").toString(), QStringLiteral("screen"));
    QCOMPARE(root->property("model").toString(), model);
    QCOMPARE(root->property("manufacturer").toString(), manufacturer);

    QCOMPARE(selfCheckDeviceName(), deviceName);
}

// Xvfb comes first: Qt's xcb platform connects to it when the application starts.
int main(int argc, char *argv[])
{
    const XvfbServer xvfb;
    if (!xvfb.running()) {
        std::fprintf(stderr, "Xvfb did not start:\n%s\n", xvfb.log().constData());
        return 1;
    }
    qputenv("DISPLAY", xvfb.display());
    qputenv("XAUTHORITY", QFile::encodeName(xvfb.xauthority()));
    qputenv("QT_QPA_PLATFORM", "xcb");

    QGuiApplication application(argc, argv);
    tst_X11EndToEnd test(xvfb, dellEdid());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11endtoend.moc"
