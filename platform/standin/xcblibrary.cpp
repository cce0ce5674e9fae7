// SPDX-License-Identifier: MIT
#include "xcblibrary.h"

#include <cstring>
#include <optional>

#include <dlfcn.h>

namespace tessellon::standin {

namespace {

// Resolves every symbol into its pointer; `complete` turns false at the first one missing.
class SymbolLoader
{
public:
    explicit SymbolLoader(const char *library) : m_handle(::dlopen(library, RTLD_NOW | RTLD_LOCAL))
    {
        m_complete = m_handle != nullptr;
    }

    template <typename Pointer> void operator()(Pointer &pointer, const char *name)
    {
        void *symbol = m_complete ? ::dlsym(m_handle, name) : nullptr;
        m_complete = symbol != nullptr;
        // POSIX lets dlsym's object pointer carry a function; ISO C++ has no cast for it.
        static_assert(sizeof pointer == sizeof symbol);
        std::memcpy(&pointer, &symbol, sizeof pointer);
    }

    bool complete() const { return m_complete; }

private:
    void *m_handle; // never closed: the functions stay in use for the life of the process
    bool m_complete;
};

std::optional<XcbLibrary> load()
{
    XcbLibrary xcb = {};
    SymbolLoader core("libxcb.so.1");
    core(xcb.parseDisplay, "xcb_parse_display");
    core(xcb.connectToFd, "xcb_connect_to_fd");
    core(xcb.connectionHasError, "xcb_connection_has_error");
    core(xcb.disconnect, "xcb_disconnect");
    core(xcb.getFileDescriptor, "xcb_get_file_descriptor");
    core(xcb.flush, "xcb_flush");
    core(xcb.pollForReply, "xcb_poll_for_reply");
    core(xcb.pollForQueuedEvent, "xcb_poll_for_queued_event");
    core(xcb.prefetchExtensionData, "xcb_prefetch_extension_data");
    core(xcb.getExtensionData, "xcb_get_extension_data");
    core(xcb.getInputFocus, "xcb_get_input_focus");
    core(xcb.internAtom, "xcb_intern_atom");

    SymbolLoader randr("libxcb-randr.so.0");
    randr(xcb.randrId, "xcb_randr_id");
    randr(xcb.randrQueryVersion, "xcb_randr_query_version");
    randr(xcb.randrGetScreenResourcesCurrent, "xcb_randr_get_screen_resources_current");
    randr(xcb.randrGetOutputInfo, "xcb_randr_get_output_info");
    randr(xcb.randrGetOutputProperty, "xcb_randr_get_output_property");

    if (!core.complete() || !randr.complete())
        return std::nullopt;
    return xcb;
}

} // namespace

const XcbLibrary *xcbLibrary()
{
    static const std::optional<XcbLibrary> library = load();
    return library ? &*library : nullptr;
}

} // namespace tessellon::standin
