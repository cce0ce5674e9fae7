// SPDX-License-Identifier: MIT
// decodeEdid per EDID block, decodePhysicalFacts over every block of an EDID, and the two
// together, the whole decode that a monitor device gets, beside Qt's own EDID parser and a
// plain byte-sum over the same bytes (what reading every byte once costs), on the corpus of
// real monitors and on blocks made here.
#include "allocationcounter.h"
#include "benchmarkrunner.h"
#include "edid.h"
#include "edidblock.h"
#include "physicalfacts.h"
#include "wholedecode.h"

#include <QByteArray>
#include <QtGlobal>
// Qt 6 keeps its EDID parser in QtGui, Qt 5 in a module of its own.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QtGui/private/qedidparser_p.h>
#else
#include <QtEdidSupport/private/qedidparser_p.h>
#endif

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

using tessellon::bench::addRatio;
using tessellon::bench::allocationCount;
using tessellon::bench::Goal;

namespace {

using Blocks = std::vector<QByteArray>;

// Every *.bin of the corpus, in file name order; empty when the corpus is not there.
Blocks corpusBlocks()
{
    Blocks blocks;
    const QDir dir(QStringLiteral(TESSELLON_EDID_CORPUS));
    for (const QString &name : dir.entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            blocks.push_back(file.readAll());
    }
    return blocks;
}

// A CEA-861 extension block with a valid checksum.
QByteArray extensionBlock()
{
    QByteArray block(128, '\0');
    block[0] = 0x02;
    block[1] = 0x03;
    block[127] = static_cast<char>(0x100 - 0x05);
    return block;
}

// Blocks that take the decoder's different roads: names with and without a line feed, serial
// texts, range limits, analog and digital inputs, a manufacturer at the start, at the end and
// not in the table, and buffers with extension blocks.
Blocks syntheticBlocks()
{
    Blocks blocks;
    blocks.push_back(EdidBlock()
                         .set({{8, 0x4C}, {9, 0x2D}, {10, 0xEA}, {11, 0x04}, {18, 1}, {19, 3}})
                         .set({{20, 0x80}, {21, 52}, {22, 32}, {23, 120}, {54, 0x02}, {55, 0x3A}})
                         .descriptor(1, 0xFD, QByteArray::fromHex("384b1e5111000a"))
                         .descriptor(2, 0xFC, "SyncMaster\n  ")
                         .descriptor(3, 0xFF, "H1AK500000\n  ")
                         .bytes());
    blocks.push_back(EdidBlock()
                         .set({{8, 0x10}, {9, 0xAC}, {10, 0x40}, {11, 0xA0}, {20, 0xA5}})
                         .descriptor(0, 0xFF, "CN0XYZ1234567")
                         .descriptor(1, 0xFC, "DELL U2412MAB")
                         .descriptor(2, 0xFD, QByteArray::fromHex("384b1e51ff"))
                         .bytes());
    blocks.push_back(EdidBlock()
                         .set({{8, 0x04}, {9, 0x43}, {10, 0xA5}, {20, 0x6E}, {54, 0x64}})
                         .set({{72, 0x64}, {90, 0x64}, {108, 0x64}})
                         .bytes());
    blocks.push_back(EdidBlock()
                         .set({{8, 0x5A}, {9, 0x63}, {10, 0x1E}, {11, 0xCE}, {20, 0x0E}})
                         .descriptor(0, 0xFC, "\n")
                         .descriptor(1, 0xFE, "VX2476 Series")
                         .descriptor(2, 0xFC, "VX2476-SMHD\n ")
                         .bytes());
    QByteArray withExtension = EdidBlock()
                                   .set({{8, 0x1E}, {9, 0x6D}, {10, 0x7F}, {11, 0x5B}})
                                   .set({{20, 0xB5}, {126, 1}})
                                   .descriptor(3, 0xFC, "LG ULTRAFINE\n")
                                   .bytes();
    blocks.push_back(withExtension + extensionBlock());
    QByteArray withThreeExtensions = EdidBlock()
                                         .set({{8, 0x22}, {9, 0xF0}, {10, 0x2D}, {11, 0x32}})
                                         .set({{20, 0x95}, {126, 3}})
                                         .descriptor(2, 0xFC, "HP Z27n\n")
                                         .bytes();
    for (int i = 0; i < 3; ++i)
        withThreeExtensions += extensionBlock();
    blocks.push_back(withThreeExtensions);
    return blocks;
}

// Out of line, as decodeEdid is, so that both pay one call per block.
[[gnu::noinline]] std::uint8_t byteSum(const std::uint8_t *bytes, std::size_t length)
{
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < length; ++i)
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    return sum;
}

// Time and heap allocations per block, and bytes read per second.
void reportPerBlock(benchmark::State &state, const Blocks &blocks, std::uint64_t allocations)
{
    std::int64_t bytes = 0;
    for (const QByteArray &block : blocks)
        bytes += block.size();
    const auto count = static_cast<double>(blocks.size());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["time/block"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs/block"] = benchmark::Counter(static_cast<double>(allocations) / count,
                                                        benchmark::Counter::kAvgIterations);
}

