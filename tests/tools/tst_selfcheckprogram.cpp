// SPDX-License-Identifier: MIT
#include "edid.h"
#include "edidblock.h"
#include "edidcorpus.h"
#include "monitorreport.h"
#include "physicalfacts.h"

#include <QtTest>

#include <sstream>

namespace {

// Runs the self-check program as a separate process and compares its exit code, standard output
// and standard error with expected bytes. The helpers build EDID data, hex dumps and DRM trees as
// input, and the test functions write them into one temporary directory and pass the paths on the
// command line or in the environment. Exit codes follow one scheme: 0 for success, 1 when an input
// fails, 2 for wrong usage. Expected text reports come from the library's own decoder, from corpus
// files or from literal text, so the program's reading and printing are tested apart from its
// decoding.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program to its end and collects what it wrote. If it cannot be started, the result is a
// default Run, whose exit code of -1 matches no expected code.
Run runProgram(const QStringList &arguments, const QByteArray &input = {},
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TESSELLON_SELFCHECK_PROGRAM), arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    // Ends the program's standard input. Without it a run that reads "-" would wait for more data
    // and never reach the end of its input.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    Run run;
    // The exit code means nothing after a crash, so a crash is turned into -1, which differs from
    // the 0, 1 and 2 that the tests expect.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
#ifdef Q_OS_WIN
    // Windows text streams end their lines with CR LF.
    run.out.replace("\r\n", "\n");
    // Both streams need this, since the expected texts are written with plain LF and compared byte
    // for byte.
    run.err.replace("\r\n", "\n");
#endif
    return run;
}

// A Samsung monitor with a name, a serial number and range limits.
QByteArray samsungEdid()
{
    // The manufacturer code 0x4C2D unpacks to the letters 19, 1, 13, which is S, A, M; with
    // product 0x04EA this gives the SAM04EA that the machine reports look for.
    return monitorEdid(0x4C2D, 0x04EA, "SyncMaster");
}

// The monitor report of `edid` and the empty line after it, as the program prints them.
QByteArray expectedReport(const QByteArray &edid)
{
    // Decodes with the same library call the tests can link to, so a difference from the program's
    // output points to how it read the file or printed the record.
    tessellon::MonitorRecord record = {};
    // The text returned on failure is never a report, so a comparison with it fails visibly
    // instead of passing with two empty outputs.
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
    // A 128-byte block becomes 8 lines of 16 bytes. The text before and after the dump is part of
    // the test: the reader has to find the hex lines among it.
    for (int i = 0; i < edid.size(); i += 16)
        text += edid.mid(i, 16).toHex(' ') + '\n';
    return text + "\n----------------\n\nBlock 0, Base EDID:\n";
}

// Differs from the other dump in having no spaces between the bytes and two tabs before each line.
// The closing property lines are indented in the same way, so indentation alone does not mark hex
// data.
QByteArray xrandrStyleDump(const QByteArray &edid)
{
    QByteArray text = "HDMI-1 connected 1920x1080+0+0 (normal left inverted right) 520mm x 290mm\n"
                      "\tEDID: \n";
    for (int i = 0; i < edid.size(); i += 16)
        text += "\t\t" + edid.mid(i, 16).toHex() + '\n';
    return text + "\tBroadcast RGB: Automatic \n\t\tsupported: Automatic, Full, Limited 16:235\n";
}

// Builds the one line that the program prints on standard error for a file. The path must be
// spelled exactly as it was passed on the command line.
QByteArray errorLine(const QString &file, const QByteArray &reason)
{
    return "tessellon-selfcheck: " + file.toLocal8Bit() + ": " + reason + '\n';
}

// This line goes to standard error with each machine report, also when the exit code is 0, so a
// successful run of that kind does not have an empty error stream.
QByteArray explainedLine()
{
    return "tessellon-selfcheck: what each line means: docs/selfcheck.md in Tessellon's sources\n";
}

} // namespace

class SelfCheckProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void helpAndVersion_data();
    void helpAndVersion();
    void usageErrors_data();
    void usageErrors();
    void edidFiles();
    void edidStandardInput_data();
    void edidStandardInput();
    void edidHexDumps_data();
    void edidHexDumps();
    void edidCorpus();
    void edidJson();
    void edidJsonCorpus();
    void machine_data();
    void machine();
    void fortyOutputs();

