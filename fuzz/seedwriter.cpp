// SPDX-License-Identifier: MIT
// Writes the seed corpora of the fuzz targets: `tessellon-fuzz-seeds DIR` creates DIR/<target>/
// with a few small inputs each, built here so that the project needs no sample files.

#include "devicemodelcodec.h"
#include "displaydevices.h"
#include "edid.h"
#include "fakexreplies.h"
#include "fuzzstream.h"
#include "monitormachine.h"
#include "monitorrecord.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <ios>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Seeds = std::vector<std::pair<std::string, Bytes>>;

// An EDID 1.4 base block with a correct header and checksum; descriptors are added by the
// builder's callers before checksum() seals it.
class EdidBuilder
{
public:
    // The defaults make a block that needs no descriptor to be meaningful: maker, product, serial,
    // date, version, size and gamma are set, and the four 18-byte slots stay zero. The ID at 8-9
    // packs three five-bit letters, so 0x4C2D holds 19, 1, 13, which is SAM; the product at 10-11
    // has its low byte first, so EA 04 reads as 04EA. Byte 126 stays 0, meaning no extensions.
    EdidBuilder() : m_bytes(128, 0)
    {
        const std::uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
        std::copy(header, header + 8, m_bytes.begin());
        set(8, 0x4C).set(9, 0x2D).set(10, 0xEA).set(11, 0x04); // SAM04EA
        set(12, 0x01).set(16, 12).set(17, 30).set(18, 1).set(19, 4);
        set(20, 0xA5).set(21, 52).set(22, 29).set(23, 120);
    }

    // Returns the builder so that calls chain. The offset is not checked and must stay below 128.
    // Nothing is resealed here, because the checksum is computed when the bytes are taken out.
    EdidBuilder &set(std::size_t offset, std::uint8_t value)
    {
        m_bytes[offset] = value;
        return *this;
    }

    // Display descriptor `index` (0-3) with `tag` and up to 13 payload bytes.
    EdidBuilder &descriptor(std::size_t index, std::uint8_t tag, const std::string &payload)
    {
        // The slots start at 54, 72, 90 and 108, and the last ends at 125, just before the block
        // count.
        const std::size_t base = 54 + 18 * index;
        set(base, 0).set(base + 1, 0).set(base + 3, tag);
        // A short payload is padded with spaces and a long one is cut at 13 bytes. The terminating
        // newline is not added here, so callers put it in the payload: "TV\n" becomes T, V, 0x0A
        // and ten spaces.
        for (std::size_t i = 0; i < 13; ++i)
            set(base + 5 + i, i < payload.size() ? std::uint8_t(payload[i]) : ' ');
        return *this;
    }

    // Writes just the pixel clock, 0x3A02 = 14850 units of 10 kHz, or 148.5 MHz. A non-zero clock
    // is what tells a detailed timing from a display descriptor; the slot's other 16 bytes keep
    // what they held.
    EdidBuilder &timing(std::size_t index)
    {
        return set(54 + 18 * index, 0x02).set(54 + 18 * index + 1, 0x3A);
    }

    // Seals a copy, so one builder can be sealed, changed and sealed again.
    Bytes sealed() const { return seal(m_bytes); }

    // `blocks` sets the block count byte (126) and appends that many extension blocks, each
    // summing to 0 on its own.
    Bytes withExtensions(std::size_t blocks) const
    {
        // Works on a copy, and the count goes in before sealing because byte 126 is part of the
        // checksum. The result is 128 * (1 + blocks) bytes, and the count byte holds at most 255.
        Bytes base = m_bytes;
        base[126] = std::uint8_t(blocks);
        Bytes all = seal(base);
        for (std::size_t b = 0; b < blocks; ++b) {
            Bytes extension(128, 0);
            extension[0] = 0x02;
            extension[1] = 0x03;
            const Bytes sealedExtension = seal(extension);
            all.insert(all.end(), sealedExtension.begin(), sealedExtension.end());
        }
        return all;
    }

private:
    // Takes the block by value and sets byte 127 so that the 128 bytes sum to 0 modulo 256. An
    // extension holding just 0x02 and 0x03 sums to 5 and gets 0xFB; a sum of 0 gives 0x100, which
    // the cast turns back into 0.
    static Bytes seal(Bytes block)
    {
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i < 127; ++i)
            sum = std::uint8_t(sum + block[i]);
        block[127] = std::uint8_t(0x100 - sum);
        return block;
    }

    // Stays 128 bytes long. Byte 127 is filled in on the sealed copies, not here.
    Bytes m_bytes;
};