void measureDecodeEdid(benchmark::State &state, const Blocks *blocks)
{
    tessellon::MonitorRecord record{};
    // The share of blocks that decode, rather than being refused after their checksum.
    std::size_t decoded = 0;
    for (const QByteArray &block : *blocks)
        decoded += tessellon::decodeEdid(edidData(block), std::size_t(block.size()), record);
    state.counters["decoded"] = double(decoded) / double(blocks->size());

    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        for (const QByteArray &block : *blocks) {
            benchmark::DoNotOptimize(
                tessellon::decodeEdid(edidData(block), std::size_t(block.size()), record));
            benchmark::DoNotOptimize(record);
        }
    }
    const std::uint64_t allocations = allocationCount() - before;
    reportPerBlock(state, *blocks, allocations);
    if (allocations != 0)
        state.SkipWithError("decodeEdid allocated on the heap");
}

void measureDecodePhysicalFacts(benchmark::State &state, const Blocks *blocks)
{
    tessellon::PhysicalFacts facts;
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        for (const QByteArray &block : *blocks) {
            benchmark::DoNotOptimize(
                tessellon::decodePhysicalFacts(edidData(block), std::size_t(block.size()), facts));
            benchmark::DoNotOptimize(facts);
        }
    }
    const std::uint64_t allocations = allocationCount() - before;
    reportPerBlock(state, *blocks, allocations);
    if (allocations != 0)
        state.SkipWithError("decodePhysicalFacts allocated on the heap");
}

// 1.0's record and every 1.3 fact, CTA-861 and DisplayID included, as a monitor snapshot decodes
// each device's EDID.
void measureWholeDecode(benchmark::State &state, const Blocks *blocks)
{
    tessellon::MonitorRecord record{};
    tessellon::PhysicalFacts facts;
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        for (const QByteArray &block : *blocks) {
            benchmark::DoNotOptimize(tessellon::decodeWholeEdid(
                edidData(block), std::size_t(block.size()), record, facts));
            benchmark::DoNotOptimize(record);
            benchmark::DoNotOptimize(facts);
        }
    }
    const std::uint64_t allocations = allocationCount() - before;
    reportPerBlock(state, *blocks, allocations);
    if (allocations != 0)
        state.SkipWithError("the whole decode allocated on the heap");
}

void measureQtEdidParser(benchmark::State &state, const Blocks *blocks)
{
    // Made once, as Qt's screen code does; its constructor reads the system's PnP ID list.
    QEdidParser parser;
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        for (const QByteArray &block : *blocks) {
            benchmark::DoNotOptimize(parser.parse(block));
            benchmark::DoNotOptimize(parser);
        }
    }
    reportPerBlock(state, *blocks, allocationCount() - before);
}

void measureByteSum(benchmark::State &state, const Blocks *blocks)
{
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        for (const QByteArray &block : *blocks)
            benchmark::DoNotOptimize(byteSum(edidData(block), std::size_t(block.size())));
    }
    reportPerBlock(state, *blocks, allocationCount() - before);
}

void registerBlocks(const char *set, const Blocks *blocks)
{
    const std::string suffix = std::string("/") + set;
    benchmark::RegisterBenchmark(("decodeEdid" + suffix).c_str(), measureDecodeEdid, blocks)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("decodePhysicalFacts" + suffix).c_str(),
                                 measureDecodePhysicalFacts, blocks)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("wholeDecode" + suffix).c_str(), measureWholeDecode, blocks)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("QEdidParser::parse" + suffix).c_str(), measureQtEdidParser,
                                 blocks)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("byteSum" + suffix).c_str(), measureByteSum, blocks)
        ->Unit(benchmark::kMicrosecond);
    // Qt's parser names the maker from hwdata's pnp.ids, which the build needs as well; with
    // the file there it runs a few times faster than without it.
    addRatio("QEdidParser::parse / decodeEdid, " + std::string(set) + " blocks",
             "QEdidParser::parse" + suffix, "decodeEdid" + suffix, Goal::AtLeast, 10);
    addRatio("decodeEdid / byteSum, " + std::string(set) + " blocks", "decodeEdid" + suffix,
             "byteSum" + suffix, Goal::AtMost, 4);
    // Every block of each EDID is read, the CTA-861 extensions' data blocks walked.
    addRatio("decodePhysicalFacts / byteSum, " + std::string(set) + " blocks",
             "decodePhysicalFacts" + suffix, "byteSum" + suffix, Goal::AtMost, 3);
    // decodeEdid and decodePhysicalFacts on the same EDID, as each monitor device is decoded.
    addRatio("wholeDecode / byteSum, " + std::string(set) + " blocks", "wholeDecode" + suffix,
             "byteSum" + suffix, Goal::AtMost, 3);
}

} // namespace

int main(int argc, char **argv)
{
    static const Blocks corpus = corpusBlocks();
    static const Blocks synthetic = syntheticBlocks();
    if (corpus.empty())
        std::fprintf(stderr, "no EDID corpus at %s: measuring the made blocks only\n",
                     TESSELLON_EDID_CORPUS);
    else
        registerBlocks("corpus", &corpus);
    registerBlocks("synthetic", &synthetic);
    // Qt names a vendor from hwdata's PnP ID list when it is installed, and otherwise walks
    // its own table, which costs it far more time per block.
    benchmark::AddCustomContext("qt_vendor_names",
                                QFile::exists(QStringLiteral("/usr/share/hwdata/pnp.ids"))
                                    ? "/usr/share/hwdata/pnp.ids"
                                    : "built-in table (no /usr/share/hwdata/pnp.ids)");
    return tessellon::bench::runBenchmarks(argc, argv);
}