private:
    // Takes a path relative to m_dir and returns the full path, or an empty string if the file
    // could not be opened or written completely. It does not create directories, so callers make
    // those first.
    QString writeFile(const QString &name, const QByteArray &contents);
    QString writeDrmTree();
    // Shared by the whole test class and deleted with it. Names must not clash between functions:
    // missing.bin, for example, is expected to be absent by both edidFiles() and edidJson().
    QTemporaryDir m_dir;
};

void SelfCheckProgramTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Checked once up front, since otherwise each later test would fail on the -1 of a program
    // that did not start.
    QVERIFY(QFile::exists(QStringLiteral(TESSELLON_SELFCHECK_PROGRAM)));
}

QString SelfCheckProgramTest::writeFile(const QString &name, const QByteArray &contents)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // A short write counts as a failure too. The file is closed when this function returns, so the
    // program started afterwards sees all of the contents.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return {};
    return path;
}

void SelfCheckProgramTest::helpAndVersion_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("help");

    QTest::newRow("--help") << "--help" << true;
    QTest::newRow("-h") << "-h" << true;
    QTest::newRow("--version") << "--version" << false;
    QTest::newRow("-V") << "-V" << false;
}

void SelfCheckProgramTest::helpAndVersion()
{
    QFETCH(QString, option);
    QFETCH(bool, help);

    const Run run = runProgram({option});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    if (help) {
        QVERIFY(run.out.startsWith("Usage: tessellon-selfcheck "));
        QVERIFY(run.out.contains("--drm-root DIR"));
        QVERIFY(run.out.contains("--drm-root=DIR"));
        QVERIFY(run.out.contains("--edid FILE..."));
        QVERIFY(run.out.contains("--json --edid FILE..."));
        QVERIFY(run.out.contains("-h, --help"));
        QVERIFY(run.out.contains("-V, --version"));
    } else {
        // The version macro is a string literal joined to its neighbours at compile time, so the
        // program must have been built with the same version as this test.
        QCOMPARE(run.out, QByteArray("tessellon-selfcheck " TESSELLON_VERSION "\n"));
    }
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
    // An equals sign with nothing after it is treated as a missing directory, not as a directory
    // with an empty name.
    QTest::newRow("--drm-root= without dir")
        << QStringList{"--drm-root="} << QByteArray("--drm-root needs a DIR");
    QTest::newRow("--drm-root with two")
        << QStringList{"--drm-root", "/a", "/b"} << QByteArray("unexpected argument '/b'");
    QTest::newRow("--drm-root= with another")
        << QStringList{"--drm-root=/a", "/b"} << QByteArray("unexpected argument '/b'");
    // Help and version accept no company: the first option decides what is run, and even another
    // valid option after it is an unexpected argument.
    QTest::newRow("--help with more")
        << QStringList{"--help", "--version"} << QByteArray("unexpected argument '--version'");
    QTest::newRow("-h with more") << QStringList{"-h", "x"}
                                  << QByteArray("unexpected argument 'x'");
    QTest::newRow("-V with more") << QStringList{"-V", "-h"}
                                  << QByteArray("unexpected argument '-h'");
    // Unlike --drm-root, --edid has no form with an equals sign, so the whole argument is reported
    // as an unknown option.
    QTest::newRow("no --edid=FILE")
        << QStringList{"--edid=x.bin"} << QByteArray("unknown option '--edid=x.bin'");
    QTest::newRow("--json alone") << QStringList{"--json"} << QByteArray("--json needs --edid");
    // The argument after --json has to be --edid; a file name in its place gives the same message
    // as no argument at all.
    QTest::newRow("--json without --edid")
        << QStringList{"--json", "x.bin"} << QByteArray("--json needs --edid");
    QTest::newRow("--json --edid without file")
        << QStringList{"--json", "--edid"} << QByteArray("--edid needs at least one FILE");
}

void SelfCheckProgramTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, problem);

    const Run run = runProgram(arguments);
    // Code 2 separates wrong usage from code 1, which is used when the arguments are fine but an
    // input fails. Standard output stays empty, so a script does not take the message for a
    // report.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, "tessellon-selfcheck: " + problem +
                          "; Usage: tessellon-selfcheck [--drm-root DIR | [--json] --edid "
                          "FILE... | --help | --version]\n");
}

