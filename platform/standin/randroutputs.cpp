// SPDX-License-Identifier: MIT
#include "randroutputs.h"

#include "devicemodel.h"
#include "xserverconnection.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace tessellon::standin {

namespace {

constexpr const char *EdidAtomName = "EDID";

struct OutputsOfScreen
{
    xcb_timestamp_t configTimestamp;
    std::vector<xcb_randr_output_t> outputs;
};

// RandR's version and the EDID atom; false when the server has no usable RandR or no output
// has ever had an EDID property (XWayland, for one, gives none).
bool prepare(const XcbLibrary &xcb, XServerConnection &connection, xcb_atom_t &edidAtom)
{
    xcb_connection_t *c = connection.get();
    // xcb asks for an extension's opcode when its first request is made and waits for the
    // answer without a bound. Asked for beforehand, the answer is in xcb's hands once the
    // reply to any later request has come, as replies come in order.
    xcb.prefetchExtensionData(c, xcb.randrId);
    if (!connection.await<xcb_get_input_focus_reply_t>(xcb.getInputFocus(c).sequence))
        return false;
    const xcb_query_extension_reply_t *randr = xcb.getExtensionData(c, xcb.randrId);
    if (!randr || !randr->present)
        return false;

    // 1.3 for GetScreenResourcesCurrent, which, unlike GetScreenResources, doesn't make the
    // server probe its outputs (which can take a second).
    const unsigned int version = xcb.randrQueryVersion(c, 1, 3).sequence;
    const unsigned int atom =
        xcb.internAtom(c, 1, static_cast<std::uint16_t>(std::strlen(EdidAtomName)), EdidAtomName)
            .sequence;
    const auto versionReply = connection.await<xcb_randr_query_version_reply_t>(version);
    const auto atomReply = connection.await<xcb_intern_atom_reply_t>(atom);
    if (!versionReply || !atomReply || atomReply->atom == XCB_ATOM_NONE)
        return false;
    edidAtom = atomReply->atom;
    return versionReply->major_version > 1 ||
           (versionReply->major_version == 1 && versionReply->minor_version >= 3);
}

// The outputs of every screen; nothing when one screen doesn't answer.
std::vector<OutputsOfScreen> listOutputs(const XcbLibrary &xcb, XServerConnection &connection)
{
    xcb_connection_t *c = connection.get();
    std::vector<unsigned int> requests;
    for (auto screen = xcb.setupRootsIterator(xcb.getSetup(c)); screen.rem; xcb.screenNext(&screen))
        requests.push_back(xcb.randrGetScreenResourcesCurrent(c, screen.data->root).sequence);

    std::vector<OutputsOfScreen> screens;
    for (const unsigned int request : requests) {
        const auto resources =
            connection.await<xcb_randr_get_screen_resources_current_reply_t>(request);
        if (!resources)
            return {};
        const xcb_randr_output_t *outputs = xcb.randrScreenResourcesOutputs(resources.get());
        const int count = xcb.randrScreenResourcesOutputsLength(resources.get());
        screens.push_back({resources->config_timestamp, {outputs, outputs + count}});
    }
    return screens;
}

} // namespace

std::vector<RandrOutput> readRandrOutputs(const std::string &display)
{
    const XcbLibrary *xcb = xcbLibrary();
    if (!xcb)
        return {};
    const std::unique_ptr<XServerConnection> connection =
        XServerConnection::open(*xcb, display, XServerConnection::Clock::now() + XServerTimeLimit);
    xcb_atom_t edidAtom = XCB_ATOM_NONE;
    if (!connection || !prepare(*xcb, *connection, edidAtom))
        return {};
    xcb_connection_t *c = connection->get();

    // Every request first, then the replies, so that the exchange costs one round trip.
    struct Requests
    {
        unsigned int info;
        unsigned int property;
    };
    std::vector<Requests> requests;
    for (const OutputsOfScreen &screen : listOutputs(*xcb, *connection)) {
        for (const xcb_randr_output_t output : screen.outputs)
            requests.push_back(
                {xcb->randrGetOutputInfo(c, output, screen.configTimestamp).sequence,
                 xcb->randrGetOutputProperty(c, output, edidAtom, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                             EdidReadLimit / 4, 0, 0)
                     .sequence});
    }

    std::vector<RandrOutput> outputs;
    for (const Requests &request : requests) {
        const auto info = connection->await<xcb_randr_get_output_info_reply_t>(request.info);
        const auto property =
            connection->await<xcb_randr_get_output_property_reply_t>(request.property);
        if (!info || !property)
            return {};
        const auto *name = reinterpret_cast<const char *>(xcb->randrOutputInfoName(info.get()));
        RandrOutput output{{name, name + xcb->randrOutputInfoNameLength(info.get())}, {}};
        // An EDID larger than the limit couldn't match a connector's anyway.
        if (property->type == XCB_ATOM_INTEGER && property->format == 8 &&
            property->bytes_after == 0) {
            const std::uint8_t *data = xcb->randrOutputPropertyData(property.get());
            output.edid.assign(data, data + xcb->randrOutputPropertyDataLength(property.get()));
        }
        outputs.push_back(std::move(output));
    }
    return outputs;
}

} // namespace tessellon::standin
