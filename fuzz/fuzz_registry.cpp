// SPDX-License-Identifier: MIT
// collectMonitorRecords over a device registry built from the input: value names and data of
// any size, registry errors, keys that don't open, descriptions of any length or none, a
// device set that can't be obtained. It must never write outside its buffers, must hand
// decodeEdid only bytes it read, and must store exactly what the devices give.

#include "devicemodelcodec.h"
#include "edid.h"
#include "edidcollection.h"
#include "fuzzcheck.h"
#include "pnpid.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace tessellon;
using tessellon::fuzz::terminated;

namespace {

// Longer than the value-data buffer: such a value can't be decoded whole.
constexpr std::size_t ValueDataCapacity = 2048;
constexpr std::size_t DescriptionCapacity = 1024;

// A key the decoder can never form (its letters are 0x40-0x5F), to show that the run only
// adds to the database. It sorts after every key that the decoder forms.
const std::string EarlierKey = "~earlier";

// The device's "EDID" value as the search finds it, when every value up to it read cleanly
// and its data fits the buffer; otherwise null, and the outcome is left to the code under test.
const standin::RegistryValue *plainEdidValue(const standin::MonitorDevice &device)
{
    if (device.enumError != ERROR_SUCCESS)
        return nullptr;
    for (const standin::RegistryValue &value : device.values) {
        if (value.error != ERROR_SUCCESS)
            return nullptr;
        if (value.name == "EDID")
            return value.data.size() <= ValueDataCapacity ? &value : nullptr;
    }
    return nullptr;
}

bool hasEdidValue(const standin::MonitorDevice &device)
{
    for (const standin::RegistryValue &value : device.values)
        if (value.name == "EDID")
            return true;
    return false;
}

// The description as the record must hold it: the registry text with its NUL, cut to 63
// bytes; empty when it can't be read or doesn't fit the 1024-byte buffer.
void expectedDescription(const standin::MonitorDevice &device, char (&field)[64])
{
    std::memset(field, 0, sizeof field);
    if (!device.hasDescription || device.description.size() + 1 > DescriptionCapacity)
        return;
    std::memcpy(field, device.description.c_str(),
                std::min(sizeof field - 1, device.description.size() + 1));
}

// Field by field: padding bytes take no part.
bool sameRecord(const MonitorRecord &a, const MonitorRecord &b)
{
    auto same = [](const auto &x, const auto &y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return same(a.manufacturerCode, b.manufacturerCode) && same(a.productCode, b.productCode) &&
           a.serialNumber == b.serialNumber && a.manufactureYear == b.manufactureYear &&
           a.manufactureWeek == b.manufactureWeek && a.edidVersion == b.edidVersion &&
           a.edidRevision == b.edidRevision && same(a.manufacturerName, b.manufacturerName) &&
           same(a.modelName, b.modelName) && same(a.serialText, b.serialText) &&
           same(a.windowsDescription, b.windowsDescription) &&
           a.inputDefinition == b.inputDefinition && same(a.gamma, b.gamma) &&
           a.whiteLevel == b.whiteLevel && a.syncLevel == b.syncLevel && a.widthMm == b.widthMm &&
           a.heightMm == b.heightMm && a.minHorizontalRate == b.minHorizontalRate &&
           a.maxHorizontalRate == b.maxHorizontalRate && a.minVerticalRate == b.minVerticalRate &&
           a.maxVerticalRate == b.maxVerticalRate && a.maxPixelClock == b.maxPixelClock &&
           a.valid == b.valid;
}

void checkInvariants(const MonitorRecord &record)
{
    TESSELLON_FUZZ_CHECK(record.valid);
    TESSELLON_FUZZ_CHECK(record.manufacturerCode[3] == '\0' && record.productCode[4] == '\0');
    TESSELLON_FUZZ_CHECK(terminated(record.manufacturerName));
    TESSELLON_FUZZ_CHECK(terminated(record.modelName));
    TESSELLON_FUZZ_CHECK(terminated(record.serialText));
    TESSELLON_FUZZ_CHECK(record.windowsDescription[sizeof record.windowsDescription - 1] == '\0');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::FuzzReader in(data, size);
    standin::DeviceModel model;
    fuzz::readMonitorDevices(in, model);
    standin::setDeviceModel(model);

    MonitorDatabase database;
    MonitorRecord earlier;
    std::memset(&earlier, 0x5A, sizeof earlier);
    earlier.valid = true;
    database.store(EarlierKey, earlier);

    const bool collected = collectMonitorRecords(database);
    TESSELLON_FUZZ_CHECK(collected ==
                         (model.deviceSetAvailable && model.deviceListEnd == ERROR_NO_MORE_ITEMS));
    TESSELLON_FUZZ_CHECK(sameRecord(database.lookup(EarlierKey), earlier));
    // A list that breaks after its last device keeps every record read.
    if (!model.deviceSetAvailable) {
        TESSELLON_FUZZ_CHECK(database.size() == 1);
        return 0;
    }
    TESSELLON_FUZZ_CHECK(database.size() <= model.monitorDevices.size() + 1);

    // Which devices can give a key, and whether the one that gave it is plain enough to say
    // exactly what must be stored.
    std::map<std::string, int> producers;
    std::map<std::string, const standin::MonitorDevice *> plainProducer;
    for (const standin::MonitorDevice &device : model.monitorDevices) {
        if (!device.keyOpens || !hasEdidValue(device))
            continue;
        for (const standin::RegistryValue &value : device.values) {
            if (value.name != "EDID")
                continue;
            MonitorRecord record{};
            const std::size_t length = std::min(value.data.size(), ValueDataCapacity);
            if (decodeEdid(value.data.data(), length, record) ||
                decodeEdid(value.data.data(), value.data.size(), record))
                ++producers[pnpIdOf(record)];
        }
        if (const standin::RegistryValue *value = plainEdidValue(device)) {
            MonitorRecord record{};
            if (decodeEdid(value->data.data(), value->data.size(), record)) {
                const std::string key = pnpIdOf(record);
                TESSELLON_FUZZ_CHECK(&database.lookup(key) != &emptyMonitorRecord);
                plainProducer[key] = &device;
            }
        }
    }

    for (std::size_t i = 0; i + 1 < database.size(); ++i) {
        const MonitorRecord &stored = database.recordAt(i);
        checkInvariants(stored);
        const std::string key = pnpIdOf(stored);
        TESSELLON_FUZZ_CHECK(&database.lookup(key) == &stored);
        TESSELLON_FUZZ_CHECK(producers.count(key) == 1);
        if (producers[key] != 1 || plainProducer.count(key) == 0)
            continue;
        const standin::MonitorDevice &device = *plainProducer[key];
        MonitorRecord expected{};
        const standin::RegistryValue *value = plainEdidValue(device);
        decodeEdid(value->data.data(), value->data.size(), expected);
        expectedDescription(device, expected.windowsDescription);
        TESSELLON_FUZZ_CHECK(sameRecord(stored, expected));
    }

    // The walk into entries keeps every device in visiting order with its driver key; of those
    // whose EDID decodes, the EDID bytes the record came from, and the last of each PnP ID the
    // record that the database holds.
    std::vector<MonitorEntry> entries;
    TESSELLON_FUZZ_CHECK(collectMonitorEntries(entries) == collected);
    TESSELLON_FUZZ_CHECK(entries.size() == model.monitorDevices.size());
    std::map<std::string, const MonitorEntry *> lastOfModel;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MonitorEntry &entry = entries[i];
        TESSELLON_FUZZ_CHECK(entry.driverKey.size() < 256);
        // The property's text up to its NUL; none when it doesn't fit the buffer.
        const std::string &driver = model.monitorDevices[i].driver;
        TESSELLON_FUZZ_CHECK(entry.driverKey.empty() ||
                             entry.driverKey == driver.substr(0, driver.find('\0')));
        if (!entry.record.valid) {
            TESSELLON_FUZZ_CHECK(entry.pnpId.empty() && entry.edid.empty());
            continue;
        }
        checkInvariants(entry.record);
        TESSELLON_FUZZ_CHECK(entry.pnpId == pnpIdOf(entry.record));
        TESSELLON_FUZZ_CHECK(producers.count(entry.pnpId) == 1);
        TESSELLON_FUZZ_CHECK(entry.edid.size() <= ValueDataCapacity);
        MonitorRecord again{};
        TESSELLON_FUZZ_CHECK(decodeEdid(entry.edid.data(), entry.edid.size(), again));
        std::memcpy(again.windowsDescription, entry.record.windowsDescription,
                    sizeof again.windowsDescription);
        TESSELLON_FUZZ_CHECK(sameRecord(again, entry.record));
        lastOfModel[entry.pnpId] = &entry;
    }
    TESSELLON_FUZZ_CHECK(lastOfModel.size() + 1 == database.size()); // but EarlierKey
    for (const auto &[pnpId, entry] : lastOfModel)
        TESSELLON_FUZZ_CHECK(sameRecord(entry->record, database.lookup(pnpId)));
    return 0;
}
