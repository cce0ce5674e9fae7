// SPDX-License-Identifier: MIT
#include "edidjson.h"

#include "jsontext.h"
#include "monitoridentity.h"

namespace tessellon {

namespace {

// Builds one object: members in the order they are added.
class JsonObject
{
public:
    JsonObject &text(std::string_view key, std::string_view value)
    {
        // An empty value still gives a member, with "" as its value.
        return member(key, jsonString(value));
    }

    JsonObject &number(std::string_view key, double value)
    {
        return member(key, jsonNumber(value));
    }

    JsonObject &integer(std::string_view key, int value)
    {
        return member(key, std::to_string(value));
    }

    // Each number is converted on its own, so one that isn't finite becomes null inside the array
    // and the array keeps two elements.
    JsonObject &pair(std::string_view key, double a, double b)
    {
        return member(key, '[' + jsonNumber(a) + ", " + jsonNumber(b) + ']');
    }

    JsonObject &extent(std::string_view key, Extent extent)
    {
        return pair(key, extent.width, extent.height);
    }

    JsonObject &point(std::string_view key, ChromaticityPoint point)
    {
        return pair(key, point.x, point.y);
    }

    // The other adders all end here. The key is quoted and escaped, but `value` is inserted as it
    // is, so it must already be valid JSON text. Keys aren't checked for duplicates.
    JsonObject &member(std::string_view key, const std::string &value)
    {
        // Empty text marks the first member, which brings the opening brace; later ones bring a
        // comma.
        m_text += m_text.empty() ? "{" : ", ";
        m_text += jsonString(key);
        m_text += ": ";
        m_text += value;
        return *this;
    }

    // Needs at least one member added before, since the opening brace comes with the first. The
    // object itself stays unchanged.
    std::string close() const { return m_text + '}'; }

private:
    std::string m_text;
};

// Turns a bit mask into a JSON array of names, in the order of the name table. Bits without a
// table entry are left out, and a mask of 0 gives "[]".
std::string transferFunctionList(std::uint8_t functions)
{
    std::string list = "[";
    for (const auto &[function, name] : HdrTransferFunctionNames) {
        if (!(functions & function))
            continue;
        // A size above 1 means that a name already follows the bracket, so a skipped entry leaves
        // no stray comma.
        if (list.size() > 1)
            list += ", ";
        list += jsonString(name);
    }
    return list + ']';
}

} // namespace

// The order of the calls is the order of the members in the output. The transfer functions go
// through member() because they are already a JSON array, which text() would turn into a quoted
// string.
std::string edidJson(std::string_view file, const MonitorRecord &record, const PhysicalFacts &facts)
{
    const MonitorIdentity identity = monitorIdentity(record);
    return JsonObject()
        .text("file", file)
        .text("model", identity.model)
        .text("manufacturer", identity.manufacturer)
        .text("serialNumber", identity.serialNumber)
        .text("pnpId", identity.pnpId)
        .integer("manufactureYear", identity.manufactureYear)
        .integer("manufactureWeek", identity.manufactureWeek)
        .extent("monitorSize", facts.monitorSize)
        .extent("nativeResolution", facts.nativeResolution)
        .number("nativeRefreshRate", facts.nativeRefreshRate)
        .number("gamma", facts.gamma)
        .point("redPrimary", facts.chromaticity.red)
        .point("greenPrimary", facts.chromaticity.green)
        .point("bluePrimary", facts.chromaticity.blue)
        .point("whitePoint", facts.chromaticity.white)
        .integer("bitsPerColor", facts.bitsPerColor)
        .text("videoInterface", videoInterfaceName(facts.videoInterface))
        .member("hdrTransferFunctions", transferFunctionList(facts.hdr.transferFunctions))
        .number("maxLuminance", facts.hdr.maxLuminance)
        .number("maxFrameAverageLuminance", facts.hdr.maxFrameAverageLuminance)
        .number("minLuminance", facts.hdr.minLuminance)
        .close();
}

// No "error" member is written by edidJson, so its presence tells the two kinds of line apart.
std::string edidJsonError(std::string_view file, std::string_view error)
{
    return JsonObject().text("file", file).text("error", error).close();
}

} // namespace tessellon
