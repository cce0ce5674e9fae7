// SPDX-License-Identifier: MIT
// The plug-in metadata record, written out by hand because the moc of newer Qt 5 releases
// writes a CBOR record that older loaders cannot read. Qt 5's loader accepts both; this one is
// the classic form: the marker "QTMETADATA  " followed by one binary JSON document.
//
// Qt 5 binary JSON (QJsonDocument::toBinaryData) in brief; every number is little-endian:
//   document: u32 tag "qbjs", u32 version 1, then the root object;
//   object:   u32 size (all of it), u32 (length << 1 | 1), u32 tableOffset, the entries, then
//             at tableOffset one u32 offset per entry, sorted by key; offsets count from the
//             object's first byte;
//   entry:    u32 value word, the key, then the value's data, if any;
//   value:    bits 0-2 type (1 bool, 2 number, 3 string, 5 object), bit 3 "Latin-1 string or
//             integer", bit 4 "Latin-1 key", bits 5-31 the bool, the integer, or the offset of
//             the data from the object's first byte;
//   Latin-1 text (keys and strings): u16 length, the bytes, zero-padded to 4 bytes.

#include "pluginmetadata.h"

#include <QtPlugin>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

enum class Kind : std::uint32_t
{
    Bool = 1,
    Integer = 2,
    String = 3,
    EmptyObject = 5
};

struct Member
{
    std::string_view key;
    Kind kind;
    std::string_view text = {};
    std::int32_t number = 0; // the integer, or 0/1 for a bool
};

// The interface's first identifier, without the "/1.0" that later Qt releases append and
// whose loaders still take it (Qt 5.15 names it QQmlExtensionInterface_iid_old).
constexpr Member members[] = {
    {"IID", Kind::String, "org.qt-project.Qt.QQmlExtensionInterface"},
    {"MetaData", Kind::EmptyObject},
    {"className", Kind::String, "QmlPlugin"},
#ifdef QT_NO_DEBUG
    {"debug", Kind::Bool, {}, 0},
#else
    {"debug", Kind::Bool, {}, 1},
#endif
    {"version", Kind::Integer, {}, QT_VERSION},
};

// The marker "QTMETADATA  " is spelt here in lower case and raised as it is written, so that
// its text is nowhere in the library but in the record: Qt's loader takes the last match in the
// file (on Windows it scans the whole file). The build leaves this file without debug
// information, which would hold the record's value once more.
constexpr std::string_view markerInLowerCase = "qtmetadata  ";
constexpr std::size_t markerSize = markerInLowerCase.size();
constexpr std::size_t headerSize = 8; // tag, version
constexpr std::size_t baseSize = 12;  // size, length and is_object, tableOffset

constexpr std::size_t padded(std::size_t size)
{
    return (size + 3) & ~std::size_t(3);
}

constexpr std::size_t latin1Size(std::string_view text)
{
    return padded(2 + text.size());
}

constexpr std::size_t dataSize(const Member &member)
{
    switch (member.kind) {
    case Kind::String:
        return latin1Size(member.text);
    case Kind::EmptyObject:
        return baseSize;
    case Kind::Bool:
    case Kind::Integer:
        break;
    }
    return 0;
}

constexpr std::size_t entriesSize()
{
    std::size_t size = 0;
    for (const Member &member : members)
        size += 4 + latin1Size(member.key) + dataSize(member);
    return size;
}

constexpr std::size_t memberCount = std::size(members);
constexpr std::size_t tableOffset = baseSize + entriesSize();
constexpr std::size_t objectSize = tableOffset + 4 * memberCount;
constexpr std::size_t recordSize = markerSize + headerSize + objectSize;

constexpr bool keysSorted()
{
    for (std::size_t i = 1; i < memberCount; ++i) {
        if (!(members[i - 1].key < members[i].key))
            return false;
    }
    return true;
}

constexpr bool textsFit()
{
    for (const Member &member : members) {
        for (char c : member.key)
            if (static_cast<unsigned char>(c) > 0x7f)
                return false;
        for (char c : member.text)
            if (static_cast<unsigned char>(c) > 0x7f)
                return false;
    }
    return true;
}

