// SPDX-License-Identifier: MIT
#include "randroutputs.h"

#include "devicemodel.h"
#include "xserverconnection.h"

#include <cstring>
#include <memory>

#include <unistd.h>

namespace tessellon::standin {

namespace {

constexpr const char *EdidAtomName = "EDID";

using Connection = XServerConnection;
template <typename T> using Reply = XServerConnection::Reply<T>;

struct OutputsOfScreen
{
    xcb_timestamp_t configTimestamp;
    std::vector<xcb_randr_output_t> outputs;
};

// True when a reply of `size` bytes holds its fixed part and `listBytes` after it.
bool holds(std::size_t size, std::size_t fixedSize, std::uint64_t listBytes)
{
    return size >= fixedSize && listBytes <= size - fixedSize;
}

enum class Prepared
{
    NoAnswer,
    NoEdids, // no usable RandR, or no output has ever had an EDID (XWayland, for one, gives none)
    Ready,
};

// RandR's version and the EDID atom.
Prepared prepare(const XcbLibrary &xcb, Connection &connection, xcb_atom_t &edidAtom)
{
    xcb_connection_t *c = connection.get();
    // xcb asks for an extension's opcode when its first request is made and waits for the
    // answer. Asked for beforehand, the answer is in xcb's hands once the reply to any later
    // request has come, as replies come in order.
    xcb.prefetchExtensionData(c, xcb.randrId);
    if (!connection.await<xcb_get_input_focus_reply_t>(xcb.getInputFocus(c).sequence))
        return Prepared::NoAnswer;
    const xcb_query_extension_reply_t *randr = xcb.getExtensionData(c, xcb.randrId);
    if (!randr)
        return Prepared::NoAnswer;
    if (!randr->present)
        return Prepared::NoEdids;

    // 1.3 for GetScreenResourcesCurrent, which, unlike GetScreenResources, doesn't make the
    // server probe its outputs (which can take a second).
    const unsigned int version = xcb.randrQueryVersion(c, 1, 3).sequence;
    const unsigned int atom =
        xcb.internAtom(c, 1, static_cast<std::uint16_t>(std::strlen(EdidAtomName)), EdidAtomName)
            .sequence;
    const auto versionReply = connection.await<xcb_randr_query_version_reply_t>(version);
    const auto atomReply = connection.await<xcb_intern_atom_reply_t>(atom);
    if (!versionReply || !atomReply)
        return Prepared::NoAnswer;
    edidAtom = atomReply->atom;
    const bool version13 = versionReply->major_version > 1 ||
                           (versionReply->major_version == 1 && versionReply->minor_version >= 3);
    return version13 && edidAtom != XCB_ATOM_NONE ? Prepared::Ready : Prepared::NoEdids;
}

// The outputs that the reply lists, when there is one and the CRTCs, outputs, modes and names it counts fit it.
std::optional<OutputsOfScreen>
outputsOf(const Reply<xcb_randr_get_screen_resources_current_reply_t> &resources)
{
    using Resources = xcb_randr_get_screen_resources_current_reply_t;
    if (!resources)
        return std::nullopt;
    const std::uint64_t crtcBytes = 4 * std::uint64_t(resources->num_crtcs);
    const std::uint64_t outputBytes = 4 * std::uint64_t(resources->num_outputs);
    const std::uint64_t rest =
        sizeof(xcb_randr_mode_info_t) * std::uint64_t(resources->num_modes) + resources->names_len;
    if (!holds(resources.size(), sizeof(Resources), crtcBytes + outputBytes + rest))
        return std::nullopt;
    OutputsOfScreen screen{resources->config_timestamp,
                           std::vector<xcb_randr_output_t>(resources->num_outputs)};
    if (outputBytes > 0)
        std::memcpy(screen.outputs.data(), resources.bytes() + sizeof(Resources) + crtcBytes,
                    outputBytes);
    return screen;
}

// The outputs of every screen; nothing when one screen doesn't answer or its reply doesn't
// add up, or there are more than RandrOutputLimit in all.
std::optional<std::vector<OutputsOfScreen>> listOutputs(const XcbLibrary &xcb,
                                                        Connection &connection)
{
    xcb_connection_t *c = connection.get();
    std::vector<unsigned int> requests;
    for (const xcb_window_t root : connection.roots())
        requests.push_back(xcb.randrGetScreenResourcesCurrent(c, root).sequence);

    std::vector<OutputsOfScreen> screens;
    std::size_t count = 0;
    for (const unsigned int request : requests) {
        auto screen =
            outputsOf(connection.await<xcb_randr_get_screen_resources_current_reply_t>(request));
        if (!screen || (count += screen->outputs.size()) > RandrOutputLimit)
            return std::nullopt;
        screens.push_back(std::move(*screen));
    }
    return screens;
}

// The output's name, when the CRTCs, modes, clones and name that the reply counts fit it.
std::optional<std::string> nameOf(const Reply<xcb_randr_get_output_info_reply_t> &info)
{
    using Info = xcb_randr_get_output_info_reply_t;
    const std::uint64_t before =
        4 * (std::uint64_t(info->num_crtcs) + info->num_modes + info->num_clones);
    if (!holds(info.size(), sizeof(Info), before + info->name_len))
        return std::nullopt;
    const auto *name = reinterpret_cast<const char *>(info.bytes() + sizeof(Info) + before);
    return std::string(name, info->name_len);
}

// The property's bytes when it is an EDID (INTEGER, format 8, whole), else none; nothing when
// the reply doesn't add up: an unknown format, more items than it holds or than were asked for.
std::optional<std::vector<std::uint8_t>>
edidOf(const Reply<xcb_randr_get_output_property_reply_t> &property)
{
    using Property = xcb_randr_get_output_property_reply_t;
    const unsigned format = property->format;
    if (format != 0 && format != 8 && format != 16 && format != 32)
        return std::nullopt;
    const std::uint64_t dataBytes = std::uint64_t(property->num_items) * (format / 8);
    if (dataBytes > EdidReadLimit || !holds(property.size(), sizeof(Property), dataBytes))
        return std::nullopt;
    // An EDID larger than the limit couldn't match a connector's anyway.
    if (property->type != XCB_ATOM_INTEGER || format != 8 || property->bytes_after != 0)
        return std::vector<std::uint8_t>();
    const std::uint8_t *data = property.bytes() + sizeof(Property);
    return std::vector<std::uint8_t>(data, data + dataBytes);
}

std::optional<std::vector<RandrOutput>> readOutputs(const XcbLibrary &xcb, Connection &connection)
{
    xcb_atom_t edidAtom = XCB_ATOM_NONE;
    switch (prepare(xcb, connection, edidAtom)) {
    case Prepared::NoAnswer:
        return std::nullopt;
    case Prepared::NoEdids:
        return std::vector<RandrOutput>();
    case Prepared::Ready:
        break;
    }
    const auto screens = listOutputs(xcb, connection);
    if (!screens)
        return std::nullopt;
    xcb_connection_t *c = connection.get();

    // Every request first, then the replies, so that the exchange costs one round trip.
    struct Requests
    {
        unsigned int info;
        unsigned int property;
    };
    std::vector<Requests> requests;
    for (const OutputsOfScreen &screen : *screens) {
        for (const xcb_randr_output_t output : screen.outputs)
            requests.push_back(
                {xcb.randrGetOutputInfo(c, output, screen.configTimestamp).sequence,
                 xcb.randrGetOutputProperty(c, output, edidAtom, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                            EdidReadLimit / 4, 0, 0)
                     .sequence});
    }

    std::vector<RandrOutput> outputs;
    for (const Requests &request : requests) {
        const auto info = connection.await<xcb_randr_get_output_info_reply_t>(request.info);
        const auto property =
            connection.await<xcb_randr_get_output_property_reply_t>(request.property);
        if (!info || !property)
            return std::nullopt;
        auto name = nameOf(info);
        auto edid = edidOf(property);
        if (!name || !edid)
            return std::nullopt;
        outputs.push_back({std::move(*name), std::move(*edid)});
    }
    return outputs;
}

} // namespace

std::optional<std::vector<RandrOutput>> readRandrOutputs(const std::string &display)
{
    const XcbLibrary *xcb = xcbLibrary();
    if (!xcb)
        return std::nullopt;
    const std::unique_ptr<Connection> connection =
        Connection::open(*xcb, display, Connection::Clock::now() + XServerTimeLimit);
    if (!connection)
        return std::nullopt;
    return readOutputs(*xcb, *connection);
}

std::optional<std::vector<RandrOutput>>
readRandrOutputs(int socket, std::chrono::steady_clock::time_point deadline)
{
    const XcbLibrary *xcb = xcbLibrary();
    if (!xcb) {
        ::close(socket);
        return std::nullopt;
    }
    const std::unique_ptr<Connection> connection =
        Connection::setUp(*xcb, socket, XAuthorization(), deadline);
    if (!connection)
        return std::nullopt;
    return readOutputs(*xcb, *connection);
}

} // namespace tessellon::standin