// Payload for descriptor tag 0xFD: vertical limits in Hz, horizontal limits in kHz, then the
// highest pixel clock in units of 10 MHz, so 17 means 170 MHz. Built from a list rather than a C
// string, a zero value would be kept; values above 127 survive the trip through char, as
// descriptor() casts them back.
std::string rangeLimits(std::uint8_t minV, std::uint8_t maxV, std::uint8_t minH, std::uint8_t maxH,
                        std::uint8_t clock)
{
    return {char(minV), char(maxV), char(minH), char(maxH), char(clock), 0x0A};
}

// The well-formed monitor that the EDID, registry and report seeds share, with all four slots in
// use. Several seeds are made by changing one byte of it, so they rely on everything else being
// right.
Bytes typicalEdid()
{
    return EdidBuilder()
        .timing(0)
        .descriptor(1, 0xFD, rangeLimits(56, 75, 30, 81, 17))
        .descriptor(2, 0xFC, "SyncMaster\n")
        .descriptor(3, 0xFF, "H1AK500000\n")
        .sealed();
}

Seeds edidSeeds()
{
    const Bytes typical = typicalEdid();
    Bytes badChecksum = typical;
    // One more than the right checksum: the header stays valid, and the sum is the sole error.
    badChecksum[127] = std::uint8_t(badChecksum[127] + 1);
    Bytes badHeader = typical;
    badHeader[0] = 0x01;
    // Taking one off the checksum makes up for the one added to byte 0, so the block still sums to
    // 0 and the header is all that is wrong.
    badHeader[127] = std::uint8_t(badHeader[127] - 1);
    // Only the base block's own checksum counts, whichever way the extension's goes.
    Bytes brokenExtension = EdidBuilder().descriptor(0, 0xFC, "TV\n").withExtensions(1);
    // Byte 200 is byte 72 of the extension (200 - 128), so the extension sums to 1 while the base
    // block stays right.
    brokenExtension[200] = std::uint8_t(brokenExtension[200] + 1);
    Bytes compensated = brokenExtension;
    // Now the 256 bytes together sum to 0, but the base block alone sums to 0xFF. A decoder that
    // summed the whole EDID would accept this one and refuse the seed before it, the reverse of
    // the right answer.
    compensated[127] = std::uint8_t(compensated[127] - 1);
    // A few seeds sit on exact limits. "short-127" lacks one byte of a block; the name in "analog"
    // fills its 13 bytes with no newline; "two-names" has an ID, 0x8443, that spells ABC with the
    // unused top bit set; "over-2048" is 17 * 128 = 2176 bytes long.
    return {
        {"empty", {}},
        {"one-byte", {0x00}},
        {"short-127", Bytes(typical.begin(), typical.begin() + 127)},
        {"typical", typical},
        {"analog", EdidBuilder()
                       .set(20, 0x6E)
                       .set(23, 255)
                       .descriptor(0, 0xFC, "ABCDEFGHIJKLM")
                       .descriptor(1, 0xFD, rangeLimits(50, 60, 31, 64, 255))
                       .sealed()},
        {"two-names", EdidBuilder()
                          .set(8, 0x84)
                          .set(9, 0x43)
                          .descriptor(0, 0xFC, "First name\n")
                          .descriptor(1, 0xFC, "\n")
                          .descriptor(2, 0xFF, "S\n")
                          .descriptor(3, 0xFE, "other text\n")
                          .sealed()},
        {"bad-checksum", badChecksum},
        {"bad-header", badHeader},
        {"one-extension", EdidBuilder().descriptor(0, 0xFC, "TV\n").withExtensions(1)},
        {"broken-extension", brokenExtension},
        {"compensated-base", compensated},
        {"over-2048", EdidBuilder().descriptor(0, 0xFC, "Big\n").withExtensions(16)},
    };
}

// A CTA-861 extension block of revision 3: `dataBlocks` from byte 4, then `timings`; byte 2
// points after the data blocks unless `timingsOffset` is given.
Bytes ctaExtension(const Bytes &dataBlocks, const Bytes &timings = {}, int timingsOffset = -1)
{
    Bytes block(128, 0);
    block[0] = 0x02;
    block[1] = 0x03;
    // The data blocks may take up to 123 bytes. Beyond that `start` passes 127 and the unsigned
    // 127 - start below would wrap instead of cutting the timings.
    const std::size_t start = 4 + dataBlocks.size();
    // A given offset changes what byte 2 claims, not where the timings are copied. With data
    // blocks of 3 and 7 bytes and no given offset, byte 2 is 14.
    block[2] = std::uint8_t(timingsOffset >= 0 ? std::size_t(timingsOffset) : start);
    std::copy(dataBlocks.begin(), dataBlocks.end(), block.begin() + 4);
    std::copy(timings.begin(), timings.begin() + std::min(timings.size(), 127 - start),
              block.begin() + std::ptrdiff_t(start));
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < 127; ++i)
        sum = std::uint8_t(sum + block[i]);
    block[127] = std::uint8_t(0x100 - sum);
    return block;
}