// Files that fail are named on stderr, one line each, in order; the others are still reported.
void SelfCheckProgramTest::edidFiles()
{
    const QByteArray good = samsungEdid();
    QByteArray badChecksum = good;
    // The 128 bytes of a block must sum to 0 modulo 256. Adding 1 to the last byte makes the sum
    // 1, while all the data before it stays as it was.
    badChecksum[127] = static_cast<char>(badChecksum[127] + 1);
    QByteArray badHeader = good;
    badHeader[0] = 1;
    // The first header byte went from 0 to 1, so the checksum byte goes down by 1 and the sum
    // stays 0. Only the header is wrong, and the error must name the header, not the checksum.
    badHeader[127] = static_cast<char>(badHeader[127] - 1);
    QByteArray twoBlocks = good + EdidBlock().bytes(); // a second block that sums to 0 as well
    // 128 bytes of 1 sum to 128, not 0, so this extension would fail if its checksum were tested.
    QByteArray brokenExtension = good + QByteArray(128, '\x01'); // not checked, not read

    const QString goodFile = writeFile("good.bin", good);
    const QString twoBlocksFile = writeFile("two-blocks.bin", twoBlocks);
    // 127 bytes is one fewer than a base block needs.
    const QString shortFile = writeFile("short.bin", good.left(127));
    const QString emptyFile = writeFile("empty.bin", {});
    const QString checksumFile = writeFile("checksum.bin", badChecksum);
    const QString headerFile = writeFile("header.bin", badHeader);
    // 1,048,577 bytes, one more than the limit of 1 MiB.
    const QString largeFile = writeFile("large.bin", QByteArray(1024 * 1024 + 1, '\0'));
    const QString textFile = writeFile("notes.txt", "Samsung SyncMaster, bought 2010\n");
    const QString brokenExtensionFile = writeFile("broken-extension.bin", brokenExtension);
    const QString missingFile = m_dir.filePath("missing.bin");

    const Run one = runProgram({"--edid", goodFile});
    QCOMPARE(one.err, QByteArray());
    QCOMPARE(one.exitCode, 0);
    QCOMPARE(one.out, expectedReport(good));
    // 17 lines of report and the empty line after them. The fixed number catches a change in the
    // length of the report that expectedReport() would follow without notice.
    QCOMPARE(one.out.count('\n'), 18);

    // Failing and good inputs are mixed so that an early stop at the first error would lose
    // reports. The directory itself is among the arguments, to get the error for a path that is
    // not a file.
    const Run all = runProgram({"--edid", shortFile, goodFile, missingFile, emptyFile, checksumFile,
                                m_dir.path(), headerFile, largeFile, twoBlocksFile, textFile,
                                brokenExtensionFile});
    QCOMPARE(all.exitCode, 1);
    // The third report is that of broken-extension.bin. It equals the report of the plain block
    // because the bad extension adds nothing to it.
    QCOMPARE(all.out, expectedReport(good) + expectedReport(twoBlocks) + expectedReport(good));
    QCOMPARE(all.err, errorLine(shortFile, "shorter than 128 bytes") +
                          errorLine(missingFile, "cannot be read") +
                          errorLine(emptyFile, "shorter than 128 bytes") +
                          errorLine(checksumFile, "bad base block checksum") +
                          errorLine(m_dir.path(), "is a directory") +
                          errorLine(headerFile, "not EDID bytes or a hex dump") +
                          errorLine(largeFile, "larger than 1 MiB") +
                          errorLine(textFile, "not EDID bytes or a hex dump"));

    // A file named twice is read and reported twice; duplicates are not dropped.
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
    // With no bytes there is nothing to tell a hex dump from raw data, so the length error
    // applies, and the input is named by the "-" given on the command line.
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
    // Standard error is compared first, so that when a run fails, the test log shows the program's
    // own reason.
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, out);
    QCOMPARE(run.exitCode, exitCode);
}

