// SPDX-License-Identifier: MIT
#pragma once

// libxcb and its RandR extension, loaded when first needed rather than linked, so that
// the library and tessellon-selfcheck start on machines without X libraries. The headers only
// give the declarations; every call goes through these pointers.

#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace tessellon::standin {

struct XcbLibrary
{
    decltype(&::xcb_parse_display) parseDisplay;
    decltype(&::xcb_connect_to_fd) connectToFd;
    decltype(&::xcb_connection_has_error) connectionHasError;
    decltype(&::xcb_disconnect) disconnect;
    decltype(&::xcb_get_file_descriptor) getFileDescriptor;
    decltype(&::xcb_flush) flush;
    decltype(&::xcb_poll_for_reply) pollForReply;
    decltype(&::xcb_poll_for_queued_event) pollForQueuedEvent;
    decltype(&::xcb_prefetch_extension_data) prefetchExtensionData;
    decltype(&::xcb_get_extension_data) getExtensionData;
    decltype(&::xcb_get_input_focus) getInputFocus;
    decltype(&::xcb_intern_atom) internAtom;

    xcb_extension_t *randrId;
    decltype(&::xcb_randr_query_version) randrQueryVersion;
    decltype(&::xcb_randr_get_screen_resources_current) randrGetScreenResourcesCurrent;
    decltype(&::xcb_randr_get_output_info) randrGetOutputInfo;
    decltype(&::xcb_randr_get_output_property) randrGetOutputProperty;
};

// The libraries' functions, or null when libxcb.so.1 or libxcb-randr.so.0 or one of the
// functions is missing. Loaded on the first call, then kept for the
// life of the process.
const XcbLibrary *xcbLibrary();

} // namespace tessellon::standin
