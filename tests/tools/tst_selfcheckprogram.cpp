// SPDX-License-Identifier: MIT
#include "edid.h"
#include "edidblock.h"
#include "edidcorpus.h"
#include "monitorreport.h"

#include <QtTest>

#include <sstream>

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runProgram(const QStringList &arguments, const QByteArray &input = {},
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TESSELLON_SELFCHECK_PROGRAM), arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    Run run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A Samsung monitor with a name, a serial number and range limits.
QByteArray samsungEdid()
{
    return monitorEdid(0x4C2D, 0x04EA, "SyncMaster");
}

// The monitor report of `edid` and the empty line after it, as the program prints them.
QByteArray expectedReport(const QByteArray &edid)
{
    tessellon::MonitorRecord record = {};
    if (!tessellon::decodeEdid(edidData(edid), static_cast<std::size_t>(edid.size()), record))
        return "(does not decode)";
    std::ostringstream stream;
    stream << record << std::endl;
    return QByteArray::fromStdString(stream.str());
}

// 16 bytes a line, spaced, as `edid-decode` prints its hex dump.
QByteArray edidDecodeStyleDump(const QByteArray &edid)
{
    QByteArray text = "edid-decode (hex):\n\n";
    for (int i = 0; i < edid.size(); i += 16)
        text += edid.mid(i, 16).toHex(' ') + '\n';
    return text + "\n----------------\n\nBlock 0, Base EDID:\n";
}

QByteArray xrandrStyleDump(const QByteArray &edid)
{
    QByteArray text = "HDMI-1 connected 1920x1080+0+0 (normal left inverted right) 520mm x 290mm\n"
                      "\tEDID: \n";
    for (int i = 0; i < edid.size(); i += 16)
        text += "\t\t" + edid.mid(i, 16).toHex() + '\n';
    return text + "\tBroadcast RGB: Automatic \n\t\tsupported: Automatic, Full, Limited 16:235\n";
}

QByteArray errorLine(const QString &file, const char *reason)
{
    return "tessellon-selfcheck: " + file.toLocal8Bit() + ": " + reason + '\n';
}

} // namespace

class SelfCheckProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void helpAndVersion();
    void usageErrors_data();
    void usageErrors();
    void edidFiles();
    void edidStandardInput_data();
    void edidStandardInput();
    void edidHexDumps_data();
    void edidHexDumps();
    void edidCorpus();
    void drmRoot();
    void drmRootNotADirectory();

private:
    QString writeFile(const QString &name, const QByteArray &contents);
    QTemporaryDir m_dir;
};

void SelfCheckProgramTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QFile::exists(QStringLiteral(TESSELLON_SELFCHECK_PROGRAM)));
}

QString SelfCheckProgramTest::writeFile(const QString &name, const QByteArray &contents)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return {};
    return path;
}

void SelfCheckProgramTest::helpAndVersion()
{
    const Run help = runProgram({"--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.startsWith("Usage: tessellon-selfcheck "));
    QVERIFY(help.out.contains("--drm-root DIR"));
    QVERIFY(help.out.contains("--edid FILE..."));
    QCOMPARE(help.err, QByteArray());

    const Run version = runProgram({"--version"});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray("tessellon-selfcheck " TESSELLON_VERSION "\n"));
    QCOMPARE(version.err, QByteArray());
}

void SelfCheckProgramTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("problem");

    QTest::newRow("unknown option")
        << QStringList{"--frobnicate"} << QByteArray("unknown option '--frobnicate'");
    QTest::newRow("plain argument")
        << QStringList{"edid.bin"} << QByteArray("unknown option 'edid.bin'");
    QTest::newRow("--edid without file")
        << QStringList{"--edid"} << QByteArray("--edid needs at least one FILE");
    QTest::newRow("--drm-root without dir")
        << QStringList{"--drm-root"} << QByteArray("--drm-root needs a DIR");
    QTest::newRow("--drm-root with two")
        << QStringList{"--drm-root", "/a", "/b"} << QByteArray("unexpected argument '/b'");
    QTest::newRow("--help with more")
        << QStringList{"--help", "--version"} << QByteArray("unexpected argument '--version'");
}

void SelfCheckProgramTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, problem);

    const Run run = runProgram(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, "tessellon-selfcheck: " + problem +
                          "; Usage: tessellon-selfcheck [--drm-root DIR | --edid FILE... | "
                          "--help | --version]\n");
}