void SelfCheckProgramTest::edidHexDumps_data()
{
    QTest::addColumn<QByteArray>("dump");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArrayList>("errors");

    const QByteArray good = samsungEdid();
    // The imitation is the fallback; where edid-decode is installed, its real output replaces it
    // below, so this row tests the format of the installed tool.
    QByteArray edidDecodeOutput = edidDecodeStyleDump(good);
    const QString edidDecode = QStandardPaths::findExecutable("edid-decode");
    if (!edidDecode.isEmpty()) {
        QProcess process;
        // Writing a file from a data function works because m_dir is created with the test object,
        // before Qt Test calls any of its functions.
        process.start(edidDecode, {writeFile("for-edid-decode.bin", good)});
        process.waitForFinished(30000);
        edidDecodeOutput = process.readAllStandardOutput();
    }
    const QByteArray report = expectedReport(good);
    // This message is a note, not a failure: the rows that expect it with a good first dump also
    // expect a report, and so exit code 0.
    const QByteArray severalRead = "holds more than one hex dump; only the first one was read";
    QTest::newRow("edid-decode") << edidDecodeOutput << report << QByteArrayList();
    QTest::newRow("xrandr --verbose") << xrandrStyleDump(good) << report << QByteArrayList();
    QTest::newRow("plain hex") << good.toHex() + '\n' << report << QByteArrayList();
    QTest::newRow("xrandr --verbose, two monitors")
        << xrandrStyleDump(good) + xrandrStyleDump(monitorEdid(0x10AC, 0xA0A4, "DELL U2412M"))
        << report << QByteArrayList{severalRead};
    // The two dumps are identical and still count as more than one, since the note depends on the
    // number of dumps and not on their contents.
    QTest::newRow("two edid-decode outputs")
        << edidDecodeStyleDump(good) + edidDecodeStyleDump(good) << report
        << QByteArrayList{severalRead};

    QByteArray badChecksum = good;
    badChecksum[127] = static_cast<char>(badChecksum[127] + 1);
    QTest::newRow("bad checksum") << edidDecodeStyleDump(badChecksum) << QByteArray()
                                  << QByteArrayList{"bad base block checksum"};
    // The first 100 bytes still include the header, so the dump is recognised and then found too
    // short.
    QTest::newRow("short") << good.left(100).toHex(' ') << QByteArray()
                           << QByteArrayList{"shorter than 128 bytes"};
    // Dropping the 8 header bytes leaves 120, which is also too short for a block. The expected
    // message shows that the missing header is reported before the length.
    QTest::newRow("no EDID header") << good.mid(8).toHex(' ') << QByteArray()
                                    << QByteArrayList{"hex dump without an EDID header"};
    // The good second dump must not stand in for the broken first one: nothing is reported, and
    // both the note and the error appear, in that order.
    QTest::newRow("first of two dumps broken")
        << xrandrStyleDump(badChecksum) + xrandrStyleDump(good) << QByteArray()
        << QByteArrayList{severalRead, "bad base block checksum"};
}

void SelfCheckProgramTest::edidHexDumps()
{
    QFETCH(QByteArray, dump);
    QFETCH(QByteArray, out);
    QFETCH(QByteArrayList, errors);

    // Each row gets a file named after its tag, so a failed comparison of the error lines also
    // shows which dump was read.
    const QString file = writeFile(QStringLiteral("%1.txt").arg(QTest::currentDataTag()), dump);
    const Run run = runProgram({"--edid", file});
    QByteArray err;
    for (const QByteArray &error : errors)
        err += errorLine(file, error);
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, out);
    // The code depends on whether a report was printed, not on whether standard error is empty:
    // two good dumps give a note and still exit with 0.
    QCOMPARE(run.exitCode, out.isEmpty() ? 1 : 0);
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
        // Rows that the index does not mark as decoding are expected to fail for their checksum
        // and for no other reason. The lines are collected in the order of the arguments, which
        // the program must keep.
        if (row.fields.value("decodes") != "yes")
            expectedErr += errorLine(path, "bad base block checksum");
    }

    const Run run = runProgram(arguments);
    QCOMPARE(run.err, expectedErr);
    QCOMPARE(run.exitCode, expectedErr.isEmpty() ? 0 : 1);

    // The reports follow one another without a separator of known position, so this offset walks
    // through the output, moving on by the length of each expected report.
    int position = 0;
    for (const EdidCorpusRow &row : rows) {
        if (row.fields.value("decodes") != "yes")
            continue;
        // The row is const, so its file name is copied before the ending is replaced; the stored
        // report lies next to the EDID file under the same base name.
        QFile reportFile(edidCorpusDir() + '/' + QString(row.file).replace(".bin", ".report"));
        QVERIFY2(reportFile.open(QIODevice::ReadOnly), qPrintable(reportFile.fileName()));
        // The stored files end with the report itself; the added newline is the empty line that
        // the program prints after each one.
        const QByteArray expected = reportFile.readAll() + '\n';
        QCOMPARE(run.out.mid(position, expected.size()), expected);
        position += expected.size();
    }
    // Nothing may follow the last expected report. Without this check, extra output at the end
    // would go unnoticed.
    QCOMPARE(position, run.out.size());
}

