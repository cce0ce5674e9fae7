// SPDX-License-Identifier: MIT
#include "screen.h"

#include "screenidentification.h"

#include <QByteArray>
#include <QScreen>

namespace {

// A record's text field: the bytes up to the first NUL, never past the array.
template <std::size_t N> QString recordText(const char (&field)[N])
{
    return QString::fromUtf8(field, static_cast<int>(qstrnlen(field, N)));
}

} // namespace

Screen::Screen(QScreen *screen, int index) : QObject(nullptr), m_screen(screen), m_index(index)
{
    const tessellon::MonitorRecord &record = tessellon::identifyMonitor(screen);
    m_model = recordText(record.modelName);
    m_manufacturer = recordText(record.manufacturerName);
}

int Screen::depth() const
{
    return m_screen ? m_screen->depth() : 0;
}

QRect Screen::geometry() const
{
    return m_screen ? m_screen->geometry() : QRect();
}

QString Screen::name() const
{
    return m_screen ? m_screen->name() : QString();
}

Qt::ScreenOrientation Screen::orientation() const
{
    return m_screen ? m_screen->orientation() : Qt::PrimaryOrientation;
}

QSizeF Screen::physicalSize() const
{
    return m_screen ? m_screen->physicalSize() : QSizeF();
}

double Screen::refreshRate() const
{
    return m_screen ? m_screen->refreshRate() : 0.0;
}

QSize Screen::size() const
{
    return m_screen ? m_screen->size() : QSize();
}

QSize Screen::virtualSize() const
{
    return m_screen ? m_screen->virtualSize() : QSize();
}