// Files that fail are named on stderr, one line each, in order; the others are still reported.
void SelfCheckProgramTest::edidFiles()
{
    const QByteArray good = samsungEdid();
    QByteArray badChecksum = good;
    badChecksum[127] = static_cast<char>(badChecksum[127] + 1);
    QByteArray badHeader = good;
    badHeader[0] = 1;
    badHeader[127] = static_cast<char>(badHeader[127] - 1);
    QByteArray twoBlocks = good + EdidBlock().bytes(); // a second block that sums to 0 as well

    const QString goodFile = writeFile("good.bin", good);
    const QString twoBlocksFile = writeFile("two-blocks.bin", twoBlocks);
    const QString shortFile = writeFile("short.bin", good.left(127));
    const QString emptyFile = writeFile("empty.bin", {});
    const QString checksumFile = writeFile("checksum.bin", badChecksum);
    const QString headerFile = writeFile("header.bin", badHeader);
    const QString largeFile = writeFile("large.bin", QByteArray(1024 * 1024 + 1, '\0'));
    const QString missingFile = m_dir.filePath("missing.bin");

    const Run one = runProgram({"--edid", goodFile});
    QCOMPARE(one.err, QByteArray());
    QCOMPARE(one.exitCode, 0);
    QCOMPARE(one.out, expectedReport(good));
    QCOMPARE(one.out.count('\n'), 18);

    const Run all = runProgram({"--edid", shortFile, goodFile, missingFile, emptyFile, checksumFile,
                                m_dir.path(), headerFile, largeFile, twoBlocksFile});
    QCOMPARE(all.exitCode, 1);
    QCOMPARE(all.out, expectedReport(good) + expectedReport(twoBlocks));
    QCOMPARE(all.err, errorLine(shortFile, "shorter than 128 bytes") +
                          errorLine(missingFile, "cannot be read") +
                          errorLine(emptyFile, "shorter than 128 bytes") +
                          errorLine(checksumFile, "bad checksum or header") +
                          errorLine(m_dir.path(), "cannot be read") +
                          errorLine(headerFile, "bad checksum or header") +
                          errorLine(largeFile, "larger than 1 MiB"));

    const Run twice = runProgram({"--edid", goodFile, goodFile});
    QCOMPARE(twice.exitCode, 0);
    QCOMPARE(twice.out, expectedReport(good) + expectedReport(good));
}

void SelfCheckProgramTest::edidStandardInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    const QByteArray good = samsungEdid();
    QTest::newRow("raw") << good << 0 << expectedReport(good) << QByteArray();
    QTest::newRow("hex dump") << edidDecodeStyleDump(good) << 0 << expectedReport(good)
                              << QByteArray();
    QTest::newRow("empty") << QByteArray() << 1 << QByteArray()
                           << errorLine("-", "shorter than 128 bytes");
}

void SelfCheckProgramTest::edidStandardInput()
{
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    const Run run = runProgram({"--edid", "-"}, input);
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, out);
    QCOMPARE(run.exitCode, exitCode);
}

void SelfCheckProgramTest::edidHexDumps_data()
{
    QTest::addColumn<QByteArray>("dump");
    QTest::addColumn<QByteArray>("edid");

    const QByteArray good = samsungEdid();
    QByteArray edidDecodeOutput = edidDecodeStyleDump(good);
    const QString edidDecode = QStandardPaths::findExecutable("edid-decode");
    if (!edidDecode.isEmpty()) {
        QProcess process;
        process.start(edidDecode, {writeFile("for-edid-decode.bin", good)});
        process.waitForFinished(30000);
        edidDecodeOutput = process.readAllStandardOutput();
    }
    QTest::newRow("edid-decode") << edidDecodeOutput << good;
    QTest::newRow("xrandr --verbose") << xrandrStyleDump(good) << good;
    QTest::newRow("plain hex") << good.toHex() + '\n' << good;

    QByteArray badChecksum = good;
    badChecksum[127] = static_cast<char>(badChecksum[127] + 1);
    QTest::newRow("bad checksum") << edidDecodeStyleDump(badChecksum) << badChecksum;
    QTest::newRow("short") << good.left(100).toHex(' ') << good.left(100);
}

void SelfCheckProgramTest::edidHexDumps()
{
    QFETCH(QByteArray, dump);
    QFETCH(QByteArray, edid);

    const QString file = writeFile(QStringLiteral("%1.txt").arg(QTest::currentDataTag()), dump);
    const Run run = runProgram({"--edid", file});
    if (edid.size() < 128) {
        QCOMPARE(run.err, errorLine(file, "shorter than 128 bytes"));
        QCOMPARE(run.exitCode, 1);
    } else if (expectedReport(edid) == "(does not decode)") {
        QCOMPARE(run.err, errorLine(file, "bad checksum or header"));
        QCOMPARE(run.exitCode, 1);
    } else {
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, expectedReport(edid));
        QCOMPARE(run.exitCode, 0);
    }
}

