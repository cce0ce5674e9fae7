// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

class QScreen;

namespace tessellon {
struct MonitorRecord;
}

// One screen of the application as QML sees it: Qt's facts about the QScreen, read afresh on
// every access, plus the model and manufacturer of the monitor showing it, from its EDID.
// Created and owned by ScreenInfo; QML can read it but not create it.
class Screen : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int depth READ depth CONSTANT)
    Q_PROPERTY(QRect geometry READ geometry CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(Qt::ScreenOrientation orientation READ orientation CONSTANT)
    Q_PROPERTY(QSizeF physicalSize READ physicalSize CONSTANT)
    Q_PROPERTY(double refreshRate READ refreshRate CONSTANT)
    Q_PROPERTY(QSize size READ size CONSTANT)
    Q_PROPERTY(QSize virtualSize READ virtualSize CONSTANT)
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(QString model READ model CONSTANT)
    Q_PROPERTY(QString manufacturer READ manufacturer CONSTANT)

public:
    // `monitor`: the record of the monitor showing `screen` (ScreenIdentification).
    Screen(QScreen *screen, int index, const tessellon::MonitorRecord &monitor);

    // Once the QScreen is gone (a monitor unplugged) these answer default-constructed values.
    int depth() const;
    QRect geometry() const;
    QString name() const;
    Qt::ScreenOrientation orientation() const;
    QSizeF physicalSize() const;
    double refreshRate() const;
    QSize size() const;
    QSize virtualSize() const;

    int index() const { return m_index; }
    QString model() const { return m_model; }
    QString manufacturer() const { return m_manufacturer; }

private:
    QPointer<QScreen> m_screen;
    int m_index;
    QString m_model;
    QString m_manufacturer;
};