// 1920x1080 at 60 Hz, 521 x 293 mm; `interlaced` makes it 1080i.
Bytes detailedTiming(bool interlaced = false)
{
    // Both tables are 18 bytes, the length of one descriptor slot, so they fit the base block's
    // slots as well as the timing area of a CTA extension.
    if (interlaced)
        return {0x01, 0x1D, 0x80, 0x18, 0x71, 0x1C, 0x16, 0x20, 0x58,
                0x2C, 0x25, 0x00, 0x09, 0x25, 0x21, 0x00, 0x00, 0x9E};
    return {0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x58,
            0x2C, 0x45, 0x00, 0x09, 0x25, 0x21, 0x00, 0x00, 0x1E};
}

// Appends the parts in order with nothing between them, so it serves both for data blocks inside
// an extension and for whole 128-byte blocks.
Bytes joined(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A DisplayID extension block: one section of `version` holding `dataBlocks`, its checksum
// and the block's.
Bytes displayIdExtension(std::uint8_t version, const Bytes &dataBlocks)
{
    // The section starts at byte 1 with a four-byte header, of which the last two bytes stay 0, so
    // the data starts at byte 5. Its checksum follows the data and must lie before byte 127, which
    // leaves room for 121 bytes of data.
    Bytes block(128, 0);
    block[0] = 0x70;
    block[1] = version;
    block[2] = std::uint8_t(dataBlocks.size());
    std::copy(dataBlocks.begin(), dataBlocks.end(), block.begin() + 5);
    std::uint8_t sum = 0;
    // The section's checksum leaves out byte 0, which belongs to the extension block. It must be
    // stored before the outer sum is taken, since the outer sum covers it. With 38 bytes of data
    // it lands at byte 43.
    for (std::size_t i = 1; i < 5 + dataBlocks.size(); ++i)
        sum = std::uint8_t(sum + block[i]);
    block[5 + dataBlocks.size()] = std::uint8_t(0x100 - sum);
    sum = 0;
    for (std::size_t i = 0; i < 127; ++i)
        sum = std::uint8_t(sum + block[i]);
    block[127] = std::uint8_t(0x100 - sum);
    return block;
}

Seeds physicalFactsSeeds()
{
    // An HDR Static Metadata Data Block with every field, a video data block before it.
    const Bytes hdr = {0xE6, 0x06, 0x0F, 0x01, 0x60, 0x40, 0x33};
    const Bytes video = {0x42, 0x10, 0x04};
    EdidBuilder base;
    const Bytes timing = detailedTiming();
    for (std::size_t i = 0; i < timing.size(); ++i)
        base.set(54 + i, timing[i]);
    // Takes the builder by value, so `base` and `noTiming` stay as they are for the next seed. It
    // sets the block count without appending anything; the caller joins the extensions, which lets
    // "uncounted" claim 0 blocks and "count-past-end" claim 200 while each holds one.
    const auto with = [](EdidBuilder builder, std::size_t count) {
        return builder.set(126, std::uint8_t(count)).sealed();
    };
    Bytes brokenCta = ctaExtension(joined({video, hdr}), detailedTiming());
    // Spoils the checksum alone. The seed "broken-cta" puts this block before a good one, so a
    // reader has to go on past the bad block to find the HDR data.
    brokenCta[127] = std::uint8_t(brokenCta[127] + 1);
    EdidBuilder noTiming;
    noTiming.descriptor(0, 0xFC, "TV\n");
    // 1920x1080 at 60 Hz as a preferred type I timing (type VII: the clock in kHz, 148500).
    const Bytes typeI = {0x03, 0x00, 0x14, 0x01, 0x3A, 0x00, 0x83, 0x7F, 0x07, 0x17, 0x01, 0x57,
                         0x00, 0x2B, 0x00, 0x37, 0x04, 0x2C, 0x00, 0x03, 0x00, 0x04, 0x00};
    Bytes typeVII = typeI;
    typeVII[0] = 0x22;
    typeVII[3] = 0x13;
    typeVII[4] = 0x44;
    typeVII[5] = 0x02;
    // An image size of 521.5 x 293.5 mm; in 2.0, 600 x 340 mm.
    const Bytes parameters = {0x01, 0x00, 0x0C, 0x5F, 0x14, 0x77, 0x0B, 0x80,
                              0x07, 0x38, 0x04, 0x00, 0x78, 0x00, 0x00};
    // Three header bytes, then 29 of payload, of which just the image size is filled in: 0x0258 =
    // 600 and 0x0154 = 340, low byte first. The older block above counts in tenths of a
    // millimetre, where 0x145F = 5215 gives 521.5.
    Bytes parameters20(3 + 29, 0);
    parameters20[0] = 0x21;
    parameters20[1] = 0x80;
    parameters20[2] = 29;
    parameters20[3] = 0x58;
    parameters20[4] = 0x02;
    parameters20[5] = 0x54;
    parameters20[6] = 0x01;
    // The CTA data blocks wrapped as a DisplayID data block: a three-byte header whose length is 3
    // + 7 = 10, then the blocks without a CTA extension header of their own.
    Bytes ctaPart = {0x81, 0x00, std::uint8_t(video.size() + hdr.size())};
    ctaPart.insert(ctaPart.end(), video.begin(), video.end());
    ctaPart.insert(ctaPart.end(), hdr.begin(), hdr.end());
    // With bytes 21 and 22 at 0 the base block gives no size in centimetres either, so in
    // "displayid-2" the size has to come from the extension.
    EdidBuilder noSize = noTiming;
    noSize.set(21, 0).set(22, 0);
    // In the two overrun seeds the checksums are right and a length is wrong. "displayid-overrun"
    // has a block that claims 0x40 = 64 bytes in a section of 4. In "overrun" the header 0x2F
    // claims 15 bytes, its low five bits, though the data blocks end at offset 6.
    return {
        {"displayid-1",
         joined({with(noTiming, 1), displayIdExtension(0x12, joined({typeI, parameters}))})},
        {"displayid-2",
         joined({with(noSize, 1),
                 displayIdExtension(0x20, joined({typeVII, parameters20, ctaPart}))})},
        {"displayid-then-cta",
         joined({with(noTiming, 2), displayIdExtension(0x13, ctaPart), ctaExtension(hdr)})},
        {"displayid-overrun",
         joined({with(noTiming, 1), displayIdExtension(0x12, {0x03, 0x00, 0x40, 0x00})})},
        {"base-only", with(base, 0)},
        {"hdr", joined({with(base, 1), ctaExtension(joined({video, hdr}), detailedTiming())})},
        {"cta-timing", joined({with(noTiming, 1), ctaExtension(video, detailedTiming(true))})},
        {"broken-cta", joined({with(noTiming, 2), brokenCta, ctaExtension(hdr)})},
        {"overrun", joined({with(base, 1), ctaExtension({0x2F, 0x01}, {}, 6)})},
        {"uncounted", joined({with(base, 0), ctaExtension(hdr)})},
        {"count-past-end", joined({with(base, 200), ctaExtension(hdr)})},
    };
}

using tessellon::fuzz::FuzzWriter;
using namespace tessellon::standin;

RegistryValue value(const std::string &name, const Bytes &data, LONG error = ERROR_SUCCESS)
{
    return {name, data, error};
}

// The fields not set here keep their defaults, and seeds that need a failing key, a missing
// description or an enumeration error change them afterwards.
MonitorDevice monitorDevice(std::vector<RegistryValue> values,
                            const std::string &description = "Generic PnP Monitor")
{
    MonitorDevice device;
    device.values = std::move(values);
    device.description = description;
    return device;
}

Bytes registryInput(const DeviceModel &model)
{
    FuzzWriter out;
    tessellon::fuzz::writeMonitorDevices(out, model);
    return out.data();
}

Seeds registrySeeds()
{
    const Bytes typical = typicalEdid();
    const Bytes other = EdidBuilder().set(10, 0x01).descriptor(0, 0xFC, "Other\n").sealed();
    Bytes corrupt = typical;
    // Flips one bit without resealing, so the sum is off by one. Byte 60 lies in the first
    // descriptor slot, which leaves the header intact.
    corrupt[60] = std::uint8_t(corrupt[60] ^ 0x01);
    const Bytes big = EdidBuilder().descriptor(0, 0xFC, "Big\n").withExtensions(16);

    DeviceModel none;
    DeviceModel unavailable;
    unavailable.deviceSetAvailable = false;

    DeviceModel one;
    one.monitorDevices = {monitorDevice({value("MaxResolution", {1, 2}), value("EDID", typical)})};

    DeviceModel mixed;
    // The near misses "edid", "EDID_OVERRIDE" and "EDIDX" carry `typical`, while the first value
    // named exactly "EDID" carries `other`, so a loose name comparison shows up as the wrong
    // monitor. The 1100-character texts and ERROR_MORE_DATA stand for data too long for a caller's
    // buffer.
    mixed.monitorDevices = {
        monitorDevice({value("edid", typical), value("EDID_OVERRIDE", typical),
                       value("EDIDX", typical), value("EDID", other), value("EDID", typical)},
                      std::string(70, 'D')),
        monitorDevice({value("EDID", corrupt)}),
        monitorDevice({value("EDID", big)}),
        monitorDevice({value("EDID", typical, ERROR_MORE_DATA)}, std::string(1100, 'L')),
        monitorDevice({value(std::string(1100, 'N'), {}, ERROR_MORE_DATA), value("EDID", other)}),
        monitorDevice({value("Other", {}, ERROR_ACCESS_DENIED), value("EDID", typical)}, ""),
    };
    // These indices count positions in the list above: 2 is the device with the big EDID, 4 the
    // one with the 1100-character value name, 5 the last. A device inserted earlier in the list
    // shifts them.
    mixed.monitorDevices[2].keyOpens = false;
    mixed.monitorDevices[4].hasDescription = false;
    mixed.monitorDevices[5].enumError = ERROR_ACCESS_DENIED;

    DeviceModel twins;
    // The first two devices have the same EDID, serial number included, and differ in their
    // description alone. The third holds a good EDID value followed by a corrupt one of the same
    // name.
    twins.monitorDevices = {monitorDevice({value("EDID", typical)}, "Left"),
                            monitorDevice({value("EDID", typical)}, "Right"),
                            monitorDevice({value("EDID", other), value("EDID", corrupt)})};

    DeviceModel broken = one;
    broken.deviceListEnd = ERROR_NOT_ENOUGH_MEMORY;

    return {{"none", registryInput(none)},   {"unavailable", registryInput(unavailable)},
            {"one", registryInput(one)},     {"broken", registryInput(broken)},
            {"mixed", registryInput(mixed)}, {"twins", registryInput(twins)}};
}

// The instance at the end of the device ID is "000" plus the index, so the index must be a single
// digit to keep it four characters long: 1 gives 0001.
DisplayMonitor displayMonitor(const std::string &output, int index, DWORD flags,
                              const std::string &pnpId)
{
    return {output + "\\Monitor" + std::to_string(index),
            "Generic PnP Monitor",
            flags,
            "MONITOR\\" + pnpId + "\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\000" +
                std::to_string(index),
            {}};
}

// Output 1 is the primary one and every output is attached to the desktop, so a model that
// includes number 1 once has exactly one primary output.
DisplayOutput displayOutput(int number, std::vector<DisplayMonitor> monitors = {})
{
    DisplayOutput output;
    output.deviceName = "\\\\.\\DISPLAY" + std::to_string(number);
    output.deviceString = "Stand-in Graphics Adapter";
    output.stateFlags =
        DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | (number == 1 ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0);
    output.monitors = std::move(monitors);
    return output;
}

Bytes enumerationInput(const DeviceModel &model, std::size_t capacity, const std::string &name)
{
    FuzzWriter out;
    // The leading flag picks the kind of input: false for a model to enumerate, true for
    // ready-made records as in madeRecordInput().
    out.flag(false);
    tessellon::fuzz::writeOutputs(out, model);
    // Written as one byte, which FuzzReader::count() takes modulo its maximum plus one. A capacity
    // above the reader's maximum would therefore wrap: 13 read with a maximum of 12 comes back as
    // 0.
    out.count(capacity);
    out.text(name);
    return out.data();
}

Bytes madeRecordInput(const DISPLAY_DEVICEA &output, const DISPLAY_DEVICEA &monitor,
                      bool hasMonitor)
{
    FuzzWriter out;
    out.flag(true);
    // The records go out as raw memory with no length in front, so the reader has to fill
    // structures of the same size and layout.
    out.fill(&output, sizeof output);
    out.fill(&monitor, sizeof monitor);
    out.flag(hasMonitor);
    return out.data();
}

// Clears the whole field and copies at most N - 1 bytes, so the text ends with a NUL even when it
// is cut, and no stale bytes follow it.
template <std::size_t N> void setText(char (&field)[N], const std::string &text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(N - 1, text.size()));
}