// One JSON line a file, in order; every fact under its QML property name with every digit;
// texts from the EDID escaped; a file that gives no facts is an error object.
void SelfCheckProgramTest::edidJson()
{
    // Several expected facts can be worked out from these bytes. The serial number is 0x3039,
    // which is 12345. The year is 1990 + 30 = 2020, and week 255 marks a model year, so the week
    // is 0. Red x is 0xA0 times 4 plus the 1 in the top bits of byte 25: 641 / 1024 =
    // 0.6259765625. The refresh rate is 148.5 MHz / (2200 x 1125) = 60 Hz.
    const QByteArray base =
        EdidBlock()
            .set({{8, 0x4C}, {9, 0x2D}, {10, 0xEA}, {11, 0x04}, {12, 0x39}})
            .set({{13, 0x30}, {16, 255}, {17, 30}, {18, 1}, {19, 4}})
            .set({{20, 0xA5}, {21, 52}, {22, 29}, {23, 0xFF}, {25, 0x40}})
            .set({{27, 0xA0}, {126, 1}})
            .descriptorBytes(0, detailedTiming(14850, 1920, 280, 1080, 45, 521, 293))
            .descriptor(1, 0xFC, "Sync\"Ma\\ster\n")
            .bytes();
    // SDR and PQ, a maximum of 400 cd/m².
    const QByteArray edid = base + CtaBlock().dataBlock(7, QByteArray::fromHex("06050160")).bytes();
    const QString file = writeFile("hdr.bin", edid);
    // The same bytes as a hex dump must give the same JSON line as the raw file, apart from the
    // file name.
    const QString dump = writeFile("hdr.txt", edidDecodeStyleDump(edid));
    const QString shortFile = writeFile("short-json.bin", edid.left(100));
    const QString missing = m_dir.filePath("missing.bin");

    const Run run = runProgram({"--json", "--edid", file, shortFile, dump, missing});
    // Two of the four inputs fail, which sets the code to 1 although the other two give full
    // objects.
    QCOMPARE(run.exitCode, 1);
    // In JSON mode a failing file is described in its own output line, so standard error stays
    // empty and the output has one line for each argument.
    QCOMPARE(run.err, QByteArray());
    // Builds the expected line for a file that decodes. The quote and the backslash in the model
    // name must come out escaped. The size is 521 x 293 mm from the detailed timing, not the
    // coarser 52 x 29 cm of bytes 21 and 22. Facts the EDID leaves undefined, such as the gamma,
    // are 0 and are still printed.
    const auto facts = [](const QString &name) {
        return "{\"file\": \"" + name.toUtf8() +
               "\", \"model\": \"Sync\\\"Ma\\\\ster\", \"manufacturer\": \"Samsung Electric "
               "Company\", \"serialNumber\": \"12345\", \"pnpId\": \"SAM04EA\", "
               "\"manufactureYear\": 2020, \"manufactureWeek\": 0, \"monitorSize\": [521, 293], "
               "\"nativeResolution\": [1920, 1080], \"nativeRefreshRate\": 60, \"gamma\": 0, "
               "\"redPrimary\": [0.6259765625, 0], \"greenPrimary\": [0, 0], \"bluePrimary\": "
               "[0, 0], \"whitePoint\": [0, 0], \"bitsPerColor\": 8, \"videoInterface\": "
               "\"DisplayPort\", \"hdrTransferFunctions\": [\"sdr\", \"pq\"], \"maxLuminance\": "
               "400, \"maxFrameAverageLuminance\": 0, \"minLuminance\": 0}\n";
    };
    // The reasons are the same texts that errorLine() expects in text mode, without the program
    // name in front.
    const auto error = [](const QString &name, const QByteArray &reason) {
        return "{\"file\": \"" + name.toUtf8() + "\", \"error\": \"" + reason + "\"}\n";
    };
    QCOMPARE(run.out, facts(file) + error(shortFile, "shorter than 128 bytes") + facts(dump) +
                          error(missing, "cannot be read"));

    // The text report of the same file is as it was.
    const Run text = runProgram({"--edid", file});
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.out, expectedReport(edid));
}

