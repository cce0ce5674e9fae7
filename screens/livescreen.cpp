// SPDX-License-Identifier: MIT
#include "livescreen.h"

#include "qmltext.h"
#include "screenidentification.h"

#include <QScreen>

#include <utility>

LiveScreen::LiveScreen(QScreen *screen) : QObject(nullptr), m_screen(screen)
{
    readFacts();
    // Whatever Qt signals, every fact is read again: one change often moves several (a new
    // mode moves geometry, size, virtual size and physical size together).
    connect(screen, &QScreen::geometryChanged, this, &LiveScreen::readFacts);
    connect(screen, &QScreen::virtualGeometryChanged, this, &LiveScreen::readFacts);
    connect(screen, &QScreen::physicalSizeChanged, this, &LiveScreen::readFacts);
    connect(screen, &QScreen::refreshRateChanged, this, &LiveScreen::readFacts);
    connect(screen, &QScreen::orientationChanged, this, &LiveScreen::readFacts);
    // Qt deletes a QScreen after telling the application it left; should it go without that,
    // the facts must not stay behind.
    connect(screen, &QObject::destroyed, this, &LiveScreen::leave);
}

QScreen *LiveScreen::screen() const
{
    return m_screen.data();
}

void LiveScreen::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit indexChanged();
}

void LiveScreen::identify(std::uint64_t screensChange)
{
    if (!m_screen)
        return;
    showMonitor(findMonitor(m_screen, screensChange));
}

const tessellon::MonitorRecord &LiveScreen::findMonitor(QScreen *screen,
                                                        std::uint64_t screensChange)
{
    return tessellon::identifyCurrentMonitor(screen, screensChange);
}

void LiveScreen::showMonitor(const tessellon::MonitorRecord &record)
{
    setMonitor(tessellon::qmlText(record.modelName), tessellon::qmlText(record.manufacturerName));
}

void LiveScreen::leave()
{
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = nullptr;
    readFacts();
    setIndex(-1);
    showMonitor(tessellon::emptyMonitorRecord);
}

void LiveScreen::readFacts()
{
    Facts facts;
    if (m_screen) {
        facts.depth = m_screen->depth();
        facts.geometry = m_screen->geometry();
        facts.name = m_screen->name();
        facts.orientation = m_screen->orientation();
        facts.physicalSize = m_screen->physicalSize();
        facts.refreshRate = m_screen->refreshRate();
        facts.size = m_screen->size();
        facts.virtualSize = m_screen->virtualSize();
    }
    // All facts first, then the signals: a slot of one may read the others.
    const Facts old = std::exchange(m_facts, facts);
    if (old.depth != facts.depth)
        emit depthChanged();
    if (old.geometry != facts.geometry)
        emit geometryChanged();
    if (old.name != facts.name)
        emit nameChanged();
    if (old.orientation != facts.orientation)
        emit orientationChanged();
    if (old.physicalSize != facts.physicalSize)
        emit physicalSizeChanged();
    if (old.refreshRate != facts.refreshRate)
        emit refreshRateChanged();
    if (old.size != facts.size)
        emit sizeChanged();
    if (old.virtualSize != facts.virtualSize)
        emit virtualSizeChanged();
}

void LiveScreen::setMonitor(const QString &model, const QString &manufacturer)
{
    const bool modelChanges = model != m_model;
    const bool manufacturerChanges = manufacturer != m_manufacturer;
    m_model = model;
    m_manufacturer = manufacturer;
    if (modelChanges)
        emit modelChanged();
    if (manufacturerChanges)
        emit manufacturerChanged();
}