Seeds displayDeviceSeeds()
{
    constexpr DWORD Active = DISPLAY_DEVICE_ACTIVE | DISPLAY_DEVICE_ATTACHED;
    const std::string display1 = displayOutput(1).deviceName;
    const std::string display2 = displayOutput(2).deviceName;

    DeviceModel typical;
    // Output 2 lists an attached but inactive monitor before its active one, so taking the first
    // monitor and taking the active one give different results. Output 3 has no monitor.
    typical.outputs = {
        displayOutput(1, {displayMonitor(display1, 0, Active, "SAM04EA")}),
        displayOutput(2, {displayMonitor(display2, 0, DISPLAY_DEVICE_ATTACHED, "DEL4065"),
                          displayMonitor(display2, 1, Active, "GSM5B09")}),
        displayOutput(3)};

    DeviceModel many;
    for (int i = 1; i <= 14; ++i)
        many.outputs.push_back(
            displayOutput(i, {displayMonitor(displayOutput(i).deviceName, 0, Active, "ABC0001")}));

    DeviceModel hostile;
    DisplayOutput longNames;
    // 200 characters overflow both the 32-character and the 128-character text fields of
    // DISPLAY_DEVICEA. The second monitor's ID has no backslash, so there is no PnP ID to cut out
    // of it.
    longNames.deviceName = std::string(200, 'X');
    longNames.deviceString = std::string(200, 'S');
    longNames.monitors = {
        {std::string(200, 'M'), std::string(200, 'G'), Active, std::string(200, 'I'), {}},
        {"", "", Active, "MONITOR", {}}};
    hostile.outputs = {longNames, displayOutput(1)};

    DISPLAY_DEVICEA output{};
    DISPLAY_DEVICEA monitor{};
    output.cb = monitor.cb = sizeof(DISPLAY_DEVICEA);
    setText(output.DeviceName, display1);
    setText(output.DeviceString, "Stand-in Graphics Adapter with a long description");
    output.StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
    const DisplayMonitor source = displayMonitor(display1, 0, Active, "SAM04EA");
    setText(monitor.DeviceName, source.deviceName);
    setText(monitor.DeviceString, source.deviceString);
    setText(monitor.DeviceID, source.deviceId);
    monitor.StateFlags = Active;

    // Every text field filled to its last byte, without a NUL.
    DISPLAY_DEVICEA full;
    // The fill covers the numeric fields too: cb and StateFlags become 0x41414141.
    std::memset(&full, 'A', sizeof full);

    return {{"typical", enumerationInput(typical, 12, display2)},
            {"no-outputs", enumerationInput({}, 12, display1)},
            {"capacity-0", enumerationInput(typical, 0, display1)},
            {"capacity-12-of-14", enumerationInput(many, 12, "\\\\.\\DISPLAY12")},
            {"long-names", enumerationInput(hostile, 13, std::string(200, 'X'))},
            {"made", madeRecordInput(output, monitor, true)},
            {"made-output-only", madeRecordInput(output, monitor, false)},
            {"made-no-nul", madeRecordInput(full, full, true)}};
}

