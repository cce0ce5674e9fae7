// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <cstdint>

class QScreen;

namespace tessellon {
struct MonitorRecord;
}

// A screen as version 1.1 of the module shows it: the facts of Screen 1.0, each with a change
// signal. Qt's facts follow the QScreen's own signals; `index` is the position in the
// ScreenInfo's list now; `model` and `manufacturer` are identified again whenever the list of
// screens changes. Once its screen has left, every property reads Qt's empty values (`index`
// -1, no model or manufacturer) and the object lives on until its LiveScreenInfo is deleted.
// Created and owned by LiveScreenInfo; QML can read it but not create it. Version 1.2's
// DeviceScreen builds on it.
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
    // Qt's facts at once; the index and the monitor come from LiveScreenInfo.
    explicit LiveScreen(QScreen *screen);

    int depth() const { return m_facts.depth; }
    QRect geometry() const { return m_facts.geometry; }
    QString name() const { return m_facts.name; }
    Qt::ScreenOrientation orientation() const { return m_facts.orientation; }
    QSizeF physicalSize() const { return m_facts.physicalSize; }
    double refreshRate() const { return m_facts.refreshRate; }
    QSize size() const { return m_facts.size; }
    QSize virtualSize() const { return m_facts.virtualSize; }
    int index() const { return m_index; }
    QString model() const { return m_model; }
    QString manufacturer() const { return m_manufacturer; }

    // The QScreen shown, null once it has left.
    QScreen *screen() const;

    // For LiveScreenInfo, which keeps the list: each emits the signals of what changed.
    void setIndex(int index);
    // The monitor of the screen among the records as the registry holds them at the screens'
    // change number `screensChange`.
    void identify(std::uint64_t screensChange);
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
    // The record of the monitor on `screen` among the records as the registry holds them at the
    // screens' change `screensChange`: 1.1 finds it by the monitor's PnP ID.
    virtual const tessellon::MonitorRecord &findMonitor(QScreen *screen,
                                                        std::uint64_t screensChange);
    // Shows `record` (emptyMonitorRecord: no monitor), emitting the signals of what changed.
    virtual void showMonitor(const tessellon::MonitorRecord &record);
    void setMonitor(const QString &model, const QString &manufacturer);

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
    };

    void readFacts();

    QPointer<QScreen> m_screen;
    Facts m_facts;
    int m_index = -1;
    QString m_model;
    QString m_manufacturer;
};