// Over the corpus: a valid JSON object a file, with the same numbers as the decoder's doubles.
void SelfCheckProgramTest::edidJsonCorpus()
{
    if (!edidCorpusPresent())
        QSKIP("EDID corpus not found (set TESSELLON_EDID_CORPUS)");

    const QList<EdidCorpusRow> rows = readEdidCorpusIndex();
    QStringList arguments{"--json", "--edid"};
    for (const EdidCorpusRow &row : rows)
        arguments << edidCorpusDir() + '/' + row.file;
    const Run run = runProgram(arguments);
    QList<QByteArray> lines = run.out.split('\n');
    // The output ends with a newline, so splitting it leaves an empty last element. Taking that
    // element off checks the final newline and leaves exactly one entry for each file.
    QCOMPARE(lines.takeLast(), QByteArray());
    QCOMPARE(lines.size(), rows.size());

    for (int i = 0; i < rows.size(); ++i) {
        QJsonParseError parseError;
        const QJsonObject object = QJsonDocument::fromJson(lines[i], &parseError).object();
        // On failure the offending line itself is logged, since the parser's error would not show
        // which monitor it came from.
        QVERIFY2(parseError.error == QJsonParseError::NoError, lines[i].constData());
        // The first two arguments are options, so file i is argument i + 2. This also shows that
        // the lines keep the order of the files.
        QCOMPARE(object.value("file").toString(), arguments[i + 2]);
        if (rows[i].fields.value("decodes") != "yes") {
            // QJsonObject returns its keys sorted, hence "error" before "file", although the
            // program prints the file first.
            QCOMPARE(object.keys(), QStringList({"error", "file"}));
            continue;
        }
        // The file name and 20 facts, as in the object that edidJson() spells out. A fact added to
        // the output has to be counted here.
        QCOMPARE(object.size(), 21);
        QFile bin(arguments[i + 2]);
        QVERIFY(bin.open(QIODevice::ReadOnly));
        const QByteArray bytes = bin.readAll();
        tessellon::PhysicalFacts decoded;
        // Decodes the file's bytes a second time in this process, as the reference for the numbers
        // that the program printed.
        QVERIFY(
            tessellon::decodePhysicalFacts(edidData(bytes), std::size_t(bytes.size()), decoded));
        const tessellon::PhysicalFacts *facts = &decoded;
        // Reads a fact that is printed as an array of two numbers. A missing key gives an empty
        // array and thus 0 and 0, which then has to match the decoded values like any other pair.
        const auto pair = [&object](const char *key) {
            const QJsonArray array = object.value(key).toArray();
            return std::make_pair(array.at(0).toDouble(), array.at(1).toDouble());
        };
        // Pairs are compared with ==, so the printed digits must lead back to the identical
        // double. For the single values below, QCOMPARE on doubles tolerates a tiny relative
        // difference.
        QCOMPARE(pair("monitorSize"), std::make_pair(double(facts->monitorSize.width),
                                                     double(facts->monitorSize.height)));
        QCOMPARE(object.value("nativeRefreshRate").toDouble(), facts->nativeRefreshRate);
        QCOMPARE(object.value("gamma").toDouble(), facts->gamma);
        QCOMPARE(pair("whitePoint"),
                 std::make_pair(facts->chromaticity.white.x, facts->chromaticity.white.y));
        QCOMPARE(object.value("maxLuminance").toDouble(), facts->hdr.maxLuminance);
        QCOMPARE(object.value("minLuminance").toDouble(), facts->hdr.minLuminance);
    }
}

// A small DRM sysfs tree: one connected and enabled HDMI output with the Samsung monitor, one
// disconnected DisplayPort output.
QString SelfCheckProgramTest::writeDrmTree()
{
    const QString root = m_dir.filePath("drm");
    // The directories must exist before writeFile() is called, since it only opens files. Any step
    // that fails makes the result empty, which machine_data() checks.
    if (!QDir().mkpath(root + "/card0-HDMI-A-1") || !QDir().mkpath(root + "/card0-DP-1") ||
        writeFile("drm/card0-HDMI-A-1/status", "connected\n").isEmpty() ||
        writeFile("drm/card0-HDMI-A-1/enabled", "enabled\n").isEmpty() ||
        writeFile("drm/card0-HDMI-A-1/edid", samsungEdid()).isEmpty() ||
        writeFile("drm/card0-DP-1/status", "disconnected\n").isEmpty() ||
        writeFile("drm/card0-DP-1/enabled", "disabled\n").isEmpty())
        return {};
    return root;
}

