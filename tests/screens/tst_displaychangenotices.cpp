// SPDX-License-Identifier: MIT
// DisplayChangeNotices: one signal for a burst of display notices, a bounded wait however many
// keep coming, and, on Windows, which of the window system's messages count as notices, sent
// to the hidden window as the system sends them (under Wine, this needs a display).

#include "displaychangenotices.h"

#include <QSignalSpy>
#include <QtTest>

#ifdef _WIN32
#include <windows.h>

#include <dbt.h>

#include <cstring>
#endif

namespace {

#ifdef _WIN32
const GUID MonitorInterface = {
    0xe6f07b5f, 0xee97, 0x4a90, {0xb0, 0x76, 0x33, 0xf5, 0x7b, 0xf4, 0xea, 0xa7}};
// GUID_DEVINTERFACE_USB_DEVICE: a device interface that is not a monitor's.
const GUID UsbInterface = {
    0xa5dcbf10, 0x6530, 0x11d2, {0x90, 0x1f, 0x00, 0xc0, 0x4f, 0xb9, 0x51, 0xed}};

// The listener's hidden window in this process.
HWND noticeWindow()
{
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, L"TessellonDisplayNotices", nullptr))) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId())
            return window;
    }
    return nullptr;
}

// Wine makes no top-level window without a display driver, and its headless sessions have
// none: there the window's tests skip, and run-wine-display-change-test runs them again under
// an X server.
bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
#endif

} // namespace

class tst_DisplayChangeNotices : public QObject
{
    Q_OBJECT

private slots:
    void burstIsOneSignal_data()
    {
        QTest::addColumn<int>("notices");
        QTest::newRow("one notice") << 1;
        QTest::newRow("a burst") << 25;
    }

    void burstIsOneSignal()
    {
        QFETCH(int, notices);
        DisplayChangeNotices changes;
        QSignalSpy changed(&changes, &DisplayChangeNotices::displaysChanged);
        for (int i = 0; i < notices; ++i)
            changes.notice();
        QVERIFY(changed.isEmpty());
        QVERIFY(changed.wait(5000));
        QVERIFY(!changed.wait(2 * DisplayChangeNotices::QuietMs));
        QCOMPARE(changed.count(), 1);
    }

    // Notices that never pause still end a burst, so that a flood can't hold the change off.
    void endlessNoticesStillSignal()
    {
        DisplayChangeNotices changes;
        QSignalSpy changed(&changes, &DisplayChangeNotices::displaysChanged);
        QTimer flood;
        connect(&flood, &QTimer::timeout, &changes, &DisplayChangeNotices::notice);
        flood.start(DisplayChangeNotices::QuietMs / 4);
        QVERIFY(changed.wait(20 * DisplayChangeNotices::MaxBurstMs));
    }

#ifdef _WIN32
    void windowMessages_data()
    {
        QTest::addColumn<uint>("message");
        QTest::addColumn<quintptr>("event");
        QTest::addColumn<int>("deviceType"); // -1: no broadcast header
        QTest::addColumn<bool>("monitor");   // the header's interface class
        QTest::addColumn<bool>("notice");
        QTest::newRow("display change")
            << uint(WM_DISPLAYCHANGE) << quintptr(32) << -1 << false << true;
        QTest::newRow("device nodes changed")
            << uint(WM_DEVICECHANGE) << quintptr(DBT_DEVNODES_CHANGED) << -1 << false << true;
        QTest::newRow("monitor arrived") << uint(WM_DEVICECHANGE) << quintptr(DBT_DEVICEARRIVAL)
                                         << int(DBT_DEVTYP_DEVICEINTERFACE) << true << true;
        QTest::newRow("monitor removed")
            << uint(WM_DEVICECHANGE) << quintptr(DBT_DEVICEREMOVECOMPLETE)
            << int(DBT_DEVTYP_DEVICEINTERFACE) << true << true;
        QTest::newRow("USB device arrived") << uint(WM_DEVICECHANGE) << quintptr(DBT_DEVICEARRIVAL)
                                            << int(DBT_DEVTYP_DEVICEINTERFACE) << false << false;
        QTest::newRow("volume arrived") << uint(WM_DEVICECHANGE) << quintptr(DBT_DEVICEARRIVAL)
                                        << int(DBT_DEVTYP_VOLUME) << false << false;
        QTest::newRow("arrival without a header")
            << uint(WM_DEVICECHANGE) << quintptr(DBT_DEVICEARRIVAL) << -1 << false << false;
        QTest::newRow("configuration changed")
            << uint(WM_DEVICECHANGE) << quintptr(DBT_CONFIGCHANGED) << -1 << false << false;
        QTest::newRow("settings changed")
            << uint(WM_SETTINGCHANGE) << quintptr(0) << -1 << false << false;
    }

    void windowMessages()
    {
        QFETCH(uint, message);
        QFETCH(quintptr, event);
        QFETCH(int, deviceType);
        QFETCH(bool, monitor);
        QFETCH(bool, notice);
        DisplayChangeNotices changes;
        if (!changes.isListening() && underWine())
            QSKIP("Wine without a display driver makes no top-level windows");
        QVERIFY(changes.isListening());
        const HWND window = noticeWindow();
        QVERIFY(window);
        QSignalSpy changed(&changes, &DisplayChangeNotices::displaysChanged);

        DEV_BROADCAST_DEVICEINTERFACE_W header;
        std::memset(&header, 0, sizeof header);
        header.dbcc_size = sizeof header;
        header.dbcc_devicetype = DWORD(deviceType);
        header.dbcc_classguid = monitor ? MonitorInterface : UsbInterface;
        SendMessageW(window, message, WPARAM(event),
                     deviceType < 0 ? 0 : reinterpret_cast<LPARAM>(&header));
        QCOMPARE(changed.wait(4 * DisplayChangeNotices::QuietMs), notice);
    }

    // As Windows tells every top-level window: the hidden window is one of them.
    void broadcastReachesTheWindow()
    {
        DisplayChangeNotices changes;
        if (!changes.isListening() && underWine())
            QSKIP("Wine without a display driver makes no top-level windows");
        QSignalSpy changed(&changes, &DisplayChangeNotices::displaysChanged);
        DWORD_PTR answer = 0;
        QVERIFY(SendMessageTimeoutW(HWND_BROADCAST, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0,
                                    SMTO_ABORTIFHUNG, 5000, &answer));
        QVERIFY(changed.wait(4 * DisplayChangeNotices::QuietMs));
    }

    // Each listener has a window of its own, and the last one leaves nothing behind.
    void windowsComeAndGo()
    {
        {
            DisplayChangeNotices first;
            if (!first.isListening() && underWine())
                QSKIP("Wine without a display driver makes no top-level windows");
            DisplayChangeNotices second;
            QVERIFY(first.isListening());
            QVERIFY(second.isListening());
        }
        QVERIFY(!noticeWindow());
        DisplayChangeNotices again;
        QVERIFY(again.isListening());
    }
#endif
};

QTEST_GUILESS_MAIN(tst_DisplayChangeNotices)
#include "tst_displaychangenotices.moc"
