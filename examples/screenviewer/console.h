// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Where the viewer's reports go: standard output and standard error. On Windows the viewer is
// a GUI program, which Windows starts without a console; its reports then go to the console of
// the program that started it, when it has one, or into the file or pipe that a standard
// handle is. A console gets the text as UTF-16, which it shows whatever its code page; a file
// or a pipe gets UTF-8 bytes, with Windows' CR LF line ends there.
class Console
{
public:
    enum Stream
    {
        Output,
        Error
    };

    // On Windows, attaches to the parent's console when a standard handle leads nowhere.
    Console();
    Q_DISABLE_COPY(Console)

    void write(Stream stream, const QString &text) const;

private:
#ifdef Q_OS_WIN
    void *m_handles[2];
#endif
};
