// SPDX-License-Identifier: MIT
// The plug-in metadata record of the Qt 6 build, in the form that Qt 6's moc writes and Qt 6's
// loader reads: a header of four bytes (the record's format version, the Qt major and minor
// version the library is built with, and its architecture level with bit 7 set for a debug
// build), then one CBOR map with integer keys. The map holds what the Qt 5 record's binary JSON
// holds, under Qt 6's keys: 2 the interface identifier, 3 the class name, 4 the metadata (none);
// the version and the debug flag are the header's. On ELF platforms the record is a note
// (".note.qt.metadata"), elsewhere it follows the marker "QTMETADATA !" in ".qtmetadata".

#include "pluginmetadata.h"

#include <QtPlugin>

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace {

// The same interface identifier as the Qt 5 record's; Qt 6's QML engine takes the plug-in by
// its interfaces, whichever identifier it states.
constexpr std::string_view iid = "org.qt-project.Qt.QQmlExtensionInterface";
constexpr std::string_view className = "QmlPlugin";

enum Key : unsigned char
{
    IidKey = 2,
    ClassNameKey = 3,
    MetaDataKey = 4
};

constexpr unsigned char cborMapOfAnySize = 0xbf;
constexpr unsigned char cborBreak = 0xff;
constexpr unsigned char cborEmptyMap = 0xa0;

// A CBOR text string's head: major type 3 with the length, inside the head below 24, else in
// the byte after it.
constexpr std::size_t textSize(std::string_view text)
{
    return (text.size() < 24 ? 1 : 2) + text.size();
}

constexpr std::size_t cborSize = 1 + (1 + textSize(iid)) + (1 + textSize(className)) + 2 + 1;
static_assert(iid.size() < 256 && className.size() < 256, "text heads of at most two bytes");

using Cbor = std::array<unsigned char, cborSize>;

constexpr void writeText(Cbor &out, std::size_t &pos, std::string_view text)
{
    if (text.size() < 24) {
        out[pos++] = static_cast<unsigned char>(0x60 | text.size());
    } else {
        out[pos++] = 0x78;
        out[pos++] = static_cast<unsigned char>(text.size());
    }
    for (char c : text)
        out[pos++] = static_cast<unsigned char>(c);
}

constexpr Cbor buildCbor()
{
    Cbor out = {};
    std::size_t pos = 0;
    out[pos++] = cborMapOfAnySize;
    out[pos++] = IidKey;
    writeText(out, pos, iid);
    out[pos++] = ClassNameKey;
    writeText(out, pos, className);
    out[pos++] = MetaDataKey;
    out[pos++] = cborEmptyMap;
    out[pos++] = cborBreak;
    return out;
}

constexpr Cbor cbor = buildCbor();

// QPluginMetaDataV2 takes the CBOR bytes as a reference to a plain array.
template <std::size_t... I> struct CborBytes
{
    static constexpr unsigned char bytes[] = {cbor[I]...};
};

template <std::size_t... I> constexpr CborBytes<I...> cborBytes(std::index_sequence<I...>)
{
    return {};
}

using Record = decltype(cborBytes(std::make_index_sequence<cborSize>()));

} // namespace

namespace tessellon {

QPluginMetaData pluginMetaData()
{
    // Qt's own layout of the record around the bytes, in the section that the loader reads
    // without loading the library.
    static constexpr QT_PLUGIN_METADATAV2_SECTION QPluginMetaDataV2<Record::bytes> record{};
    return record;
}

} // namespace tessellon
