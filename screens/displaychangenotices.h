// SPDX-License-Identifier: MIT
#pragma once

#include "displaynoticelistener.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// One signal for each burst of the window system's display notices (DisplayNoticeListener):
// plugging in one monitor sends several, and each would otherwise cost a look at every
// monitor. A burst ends once no notice has come for QuietMs, or MaxBurstMs after its first
// notice, however many keep coming. Nothing polls: without notices the object costs nothing.
class DisplayChangeNotices : public QObject
{
    Q_OBJECT

public:
    explicit DisplayChangeNotices(QObject *parent = nullptr);

    // Whether the window system's notices reach this object (see DisplayNoticeListener).
    bool isListening() const { return m_listener.isListening(); }

    static constexpr int QuietMs = 200;
    static constexpr int MaxBurstMs = 1000;

public slots:
    // One notice, as the window system's arrive; anything that learns of a display change by
    // other means may hand it on here, and so may tests.
    void notice();

signals:
    // A burst of notices has ended: the displays may have changed.
    void displaysChanged();

private:
    QTimer m_quiet;
    QElapsedTimer m_burst; // since the burst's first notice
    DisplayNoticeListener m_listener;
};
