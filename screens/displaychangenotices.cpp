// SPDX-License-Identifier: MIT
#include "displaychangenotices.h"

#include <algorithm>

DisplayChangeNotices::DisplayChangeNotices(QObject *parent)
    : QObject(parent), m_listener([this] { notice(); })
{
    m_quiet.setSingleShot(true);
    connect(&m_quiet, &QTimer::timeout, this, &DisplayChangeNotices::displaysChanged);
}

void DisplayChangeNotices::notice()
{
    // An idle timer means the last burst has ended.
    if (!m_quiet.isActive())
        m_burst.start();
    const qint64 left = MaxBurstMs - m_burst.elapsed();
    // A notice 900 ms into a burst waits 100 ms, not 200; a late one waits 0, never a negative
    // time.
    m_quiet.start(int(std::clamp<qint64>(left, 0, QuietMs)));
}
