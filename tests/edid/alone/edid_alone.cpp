// SPDX-License-Identifier: MIT
// The EDID decoding linked alone, with nothing but the C++ library: the 1.0 record, the
// registered maker name and the physical facts, base block and CTA-861 extension, of one EDID
// file; and that a broken or short copy of it is refused.
//   edid_alone FILE MODEL PNPID MAKER WIDTHxHEIGHTmm WIDTHxHEIGHTpx HDR
// HDR names the transfer functions of its HDR block, "sdr,pq", or is "-" without one.

#include "edid.h"
#include "hdrstaticmetadata.h"
#include "physicalfacts.h"
#include "pnpid.h"
#include "registeredmanufacturers.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int failures = 0;

void check(bool ok, const std::string &what)
{
    if (!ok) {
        std::cerr << "FAIL: " << what << '\n';
        ++failures;
    }
}

std::string extent(tessellon::Extent e)
{
    return std::to_string(e.width) + 'x' + std::to_string(e.height);
}

std::string transferFunctions(const tessellon::HdrStaticMetadata &hdr)
{
    std::string names;
    for (const tessellon::HdrTransferFunctionName &function : tessellon::HdrTransferFunctionNames) {
        if (hdr.transferFunctions & function.function)
            names += (names.empty() ? "" : ",") + std::string(function.name);
    }
    return names.empty() ? "-" : names;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 8) {
        std::cerr << "usage: edid_alone FILE MODEL PNPID MAKER SIZEmm MODEpx HDR\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());

    tessellon::MonitorRecord record = {};
    check(tessellon::decodeEdid(bytes.data(), bytes.size(), record), "the base block decodes");
    check(record.modelName == std::string(argv[2]), "model: " + std::string(record.modelName));
    check(tessellon::pnpIdOf(record) == argv[3], "PnP ID: " + tessellon::pnpIdOf(record));
    const std::string maker = tessellon::registeredManufacturerName(record);
    check(maker == argv[4], "maker: " + maker);

    tessellon::PhysicalFacts facts;
    check(tessellon::decodePhysicalFacts(bytes.data(), bytes.size(), facts),
          "the physical facts decode");
    check(extent(facts.monitorSize) + "mm" == argv[5], "size: " + extent(facts.monitorSize));
    check(extent(facts.nativeResolution) + "px" == argv[6],
          "native mode: " + extent(facts.nativeResolution));
    check(transferFunctions(facts.hdr) == argv[7], "HDR: " + transferFunctions(facts.hdr));

    std::vector<std::uint8_t> broken = bytes;
    broken.at(20) ^= 0x01;
    tessellon::MonitorRecord untouched = {};
    check(!tessellon::decodeEdid(broken.data(), broken.size(), untouched) && !untouched.valid,
          "a base block with a wrong checksum is refused");
    check(!tessellon::decodePhysicalFacts(bytes.data(), 127, facts), "127 bytes are refused");

    std::cout << argv[1] << ": " << record.modelName << ", " << maker << ", "
              << extent(facts.monitorSize) << " mm, " << extent(facts.nativeResolution)
              << (failures ? " FAILED" : "") << '\n';
    return failures ? 1 : 0;
}
