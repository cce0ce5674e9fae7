// SPDX-License-Identifier: MIT
#include "console.h"

#include <QByteArray>

#ifdef Q_OS_WIN
#include <windows.h>

#include <cstdio>

namespace {

// A process without standard handles gets null, and a failed query gives INVALID_HANDLE_VALUE. The
// file type check also turns down a stale handle value that refers to nothing open.
bool leadsSomewhere(HANDLE handle)
{
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

Console::Console() : m_handles{GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE)}
{
    if (leadsSomewhere(m_handles[Output]) && leadsSomewhere(m_handles[Error]))
        return;
    // Started from a console (cmd.exe, PowerShell): that one. A double-click has none, and the
    // reports are lost, as any GUI program's are.
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // CONOUT$ names the attached console's screen buffer even where standard output is redirected.
    // Read access is needed as well, since GetConsoleMode in write() asks for it.
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return;
    // Both arrays follow the order of the Stream values, so one index serves the handle, its ID
    // and its C stream.
    const DWORD ids[] = {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    FILE *const files[] = {stdout, stderr};
    for (int stream : {Output, Error}) {
        // A stream that already leads to a file or pipe keeps it; only the other one moves to the
        // console.
        if (leadsSomewhere(m_handles[stream]))
            continue;
        m_handles[stream] = console;
        // Qt's own messages (--help-all) go through the C run time's streams.
        SetStdHandle(ids[stream], console);
        std::freopen("CONOUT$", "w", files[stream]);
    }
}

void Console::write(Stream stream, const QString &text) const
{
    const HANDLE handle = m_handles[stream];
    if (!leadsSomewhere(handle))
        return;
    QString lines = text;
    // Callers pass bare LF line ends: a CR LF in the text would become CR CR LF.
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    DWORD mode = 0;
    // The mode query succeeds only on a console, which tells it from a file or pipe.
    if (GetConsoleMode(handle, &mode)) {
        // In pieces: old consoles refuse a write of more than 64 KB.
        const auto *data = reinterpret_cast<const wchar_t *>(lines.utf16());
        for (int start = 0; start < lines.size();) {
            // Counted in UTF-16 units of two bytes, so a piece is at most 16 KB: 20000 units go
            // out as 8192, 8192 and 3616.
            const DWORD piece = DWORD(qMin(lines.size() - start, 8192));
            DWORD written = 0;
            // A write that succeeds with nothing written also ends the loop, which would otherwise
            // never advance.
            if (!WriteConsoleW(handle, data + start, piece, &written, nullptr) || written == 0)
                return;
            start += int(written);
        }
        return;
    }
    const QByteArray bytes = lines.toUtf8();
    for (int start = 0; start < bytes.size();) {
        DWORD written = 0;
        if (!WriteFile(handle, bytes.constData() + start, DWORD(bytes.size() - start), &written,
                       nullptr) ||
            written == 0)
            return;
        // Moves on by what was taken, so a partial write resumes at the next byte.
        start += int(written);
    }
}

#else
#include <cstdio>

Console::Console() = default;

void Console::write(Stream stream, const QString &text) const
{
    FILE *const file = stream == Output ? stdout : stderr;
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
    // Flushed at once, so that reports on the two streams keep their order even when standard
    // output is buffered.
    std::fflush(file);
}
#endif
