// SPDX-License-Identifier: MIT
#include "livescreen.h"

#include "displaymode.h"
#include "qmltext.h"

#include <QMetaProperty>
#include <QScreen>
#include <QVarLengthArray>
#include <QVariant>

#include <utility>

LiveScreen::LiveScreen(QScreen *screen, tessellon::MakerNames names)
    : LiveScreen(screen, names, DisplayModeReading::Skipped)
{}

LiveScreen::LiveScreen(QScreen *screen, tessellon::MakerNames names, DisplayModeReading reading)
    : QObject(nullptr), m_names(names), m_modeReading(reading), m_screen(screen)
{
    readFacts();
    // Whatever Qt signals, every fact is read again: one change often moves several (a new
    // mode moves geometry, size, virtual size and physical size together).
    connect(screen, &QScreen::geometryChanged, this, &LiveScreen::readFacts);
    connect(screen, &QScreen::virtualGeometryChanged, this, &LiveScreen::readFacts);
    connect(screen, &QScreen::physicalSizeChanged, this, &LiveScreen::readFacts);
    connect(screen, &QScreen::refreshRateChanged, this, &LiveScreen::readFacts);
    connect(screen, &QScreen::orientationChanged, this, &LiveScreen::readFacts);
    // A new scale factor: Qt signals the logical DPI, not the device pixel ratio.
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &LiveScreen::readFacts);
    // Qt deletes a QScreen after telling the application it left; should it go without that,
    // the facts must not stay behind.
    connect(screen, &QObject::destroyed, this, &LiveScreen::leave);
}

QString LiveScreen::model() const
{
    return m_monitor ? tessellon::qmlText(m_monitor->entry.record.modelName) : QString();
}

QString LiveScreen::manufacturer() const
{
    if (!m_monitor)
        return {};
    const tessellon::MonitorRecord &record = m_monitor->entry.record;
    if (m_names == tessellon::MakerNames::Registered)
        return QString::fromUtf8(tessellon::registeredManufacturerName(record));
    return tessellon::qmlText(record.manufacturerName);
}

QScreen *LiveScreen::screen() const
{
    return m_screen.data();
}

// Each of these compares first: most identifications find what the screen shows already, and
// the comparison of every property is for a change.
void LiveScreen::setIndex(int index)
{
    if (index != m_index)
        changing([&] { m_index = index; });
}

void LiveScreen::showMonitor(std::optional<tessellon::FoundMonitor> monitor)
{
    if (m_screen && monitor != m_monitor)
        changing([&] { m_monitor = std::move(monitor); });
}

void LiveScreen::leave()
{
    changing([&] {
        if (m_screen)
            disconnect(m_screen, nullptr, this, nullptr);
        m_screen = nullptr;
        m_facts = {};
        m_index = -1;
        m_monitor.reset();
    });
}

void LiveScreen::readFacts()
{
    if (!m_screen)
        return;
    Facts facts;
    facts.depth = m_screen->depth();
    facts.geometry = m_screen->geometry();
    facts.name = m_screen->name();
    facts.orientation = m_screen->orientation();
    facts.physicalSize = m_screen->physicalSize();
    facts.refreshRate = m_screen->refreshRate();
    facts.size = m_screen->size();
    facts.virtualSize = m_screen->virtualSize();
    facts.devicePixelRatio = m_screen->devicePixelRatio();
    if (m_modeReading == DisplayModeReading::Read)
        facts.displayMode = currentDisplayMode(*m_screen);
    if (facts != m_facts)
        changing([&] { m_facts = std::move(facts); });
}

template <class Change> void LiveScreen::changing(Change change)
{
    const QMetaObject *type = metaObject();
    const int first = staticMetaObject.propertyOffset();
    const int count = type->propertyCount() - first;
    QVarLengthArray<QVariant, 24> before(count);
    for (int i = 0; i < count; ++i)
        before[i] = type->property(first + i).read(this);
    change();
    for (int i = 0; i < count; ++i) {
        const QMetaProperty property = type->property(first + i);
        if (property.read(this) != before[i])
            property.notifySignal().invoke(this, Qt::DirectConnection);
    }
}