struct Formatting
{
    // When false, the other three fields are left out of the input altogether rather than written
    // as defaults.
    bool set = false;
    std::uint32_t flags = 0;
    std::uint8_t precision = 0;
    char fill = ' ';
};

// The length varies: two bytes without formatting, eight with it (flag, four bytes of flags,
// precision, fill character, failure flag). A reader has to branch on the first flag in the same
// way to stay in step.
void writeStreamState(FuzzWriter &out, const Formatting &formatting, bool failed)
{
    out.flag(formatting.set);
    if (formatting.set) {
        out.word(formatting.flags);
        out.byte(formatting.precision);
        out.byte(std::uint8_t(formatting.fill));
    }
    out.flag(failed);
}

Bytes monitorReportInput(const tessellon::MonitorRecord &record, const Formatting &formatting = {},
                         bool failed = false)
{
    FuzzWriter out;
    out.flag(true);
    out.fill(&record, sizeof record);
    // Sent again although the raw record already contains it: a bool filled from arbitrary bytes
    // may hold neither 0 nor 1, which C++ gives no meaning, whereas a flag is read as the low bit
    // of its byte.
    out.flag(record.valid);
    writeStreamState(out, formatting, failed);
    return out.data();
}

Bytes displayReportInput(const tessellon::DisplayDeviceRecord &record,
                         const Formatting &formatting = {}, bool failed = false)
{
    FuzzWriter out;
    // False marks a display record, where monitorReportInput() writes true. No validity flag
    // follows the record here.
    out.flag(false);
    out.fill(&record, sizeof record);
    writeStreamState(out, formatting, failed);
    return out.data();
}

