// SPDX-License-Identifier: MIT
// Windows broadcasts WM_DISPLAYCHANGE and WM_DEVICECHANGE (DBT_DEVNODES_CHANGED) to every
// top-level window, visible or not, but not to message-only windows; a monitor device
// interface's arrival and removal reach only windows that registered for them. So the listener
// keeps a hidden, unowned top-level window of its own class. The thread's event loop (Qt's
// dispatcher on the GUI thread) delivers the messages to it.
#include "displaynoticelistener.h"

#include <windows.h>

#include <dbt.h>

#include <cstddef>
#include <cstring>

namespace {

const wchar_t WindowClassName[] = L"TessellonDisplayNotices";

// GUID_DEVINTERFACE_MONITOR.
const GUID MonitorInterface = {
    0xe6f07b5f, 0xee97, 0x4a90, {0xb0, 0x76, 0x33, 0xf5, 0x7b, 0xf4, 0xea, 0xa7}};

// A monitor device interface arriving or leaving. The broadcast's header comes from outside
// the process: it is read only as far as its own size says it reaches.
bool isMonitorInterface(LPARAM lParam)
{
    const auto *header = reinterpret_cast<const DEV_BROADCAST_HDR *>(lParam);
    if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE ||
        header->dbch_size < offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name))
        return false;
    GUID interfaceClass;
    std::memcpy(&interfaceClass,
                reinterpret_cast<const char *>(header) +
                    offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_classguid),
                sizeof interfaceClass);
    return IsEqualGUID(interfaceClass, MonitorInterface) != FALSE;
}

bool isDisplayNotice(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DISPLAYCHANGE)
        return true;
    if (message != WM_DEVICECHANGE)
        return false;
    switch (wParam) {
    case DBT_DEVNODES_CHANGED:
        return true;
    case DBT_DEVICEARRIVAL:
    case DBT_DEVICEREMOVECOMPLETE:
        return isMonitorInterface(lParam);
    default:
        return false;
    }
}

LRESULT CALLBACK noticeWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (isDisplayNotice(message, wParam, lParam)) {
        const auto *received = reinterpret_cast<const std::function<void()> *>(
            GetWindowLongPtrW(window, GWLP_USERDATA));
        if (received && *received)
            (*received)();
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The module that holds this code: the plug-in's DLL, or the program it is linked into.
HINSTANCE thisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&noticeWindowProcedure), &module);
    return module;
}

} // namespace

struct DisplayNoticeListener::Listening
{
    // The window's procedure reaches it through the window's user data.
    std::function<void()> received;
    HWND window = nullptr;
    HDEVNOTIFY monitorInterfaces = nullptr; // the device notification registration
};

DisplayNoticeListener::DisplayNoticeListener(std::function<void()> received)
    : m_listening(std::make_unique<Listening>())
{
    Listening &listening = *m_listening;
    listening.received = std::move(received);
    const HINSTANCE module = thisModule();
    WNDCLASSEXW windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = noticeWindowProcedure;
    windowClass.hInstance = module;
    windowClass.lpszClassName = WindowClassName;
    // Another listener of this module may have registered the class already.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return;
    // Never shown; a tool window stays out of the taskbar even so.
    listening.window = CreateWindowExW(WS_EX_TOOLWINDOW, WindowClassName, L"", WS_POPUP, 0, 0, 0, 0,
                                       nullptr, nullptr, module, nullptr);
    if (!listening.window)
        return;
    SetWindowLongPtrW(listening.window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(&listening.received));

    DEV_BROADCAST_DEVICEINTERFACE_W filter;
    std::memset(&filter, 0, sizeof filter);
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = MonitorInterface;
    // Without it the broadcasts still arrive.
    listening.monitorInterfaces =
        RegisterDeviceNotificationW(listening.window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

DisplayNoticeListener::~DisplayNoticeListener()
{
    if (m_listening->monitorInterfaces)
        UnregisterDeviceNotification(m_listening->monitorInterfaces);
    if (m_listening->window)
        DestroyWindow(m_listening->window);
    // A DLL's classes outlive its unloading unless it unregisters them; this fails, harmlessly,
    // while another listener's window still uses the class.
    UnregisterClassW(WindowClassName, thisModule());
}

bool DisplayNoticeListener::isListening() const
{
    return m_listening->window != nullptr;
}
