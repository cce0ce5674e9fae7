// SPDX-License-Identifier: MIT
#include "screen.h"

#include "monitorrecord.h"
#include "qmltext.h"

#include <QScreen>

Screen::Screen(QScreen *screen, int index, const tessellon::MonitorRecord &monitor)
    : QObject(nullptr), m_screen(screen), m_index(index),
      m_model(tessellon::qmlText(monitor.modelName)),
      m_manufacturer(tessellon::qmlText(monitor.manufacturerName))
{}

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
    // QSize() is -1 x -1, not 0 x 0: isValid() tells a lost screen apart.
    return m_screen ? m_screen->size() : QSize();
}

QSize Screen::virtualSize() const
{
    return m_screen ? m_screen->virtualSize() : QSize();
}