Seeds reportSeeds()
{
    tessellon::MonitorRecord monitor{};
    const Bytes edid = typicalEdid();
    tessellon::decodeEdid(edid.data(), edid.size(), monitor);
    setText(monitor.windowsDescription, "Generic PnP Monitor");
    tessellon::MonitorRecord withoutRange = monitor;
    withoutRange.maxPixelClock = 0;
    withoutRange.manufactureWeek = 255;
    tessellon::MonitorRecord fullMonitor;
    std::memset(&fullMonitor, 'A', sizeof fullMonitor);
    // Must come after the fill, which leaves the byte of `valid` at 0x41, not a proper bool, and
    // before monitorReportInput() reads it.
    fullMonitor.valid = true;

    DISPLAY_DEVICEA output{};
    DISPLAY_DEVICEA attached{};
    setText(output.DeviceName, "\\\\.\\DISPLAY1");
    setText(output.DeviceString, "Stand-in Graphics Adapter");
    output.StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
    setText(attached.DeviceName, "\\\\.\\DISPLAY1\\Monitor0");
    setText(attached.DeviceString, "Generic PnP Monitor");
    setText(attached.DeviceID, "MONITOR\\SAM04EA\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001");
    attached.StateFlags = DISPLAY_DEVICE_ACTIVE | DISPLAY_DEVICE_ATTACHED;
    const tessellon::DisplayDeviceRecord display =
        tessellon::makeDisplayDeviceRecord(output, &attached);
    tessellon::DisplayDeviceRecord fullDisplay;
    std::memset(&fullDisplay, 'A', sizeof fullDisplay);

    // The numeric values of the format flags belong to the standard library in use, so this seed
    // means the same thing just to a target built with the same one.
    const Formatting odd{true,
                         std::uint32_t(std::ios_base::hex | std::ios_base::showbase |
                                       std::ios_base::scientific | std::ios_base::showpos),
                         2, '*'};
    return {{"monitor", monitorReportInput(monitor)},
            {"monitor-without-range", monitorReportInput(withoutRange)},
            {"monitor-empty", monitorReportInput(tessellon::MonitorRecord{})},
            {"monitor-no-nul", monitorReportInput(fullMonitor)},
            {"monitor-formatted", monitorReportInput(monitor, odd)},
            {"monitor-failed-stream", monitorReportInput(monitor, {}, true)},
            {"display", displayReportInput(display)},
            {"display-output-only",
             displayReportInput(tessellon::makeDisplayDeviceRecord(output, nullptr))},
            {"display-no-nul", displayReportInput(fullDisplay)},
            {"display-formatted", displayReportInput(display, odd)},
            {"display-failed-stream", displayReportInput(display, {}, true)}};
}

