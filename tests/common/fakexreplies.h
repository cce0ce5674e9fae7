// SPDX-License-Identifier: MIT
#pragma once

// What an X server sends the stand-in, byte for byte, in this machine's byte order (the
// client's, which a server answers in): the set-up reply and the replies to the requests that
// the stand-in makes, in the order it makes them. For the fake X servers of the tests and the
// fuzz target's seeds. Plain C++ over the xcb headers' structures.

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace fakex {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t RandrOpcode = 140;
constexpr std::uint8_t QueryExtensionOpcode = 98;
constexpr std::uint8_t GetInputFocusOpcode = 43;
constexpr std::uint8_t InternAtomOpcode = 16;
// RandR's minor opcodes.
constexpr std::uint8_t RandrQueryVersion = 0;
constexpr std::uint8_t RandrGetOutputInfo = 9;
constexpr std::uint8_t RandrGetOutputProperty = 15;
constexpr std::uint8_t RandrGetScreenResourcesCurrent = 25;

constexpr std::uint32_t EdidAtom = 300;
constexpr std::uint32_t RootWindow = 0x100;
constexpr std::uint32_t FirstOutput = 0x42;

template <typename T> void put(Bytes &bytes, std::size_t offset, T value)
{
    if (bytes.size() < offset + sizeof value)
        bytes.resize(offset + sizeof value);
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

inline void append(Bytes &bytes, const Bytes &more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

inline void padTo4(Bytes &bytes)
{
    bytes.resize((bytes.size() + 3) & ~std::size_t(3));
}

// A successful set-up with `screens` screens, each with one depth of one visual.
inline Bytes setUp(unsigned screens = 1)
{
    Bytes setup(sizeof(xcb_setup_t), 0);
    setup[0] = 1;
    put<std::uint16_t>(setup, offsetof(xcb_setup_t, protocol_major_version), 11);
    put<std::uint32_t>(setup, offsetof(xcb_setup_t, resource_id_base), 0x200000);
    put<std::uint32_t>(setup, offsetof(xcb_setup_t, resource_id_mask), 0x1FFFFF);
    put<std::uint16_t>(setup, offsetof(xcb_setup_t, vendor_len), 4);
    put<std::uint16_t>(setup, offsetof(xcb_setup_t, maximum_request_length), 0xFFFF);
    setup[offsetof(xcb_setup_t, roots_len)] = std::uint8_t(screens);
    setup[offsetof(xcb_setup_t, pixmap_formats_len)] = 1;
    setup[offsetof(xcb_setup_t, min_keycode)] = 8;
    setup[offsetof(xcb_setup_t, max_keycode)] = 255;
    append(setup, {'f', 'a', 'k', 'e'});
    append(setup, {24, 32, 32, 0, 0, 0, 0, 0}); // the pixmap format
    for (unsigned i = 0; i < screens; ++i) {
        Bytes screen(sizeof(xcb_screen_t), 0);
        put<std::uint32_t>(screen, offsetof(xcb_screen_t, root), RootWindow + i);
        put<std::uint16_t>(screen, offsetof(xcb_screen_t, width_in_pixels), 1920);
        put<std::uint16_t>(screen, offsetof(xcb_screen_t, height_in_pixels), 1080);
        screen[offsetof(xcb_screen_t, root_depth)] = 24;
        screen[offsetof(xcb_screen_t, allowed_depths_len)] = 1;
        Bytes depth(sizeof(xcb_depth_t), 0);
        depth[0] = 24;
        put<std::uint16_t>(depth, offsetof(xcb_depth_t, visuals_len), 1);
        Bytes visual(sizeof(xcb_visualtype_t), 0);
        put<std::uint32_t>(visual, 0, 0x21);
        visual[offsetof(xcb_visualtype_t, _class)] = XCB_VISUAL_CLASS_TRUE_COLOR;
        append(setup, screen);
        append(setup, depth);
        append(setup, visual);
    }
    put<std::uint16_t>(setup, offsetof(xcb_setup_t, length), std::uint16_t((setup.size() - 8) / 4));
    return setup;
}

// A reply: `fixed` is its first 32 bytes or more (the type, sequence number and length are
// filled in), `extra` what follows, padded to four bytes.
inline Bytes reply(std::uint16_t sequence, Bytes fixed, const Bytes &extra = {})
{
    fixed.resize(std::max<std::size_t>(fixed.size(), 32));
    append(fixed, extra);
    padTo4(fixed);
    fixed[0] = 1;
    put<std::uint16_t>(fixed, 2, sequence);
    put<std::uint32_t>(fixed, 4, std::uint32_t((fixed.size() - 32) / 4));
    return fixed;
}

inline Bytes queryExtensionReply(std::uint16_t sequence)
{
    Bytes fixed(32, 0);
    fixed[offsetof(xcb_query_extension_reply_t, present)] = 1;
    fixed[offsetof(xcb_query_extension_reply_t, major_opcode)] = RandrOpcode;
    fixed[offsetof(xcb_query_extension_reply_t, first_event)] = 89;
    fixed[offsetof(xcb_query_extension_reply_t, first_error)] = 147;
    return reply(sequence, fixed);
}

inline Bytes inputFocusReply(std::uint16_t sequence)
{
    Bytes fixed(32, 0);
    put<std::uint32_t>(fixed, offsetof(xcb_get_input_focus_reply_t, focus), RootWindow);
    return reply(sequence, fixed);
}

inline Bytes queryVersionReply(std::uint16_t sequence)
{
    Bytes fixed(32, 0);
    put<std::uint32_t>(fixed, offsetof(xcb_randr_query_version_reply_t, major_version), 1);
    put<std::uint32_t>(fixed, offsetof(xcb_randr_query_version_reply_t, minor_version), 6);
    return reply(sequence, fixed);
}

inline Bytes internAtomReply(std::uint16_t sequence)
{
    Bytes fixed(32, 0);
    put<std::uint32_t>(fixed, offsetof(xcb_intern_atom_reply_t, atom), EdidAtom);
    return reply(sequence, fixed);
}

inline Bytes screenResourcesReply(std::uint16_t sequence, std::uint32_t firstOutput,
                                  std::size_t outputs)
{
    using Resources = xcb_randr_get_screen_resources_current_reply_t;
    Bytes fixed(sizeof(Resources), 0);
    put<std::uint16_t>(fixed, offsetof(Resources, num_outputs), std::uint16_t(outputs));
    Bytes list;
    for (std::size_t i = 0; i < outputs; ++i)
        put<std::uint32_t>(list, 4 * i, firstOutput + std::uint32_t(i));
    return reply(sequence, fixed, list);
}

inline Bytes outputInfoReply(std::uint16_t sequence, const std::string &name)
{
    using Info = xcb_randr_get_output_info_reply_t;
    Bytes fixed(sizeof(Info), 0);
    fixed[offsetof(Info, connection)] = XCB_RANDR_CONNECTION_CONNECTED;
    put<std::uint16_t>(fixed, offsetof(Info, name_len), std::uint16_t(name.size()));
    return reply(sequence, fixed, Bytes(name.begin(), name.end()));
}

// The EDID property, or the answer for an output without one.
inline Bytes outputPropertyReply(std::uint16_t sequence, const Bytes &edid)
{
    using Property = xcb_randr_get_output_property_reply_t;
    Bytes fixed(sizeof(Property), 0);
    if (!edid.empty()) {
        fixed[offsetof(Property, format)] = 8;
        put<std::uint32_t>(fixed, offsetof(Property, type), XCB_ATOM_INTEGER);
        put<std::uint32_t>(fixed, offsetof(Property, num_items), std::uint32_t(edid.size()));
    }
    return reply(sequence, fixed, edid);
}

struct Output
{
    std::string name;
    Bytes edid;
};

// The replies, in order, to the requests that the stand-in makes of a server with one screen
// of these outputs and `emptyScreens` more without any: the RandR extension, the input focus,
// the RandR version and the EDID atom, the screens' resources, then each output's info and
// EDID property. setUp(1 + emptyScreens) is its set-up.
inline std::vector<Bytes> replies(const std::vector<Output> &outputs, unsigned emptyScreens = 0)
{
    std::vector<Bytes> all = {queryExtensionReply(1), inputFocusReply(2), queryVersionReply(3),
                              internAtomReply(4),
                              screenResourcesReply(5, FirstOutput, outputs.size())};
    std::uint16_t sequence = 6;
    for (unsigned i = 0; i < emptyScreens; ++i)
        all.push_back(screenResourcesReply(sequence++, 0, 0));
    for (const Output &output : outputs) {
        all.push_back(outputInfoReply(sequence++, output.name));
        all.push_back(outputPropertyReply(sequence++, output.edid));
    }
    return all;
}

} // namespace fakex