// The self-check of a machine, from --drm-root or TESSELLON_DRM_ROOT: the report on stdout,
// and on stderr a line when there is nothing to report or the tree named is no directory.
void SelfCheckProgramTest::machine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environmentRoot"); // TESSELLON_DRM_ROOT; null: not set
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    // The placeholder occurs five times and one call of arg() fills them all, so an output is
    // either active, primary, desktop and attached at once, or none of these.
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
    // Written out in full instead of being built by the library, so a change to the layout shows
    // up as a difference. The disconnected output has no monitor name after its backslash. The
    // screen size is the diagonal: the root of 520² + 290² is 595.4 mm, and divided by 25.4 that
    // is 23.4409 in. The DISPLAY1 line is expected to say FAIL on a DRM tree, and the exit code is
    // 0 all the same.
    const QByteArray report = "Display\n"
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
    // Without monitors the lookup of SAM04EA fails as well, while SAM05EA is expected to be
    // unknown in both reports, so its "No" counts as OK.
    const QByteArray emptyReport = ">> Data identification loading: OK\n"
                                   "\n"
                                   ">> Simple testing\n"
                                   "\\\\.\\DISPLAY1:  (Plug N Play -- No (FAIL))\n"
                                   "Plug N Play #SAM04EA: No (FAIL)\n"
                                   "Plug N Play #SAM05EA: No (OK)\n";

    const QString tree = writeDrmTree();
    // An empty path would otherwise turn into an empty --drm-root argument and fail in a
    // misleading way.
    QVERIFY(!tree.isEmpty());
    const QString empty = m_dir.filePath("empty-drm");
    QVERIFY(QDir().mkpath(empty));
    // Entries that are not outputs: a card, a render node, the version file.
    const QString noOutputs = m_dir.filePath("no-outputs");
    QVERIFY(QDir().mkpath(noOutputs + "/card0") && QDir().mkpath(noOutputs + "/renderD128"));
    QVERIFY(!writeFile("no-outputs/version", "drm 1.1.0 20060810\n").isEmpty());
    const QString missing = m_dir.filePath("no-such-tree");
    const QString file = writeFile("drm-file", "not a tree\n");
    // The beginning of the line for a tree that exists but has no outputs; the rows add the path
    // of the tree and a newline.
    const QByteArray nothingFound = "tessellon-selfcheck: no display device found in ";
    // Every report of a machine names the document that explains its lines.
    const QByteArray explained = explainedLine();

    QTest::newRow("--drm-root DIR")
        << QStringList{"--drm-root", tree} << QString() << 0 << report << explained;
    QTest::newRow("--drm-root=DIR")
        << QStringList{"--drm-root=" + tree} << QString() << 0 << report << explained;
    QTest::newRow("TESSELLON_DRM_ROOT") << QStringList() << tree << 0 << report << explained;
    // The variable names the empty tree here, so if it won over the option, the report would be
    // the empty one.
    QTest::newRow("--drm-root before TESSELLON_DRM_ROOT")
        << QStringList{"--drm-root", tree} << empty << 0 << report << explained;
    // A tree without outputs is not an error: the report is printed, the code is 0, and standard
    // error has the note first and the explaining line second.
    QTest::newRow("empty tree") << QStringList{"--drm-root", empty} << QString() << 0 << emptyReport
                                << nothingFound + empty.toLocal8Bit() + '\n' + explained;
    QTest::newRow("empty tree from TESSELLON_DRM_ROOT")
        << QStringList() << empty << 0 << emptyReport
        << nothingFound + empty.toLocal8Bit() + '\n' + explained;
    QTest::newRow("tree without outputs")
        << QStringList{"--drm-root=" + noOutputs} << QString() << 0 << emptyReport
        << nothingFound + noOutputs.toLocal8Bit() + '\n' + explained;
    // Here no report is made, so the line that explains reports is missing as well.
    QTest::newRow("--drm-root missing") << QStringList{"--drm-root", missing} << QString() << 1
                                        << QByteArray() << errorLine(missing, "not a directory");
    QTest::newRow("--drm-root=FILE") << QStringList{"--drm-root=" + file} << QString() << 1
                                     << QByteArray() << errorLine(file, "not a directory");
    // The error names the variable together with its value, so that a user who gave no option can
    // see where the path came from.
    QTest::newRow("TESSELLON_DRM_ROOT missing")
        << QStringList() << missing << 1 << QByteArray()
        << errorLine("TESSELLON_DRM_ROOT=" + missing, "not a directory");
    QTest::newRow("TESSELLON_DRM_ROOT a file")
        << QStringList() << file << 1 << QByteArray()
        << errorLine("TESSELLON_DRM_ROOT=" + file, "not a directory");
}