// Every real monitor's report, byte for byte, in one run over the whole corpus; the blocks
// that a correct decoder refuses are refused.
void SelfCheckProgramTest::edidCorpus()
{
    if (!edidCorpusPresent())
        QSKIP("EDID corpus not found (set TESSELLON_EDID_CORPUS)");

    const QList<EdidCorpusRow> rows = readEdidCorpusIndex();
    QVERIFY(!rows.isEmpty());
    QStringList arguments{"--edid"};
    QByteArray expectedErr;
    for (const EdidCorpusRow &row : rows) {
        const QString path = edidCorpusDir() + '/' + row.file;
        arguments << path;
        if (row.fields.value("decodes") != "yes")
            expectedErr += errorLine(path, "bad checksum or header");
    }

    const Run run = runProgram(arguments);
    QCOMPARE(run.err, expectedErr);
    QCOMPARE(run.exitCode, expectedErr.isEmpty() ? 0 : 1);

    int position = 0;
    for (const EdidCorpusRow &row : rows) {
        if (row.fields.value("decodes") != "yes")
            continue;
        QFile reportFile(edidCorpusDir() + '/' + QString(row.file).replace(".bin", ".report"));
        QVERIFY2(reportFile.open(QIODevice::ReadOnly), qPrintable(reportFile.fileName()));
        const QByteArray expected = reportFile.readAll() + '\n';
        QCOMPARE(run.out.mid(position, expected.size()), expected);
        position += expected.size();
    }
    QCOMPARE(position, run.out.size());
}

// A small DRM sysfs tree: one connected and enabled HDMI output with the Samsung monitor, one
// disconnected DisplayPort output.
void SelfCheckProgramTest::drmRoot()
{
    const QString root = m_dir.filePath("drm");
    QVERIFY(QDir().mkpath(root + "/card0-HDMI-A-1"));
    QVERIFY(QDir().mkpath(root + "/card0-DP-1"));
    QVERIFY(!writeFile("drm/card0-HDMI-A-1/status", "connected\n").isEmpty());
    QVERIFY(!writeFile("drm/card0-HDMI-A-1/enabled", "enabled\n").isEmpty());
    QVERIFY(!writeFile("drm/card0-HDMI-A-1/edid", samsungEdid()).isEmpty());
    QVERIFY(!writeFile("drm/card0-DP-1/status", "disconnected\n").isEmpty());
    QVERIFY(!writeFile("drm/card0-DP-1/enabled", "disabled\n").isEmpty());

    const QByteArray states = "States\n"
                              "  Active device............ %1\n"
                              "  Primary device........... %1\n"
                              "  Mirror device............ No\n"
                              "  Spruned device........... No\n"
                              "  Removable device......... No\n"
                              "  VGA Compatible device.... No\n"
                              "  Desktop device........... %1\n"
                              "  Multi driver device...... No\n"
                              "  Remote display device.... No\n"
                              "  Disconnect device........ No\n"
                              "  TS Compatible............ No\n"
                              "  ------------------------- \n"
                              "  Active display........... %1\n"
                              "  Attached display......... %1\n";
    const QByteArray expected = "Display\n"
                                "  Device Name.............. DP-1\\\n"
                                "  Plug and Play ID......... \n"
                                "  Hardware................. DRM card0\n"
                                "  Windows description...... \n" +
                                QString(states).arg("No").toLatin1() +
                                "\n"
                                "Display\n"
                                "  Device Name.............. HDMI-A-1\\Monitor0\n"
                                "  Plug and Play ID......... SAM04EA\n"
                                "  Hardware................. DRM card0\n"
                                "  Windows description...... Generic PnP Monitor\n" +
                                QString(states).arg("Yes").toLatin1() +
                                "\n"
                                ">> Data identification loading: OK\n"
                                "\n"
                                "Monitor\n"
                                "  Model name............... SyncMaster\n"
                                "  Windows description...... Generic PnP Monitor\n"
                                "  Manufacturer............. Samsung\n"
                                "  Plug and Play ID......... SAM04EA\n"
                                "  Serial number............ H9XS912345\n"
                                "  Manufacture date......... 2010, ISO week 12\n"
                                "  Filter driver............ Unknown\n"
                                "  ------------------------- \n"
                                "  EDID revision............ 1.3\n"
                                "  Input signal type........ Digital\n"
                                "Color characteristics\n"
                                "  Display gamma............ 2.2\n"
                                "  Screen size.............. 520 x 290 mm (23.4409 in)\n"
                                "  Horizontal scan range.... 30-81 kHz\n"
                                "  Vertical scan range...... 56-75 Hz\n"
                                "  Video bandwidth.......... 170 MHz\n"
                                "\n"
                                ">> Simple testing\n"
                                "\\\\.\\DISPLAY1:  (Plug N Play -- No (FAIL))\n"
                                "Plug N Play #SAM04EA: Yes (OK)\n"
                                "Plug N Play #SAM05EA: No (OK)\n";

    const Run run = runProgram({"--drm-root", root});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);

    // The same tree through the environment, as the program reads it without options.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TESSELLON_DRM_ROOT", root);
    const Run fromEnvironment = runProgram({}, {}, environment);
    QCOMPARE(fromEnvironment.exitCode, 0);
    QCOMPARE(fromEnvironment.out, expected);
}

void SelfCheckProgramTest::drmRootNotADirectory()
{
    const QString missing = m_dir.filePath("no-such-tree");
    const Run run = runProgram({"--drm-root", missing});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, errorLine(missing, "not a directory"));
}

QTEST_GUILESS_MAIN(SelfCheckProgramTest)
#include "tst_selfcheckprogram.moc"