// The loader finds keys by binary search, and reads 7-bit texts as Latin-1.
static_assert(keysSorted(), "binary JSON objects list their keys in sorted order");
static_assert(textsFit(), "keys and strings are stored as Latin-1");
static_assert(QT_VERSION < (1 << 26), "the version is stored as a 27-bit integer");
static_assert(objectSize < (1 << 27), "offsets are 27-bit values");
// Padding to 4 bytes within the record is then padding to 4 bytes within the object.
static_assert((markerSize + headerSize) % 4 == 0);

using Record = std::array<unsigned char, recordSize>;

class RecordWriter
{
public:
    constexpr void bytes(std::string_view text)
    {
        for (char c : text)
            m_record[m_pos++] = static_cast<unsigned char>(c);
    }

    constexpr void upperCase(std::string_view text)
    {
        for (char c : text)
            m_record[m_pos++] =
                static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }

    constexpr void u16(std::uint32_t value)
    {
        m_record[m_pos++] = static_cast<unsigned char>(value & 0xff);
        m_record[m_pos++] = static_cast<unsigned char>((value >> 8) & 0xff);
    }

    constexpr void u32(std::uint32_t value)
    {
        u16(value & 0xffff);
        u16(value >> 16);
    }

    constexpr void latin1(std::string_view text)
    {
        u16(static_cast<std::uint32_t>(text.size()));
        bytes(text);
        while (m_pos % 4 != 0)
            m_record[m_pos++] = 0;
    }

    constexpr std::size_t pos() const { return m_pos; }
    constexpr Record record() const { return m_record; }

private:
    Record m_record = {};
    std::size_t m_pos = 0;
};

constexpr std::uint32_t valueWord(Kind kind, bool latin1OrInteger, std::uint32_t value)
{
    constexpr std::uint32_t latin1Key = 1u << 4;
    return static_cast<std::uint32_t>(kind) | (latin1OrInteger ? 1u << 3 : 0u) | latin1Key |
           (value << 5);
}

constexpr Record buildRecord()
{
    RecordWriter out;
    out.upperCase(markerInLowerCase);
    out.bytes("qbjs");
    out.u32(1);

    const std::size_t object = out.pos();
    out.u32(objectSize);
    out.u32(static_cast<std::uint32_t>(memberCount << 1 | 1));
    out.u32(tableOffset);

    std::array<std::uint32_t, memberCount> table = {};
    for (std::size_t i = 0; i < memberCount; ++i) {
        const Member &member = members[i];
        table[i] = static_cast<std::uint32_t>(out.pos() - object);
        const auto dataOffset = static_cast<std::uint32_t>(table[i] + 4 + latin1Size(member.key));
        switch (member.kind) {
        case Kind::String:
            out.u32(valueWord(member.kind, true, dataOffset));
            out.latin1(member.key);
            out.latin1(member.text);
            break;
        case Kind::EmptyObject:
            out.u32(valueWord(member.kind, false, dataOffset));
            out.latin1(member.key);
            out.u32(baseSize);
            out.u32(1); // no members, is_object
            out.u32(baseSize);
            break;
        case Kind::Integer:
            out.u32(valueWord(member.kind, true, static_cast<std::uint32_t>(member.number)));
            out.latin1(member.key);
            break;
        case Kind::Bool:
            out.u32(valueWord(member.kind, false, static_cast<std::uint32_t>(member.number)));
            out.latin1(member.key);
            break;
        }
    }
    for (std::uint32_t offset : table)
        out.u32(offset);
    return out.record();
}

// In the section where Qt's loader looks for it without loading the library (".qtmetadata";
// a PE image keeps eight characters of a section name: ".qtmetad").
QT_PLUGIN_METADATA_SECTION constexpr Record metaDataRecord = buildRecord();

} // namespace

namespace tessellon {

const char *pluginMetaDataRecord()
{
    return reinterpret_cast<const char *>(metaDataRecord.data());
}

} // namespace tessellon