void SelfCheckProgramTest::machine()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no DRM tree: the program reads the system's display devices, which the "
          "Wine self-check test checks");
#endif
    QFETCH(QStringList, arguments);
    QFETCH(QString, environmentRoot);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A null string removes the variable, so that a value set in the shell that runs the tests
    // cannot change the rows that do not use it.
    if (environmentRoot.isNull())
        environment.remove("TESSELLON_DRM_ROOT");
    else
        environment.insert("TESSELLON_DRM_ROOT", environmentRoot);
    const Run run = runProgram(arguments, {}, environment);
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, out);
    QCOMPARE(run.exitCode, exitCode);
}

// A tree of 40 outputs whose only monitor is on the last: every output is reported, the last
// one with its monitor, and the monitor's record is loaded.
void SelfCheckProgramTest::fortyOutputs()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no DRM tree");
#endif
    const QString root = m_dir.filePath("forty");
    // Runs from 1 to 39, which together with the HDMI output below makes 40. These outputs have
    // only a status file, so the program also has to cope with missing "enabled" and "edid" files.
    for (int i = 1; i < 40; ++i) {
        // The path ends in a slash so that it can serve both for making the directory and as the
        // prefix of the file name.
        const QString connector = QStringLiteral("forty/card0-DP-%1/").arg(i);
        QVERIFY(QDir().mkpath(m_dir.filePath(connector)));
        QVERIFY(!writeFile(connector + "status", "disconnected\n").isEmpty());
    }
    QVERIFY(QDir().mkpath(root + "/card0-HDMI-A-1"));
    QVERIFY(!writeFile("forty/card0-HDMI-A-1/status", "connected\n").isEmpty());
    QVERIFY(!writeFile("forty/card0-HDMI-A-1/enabled", "enabled\n").isEmpty());
    QVERIFY(!writeFile("forty/card0-HDMI-A-1/edid", samsungEdid()).isEmpty());

    const Run run = runProgram({"--drm-root", root});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, explainedLine());
    QList<QByteArray> displays;
    // Only the part before this heading lists the display devices. Cutting there keeps the monitor
    // records and lookups that follow out of the count.
    const QByteArray devices = run.out.left(run.out.indexOf(">> Data identification loading"));
    for (const QByteArray &line : devices.split('\n')) {
        if (line.startsWith("  Device Name.............. "))
            displays.append(line);
    }
    QCOMPARE(displays.size(), 40);
    // Nothing after the backslash means that no monitor was found on this output.
    QCOMPARE(displays.first(), QByteArray("  Device Name.............. DP-1\\"));
    // The connected output comes last, so a fixed limit below 40 outputs would lose the only
    // monitor.
    QCOMPARE(displays.last(), QByteArray("  Device Name.............. HDMI-A-1\\Monitor0"));
    // In a display's section the ID is followed by the hardware line, in a monitor's record by the
    // serial number. Matching both lines ties the ID to the display.
    QVERIFY(run.out.contains("  Plug and Play ID......... SAM04EA\n  Hardware"));
    // The lookup succeeds only if the monitor's record was loaded, which the list of displays
    // alone does not show.
    QVERIFY(run.out.contains("\nPlug N Play #SAM04EA: Yes (OK)\n"));
}

// The guiless variant creates only a QCoreApplication, so these tests run without a display
// server.
QTEST_GUILESS_MAIN(SelfCheckProgramTest)
#include "tst_selfcheckprogram.moc"