// An Xauthority file with a cookie for display 0 of "host", then what the X server sends.
Bytes xserverInput(const Bytes &setup, const std::vector<Bytes> &replies)
{
    const std::string cookieName = "MIT-MAGIC-COOKIE-1";
    // Lengths in an Xauthority file are 16-bit with the high byte first, unlike those of
    // FuzzWriter. The entry is family 256 (local), address, display number, cookie name of 18
    // bytes and 16 bytes of data, 49 bytes in all.
    Bytes xauthority = {
        0x01, 0x00, 0, 4, 'h', 'o', 's', 't', 0, 1, '0', 0, std::uint8_t(cookieName.size())};
    xauthority.insert(xauthority.end(), cookieName.begin(), cookieName.end());
    xauthority.insert(xauthority.end(), {0, 16});
    xauthority.resize(xauthority.size() + 16, 0x5a);
    FuzzWriter out;
    out.bytes(xauthority);
    // Set-up and replies follow without lengths, because the target takes everything after the
    // Xauthority file as one stream.
    out.fill(setup.data(), setup.size());
    for (const Bytes &reply : replies)
        out.fill(reply.data(), reply.size());
    return out.data();
}

Seeds xserverSeeds()
{
    const Bytes edid = EdidBuilder().descriptor(0, 0xFC, "SyncMaster").sealed();
    std::vector<Bytes> noRandr = fakex::replies({});
    // Cuts the replies to those before the client gives up, so that none are left over that it did
    // not ask for. The same holds for the four replies kept in `noAtom`.
    noRandr.resize(2);
    noRandr[0][8] = 0; // RandR not present
    std::vector<Bytes> noAtom = fakex::replies({});
    noAtom.resize(4);
    fakex::put<std::uint32_t>(noAtom[3], 8, 0); // no EDID atom, as XWayland
    // A refused set-up: the length field counts four-byte units, and the four characters of the
    // reason fill its one unit without padding.
    const Bytes refusal = {0, 4, 11, 0, 0, 0, 1, 0, 'N', 'o', '!', '!'};
    return {{"one-output", xserverInput(fakex::setUp(), fakex::replies({{"HDMI-1", edid}}))},
            {"two-outputs",
             xserverInput(fakex::setUp(), fakex::replies({{"DP-1", edid}, {"HDMI-1", {}}}))},
            {"two-screens", xserverInput(fakex::setUp(2), fakex::replies({{"HDMI-1", edid}}, 1))},
            {"no-randr", xserverInput(fakex::setUp(), noRandr)},
            {"no-edid-atom", xserverInput(fakex::setUp(), noAtom)},
            {"refused", xserverInput(refusal, {})}};
}

Bytes machineInput(const tessellon::fuzz::Machine &machine)
{
    FuzzWriter out;
    tessellon::fuzz::writeMachine(out, machine);
    return out.data();
}

