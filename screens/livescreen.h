// SPDX-License-Identifier: MIT
#pragma once

#include "monitorsnapshot.h"
#include "registeredmanufacturers.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

class QScreen;

// A screen as version 1.1 of the module shows it: the facts of Screen 1.0, each with a change
// signal. Qt's facts follow the QScreen's own signals; `index` is the position in the
// ScreenInfo's list now; `model` and `manufacturer` come from the monitor that the ScreenInfo
// last identified on the screen. Once its screen has left, every property reads Qt's empty
// values (`index` -1, no model or manufacturer). Created by a ScreenList, which owns it while it
// is listed; QML can read it but not create it.
//
// A later version's screen derives from it and adds properties only, each computed from
// monitor() and declared with a change signal: whatever changes the screen signals every
// property whose value changed, a subclass's too.
class LiveScreen : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    Q_PROPERTY(QRect geometry READ geometry NOTIFY geometryChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(Qt::ScreenOrientation orientation READ orientation NOTIFY orientationChanged)
    Q_PROPERTY(QSizeF physicalSize READ physicalSize NOTIFY physicalSizeChanged)
    Q_PROPERTY(double refreshRate READ refreshRate NOTIFY refreshRateChanged)
    Q_PROPERTY(QSize size READ size NOTIFY sizeChanged)
    Q_PROPERTY(QSize virtualSize READ virtualSize NOTIFY virtualSizeChanged)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    Q_PROPERTY(QString model READ model NOTIFY modelChanged)
    Q_PROPERTY(QString manufacturer READ manufacturer NOTIFY manufacturerChanged)

public:
    // Qt's facts at once; the index and the monitor come from the ScreenInfo. `names` chooses
    // the maker's name that `manufacturer` reads.
    LiveScreen(QScreen *screen, tessellon::MakerNames names);

    int depth() const { return m_facts.depth; }
    QRect geometry() const { return m_facts.geometry; }
    QString name() const { return m_facts.name; }
    Qt::ScreenOrientation orientation() const { return m_facts.orientation; }
    QSizeF physicalSize() const { return m_facts.physicalSize; }
    double refreshRate() const { return m_facts.refreshRate; }
    QSize size() const { return m_facts.size; }
    QSize virtualSize() const { return m_facts.virtualSize; }
    // Not a property of its own: the facts that depend on it (1.3's device pixels) signal when
    // it changes, as the scale of a screen can change without its geometry. 0 once it has left.
    qreal devicePixelRatio() const { return m_facts.devicePixelRatio; }
    // The pixels of the display device's current mode (displaymode.h), read with Qt's facts by
    // a screen made to read it; else, and once it has left, empty. Not a property either.
    QSize displayMode() const { return m_facts.displayMode; }
    int index() const { return m_index; }
    QString model() const;
    QString manufacturer() const;

    // The QScreen shown, null once it has left.
    QScreen *screen() const;
    // The monitor shown, none when unidentified or left.
    const std::optional<tessellon::FoundMonitor> &monitor() const { return m_monitor; }

    // For the ScreenInfo that lists it; each emits the signals of what changed.
    void setIndex(int index);
    // Shows the monitor found on the screen (none: unidentified). Nothing once it has left.
    void showMonitor(std::optional<tessellon::FoundMonitor> monitor);
    // The screen has left Qt's list: from now on everything reads empty.
    void leave();

signals:
    void depthChanged();
    void geometryChanged();
    void nameChanged();
    void orientationChanged();
    void physicalSizeChanged();
    void refreshRateChanged();
    void sizeChanged();
    void virtualSizeChanged();
    void indexChanged();
    void modelChanged();
    void manufacturerChanged();

protected:
    // Whether the screen reads its display device's mode beside Qt's facts, a call to the window
    // system each time they change: only a version whose facts need the device pixels does.
    enum class DisplayModeReading
    {
        Skipped,
        Read
    };
    LiveScreen(QScreen *screen, tessellon::MakerNames names, DisplayModeReading reading);

private:
    // What Qt reports for the screen; default-constructed values (orientation
    // Qt::PrimaryOrientation) without one, as Screen 1.0 reads.
    struct Facts
    {
        int depth = 0;
        QRect geometry;
        QString name;
        Qt::ScreenOrientation orientation = Qt::PrimaryOrientation;
        QSizeF physicalSize;
        double refreshRate = 0.0;
        QSize size;
        QSize virtualSize;
        qreal devicePixelRatio = 0;
        QSize displayMode;

        bool operator!=(const Facts &other) const
        {
            return depth != other.depth || geometry != other.geometry || name != other.name ||
                   orientation != other.orientation || physicalSize != other.physicalSize ||
                   refreshRate != other.refreshRate || size != other.size ||
                   virtualSize != other.virtualSize || devicePixelRatio != other.devicePixelRatio ||
                   displayMode != other.displayMode;
        }
    };

    void readFacts();
    // Runs `change`, then emits the change signal of every property, of this class or a
    // subclass, whose value it changed, in the order the properties are declared. All facts
    // change first, so that a slot of one signal may read the others.
    template <class Change> void changing(Change change);

    const tessellon::MakerNames m_names;
    const DisplayModeReading m_modeReading;
    QPointer<QScreen> m_screen;
    Facts m_facts;
    int m_index = -1;
    std::optional<tessellon::FoundMonitor> m_monitor;
};