// The machines of the faults that a look-up by driver key alone, or by PnP ID with the unit's
// facts, would show: two alike monitors, one of them with a broken EDID or none; a key on two
// devices; a DeviceID whose key names a device of another model.
Seeds snapshotSeeds()
{
    using tessellon::fuzz::Machine;
    using tessellon::fuzz::MachineDevice;
    const MachineDevice dellA{MachineDevice::Valid, 0, 0x1111, 0, false};
    const MachineDevice dellB{MachineDevice::Valid, 0, 0x2222, 1, false};
    const MachineDevice samsung{MachineDevice::Valid, 1, 0x3333, 0, false};
    // A device lists its EDID state, model, serial, key and key case; an output lists whether it
    // is active, its model and its key. Here each output's key leads to one of two monitors that
    // differ just in serial number.
    Machine twins{true, {dellA, dellB}, {{true, 0, 0}, {true, 0, 1}}};
    Machine broken = twins;
    broken.devices[1].edid = MachineDevice::BadChecksum;
    Machine bare = twins;
    bare.devices[1].edid = MachineDevice::NoValue;
    // Both devices sit on key 0, so the model in each output's DeviceID is what tells them apart.
    Machine shared{true, {dellA, samsung}, {{true, 0, 0}, {true, 1, 0}}};
    // Output 1 claims model 0 with key 0, but key 0 belongs to the model 1 device. Output 2 agrees
    // with `dellB`. Output 3 is inactive, and its key 4 equals DriverKeys, so it has no driver
    // key.
    Machine otherModel{true, {samsung, dellB}, {{true, 0, 0}, {true, 0, 1}, {false, 2, 4}}};
    Machine unavailable = twins;
    unavailable.deviceSetAvailable = false;
    unavailable.devices[0].upperCaseKey = true;
    return {{"twins", machineInput(twins)},
            {"broken-second", machineInput(broken)},
            {"no-edid-second", machineInput(bare)},
            {"shared-key", machineInput(shared)},
            {"other-model", machineInput(otherModel)},
            {"unavailable", machineInput(unavailable)}};
}

// Kernel uevent datagrams: NUL-separated fields after an "ACTION@DEVPATH" header.
Bytes uevent(const std::vector<std::string> &fields)
{
    Bytes datagram;
    for (const std::string &field : fields) {
        datagram.insert(datagram.end(), field.begin(), field.end());
        // Every field gets its NUL, the last one included. The "unterminated" seed takes that one
        // off again and still counts as a hotplug event, as the target's own field splitter keeps
        // a last field without a NUL.
        datagram.push_back(0);
    }
    return datagram;
}

Seeds ueventSeeds()
{
    const std::string card = "change@/devices/pci0000:00/0000:00:02.0/drm/card0";
    Bytes unterminated = uevent({card, "SUBSYSTEM=drm", "HOTPLUG=1"});
    unterminated.pop_back();
    // The first and second seeds should be accepted. "usb" lacks both wanted fields; "libudev" has
    // both, but its first field contains no @ and so is no kernel header.
    return {{"drm-hotplug", uevent({card, "ACTION=change", "SUBSYSTEM=drm", "MINOR=0", "HOTPLUG=1",
                                    "SEQNUM=4711"})},
            {"unterminated", unterminated},
            {"usb", uevent({"add@/devices/usb1", "ACTION=add", "SUBSYSTEM=usb"})},
            {"libudev", uevent({"libudev", "SUBSYSTEM=drm", "HOTPLUG=1"})}};
}

void writeSeeds(const std::filesystem::path &directory, const Seeds &seeds)
{
    // Existing directories are fine. Files of the same name are overwritten, and files under other
    // names stay, such as inputs the fuzzer added or seeds since renamed.
    std::filesystem::create_directories(directory);
    for (const auto &[name, bytes] : seeds) {
        std::ofstream out(directory / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        // Catches a file that did not open as well as a failed write, since writing to a stream
        // that failed to open leaves it failed. The program stops at the first such file, and the
        // seeds written before it remain.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (directory / name).c_str());
            std::exit(1);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        // Status 2 means wrong usage, and 1 a seed that could not be written.
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // Each directory pairs a target's name with the seeds in that target's own layout. The layouts
    // differ, so a set written under another target's name would still be read, but as unrelated
    // input.
    writeSeeds(root / "fuzz_edid", edidSeeds());
    writeSeeds(root / "fuzz_physicalfacts", physicalFactsSeeds());
    writeSeeds(root / "fuzz_registry", registrySeeds());
    writeSeeds(root / "fuzz_displaydevices", displayDeviceSeeds());
    writeSeeds(root / "fuzz_monitorsnapshot", snapshotSeeds());
    writeSeeds(root / "fuzz_reports", reportSeeds());
    writeSeeds(root / "fuzz_xserver", xserverSeeds());
    writeSeeds(root / "fuzz_uevent", ueventSeeds());
    return 0;
}
