// SPDX-License-Identifier: MIT
#include "screenfollower.h"

#include "compositionrefreshrate.h"
#include "logging.h"

#include <QPointer>
#include <QQmlEngine>
#include <QScreen>

#include <algorithm>
#include <iterator>
#include <utility>

ScreenFollower::ScreenFollower(IdentificationSettings settings)
    : QObject(nullptr), m_settings(settings)
{
    m_retry.setSingleShot(true);
    connect(&m_notices, &DisplayChangeNotices::displaysChanged, this,
            &ScreenFollower::identifyOnNotices);
    connect(&m_retry, &QTimer::timeout, this, &ScreenFollower::retry);
}

ScreenFollower::~ScreenFollower()
{
    // In the order they were made; the list goes first, so nothing points at a deleted one.
    m_listed.clear();
    for (Owned &owned : m_owned)
        owned.screen.reset();
    // The screens handed to QML that have left go too: whatever QML still holds of them reads
    // null from now on.
    const std::vector<LiveScreen *> handedOff = std::exchange(m_handedOff, {});
    for (LiveScreen *screen : handedOff)
        delete screen;
}

void ScreenFollower::identifyAgain()
{
    m_snapshot = tessellon::mergeMonitorSnapshots(m_snapshot, tessellon::takeMonitorSnapshot());
    // Guarded: the signals that these emit may reach code that changes the screens.
    const QList<QPointer<LiveScreen>> screens(m_listed.cbegin(), m_listed.cend());
    for (const QPointer<LiveScreen> &screen : screens) {
        if (!screen)
            continue;
        const std::string name = screen->name().toLatin1().toStdString();
        qCDebug(tessellon::lcIdentify).noquote()
            << QStringLiteral("screen %1 \"%2\":").arg(screen->index()).arg(screen->name())
            << QLatin1String(tessellon::explainMatch(m_snapshot, name, m_settings.match).c_str());
        screen->showMonitor(tessellon::find(m_snapshot, name, m_settings.match));
    }
}

void ScreenFollower::identifyOnNotices()
{
    m_retries = 0;
    identifyAgain();
    scheduleRetry();
}

void ScreenFollower::retry()
{
    ++m_retries;
    identifyAgain();
    scheduleRetry();
}

void ScreenFollower::scheduleRetry()
{
    constexpr int Retries = int(std::size(RetryAfterMs));
    if (m_retries >= Retries || !anyUnidentified()) {
        m_retry.stop();
        return;
    }
    const int since = m_retries == 0 ? 0 : RetryAfterMs[m_retries - 1];
    m_retry.start(RetryAfterMs[m_retries] - since);
}

bool ScreenFollower::anyUnidentified() const
{
    return std::any_of(m_listed.cbegin(), m_listed.cend(), [this](const LiveScreen *screen) {
        const std::optional<tessellon::FoundMonitor> &monitor = screen->monitor();
        return !monitor || (m_settings.match == tessellon::MonitorMatch::Device &&
                            monitor->by != tessellon::FoundMonitor::By::Device);
    });
}

void ScreenFollower::adopt(std::unique_ptr<LiveScreen> screen)
{
    // Reached from QML through a list property: the engine must not collect it while listed.
    QQmlEngine::setObjectOwnership(screen.get(), QQmlEngine::CppOwnership);
    connect(screen.get(), &LiveScreen::geometryChanged, this, &ScreenFollower::updateDesktopRect);
    m_owned.push_back({std::move(screen), false});
}

void ScreenFollower::handOut(LiveScreen *screen)
{
    for (Owned &owned : m_owned) {
        if (owned.screen.get() == screen)
            owned.handedOut = true;
    }
}

void ScreenFollower::follow(const QList<LiveScreen *> &listed, const QList<LiveScreen *> &left,
                            bool announce)
{
    m_listed = listed;
    for (LiveScreen *screen : left)
        release(screen);
    for (int i = 0; i < listed.size(); ++i)
        listed.at(i)->setIndex(i);
    identifyAgain();
    // A retry waiting for a screen that this identification found has nothing left to do.
    if (!anyUnidentified())
        m_retry.stop();
    updateDesktopRect();
    updateRefreshRate();
    if (announce)
        emit screensChanged();
}

void ScreenFollower::release(LiveScreen *screen)
{
    const auto owned = std::find_if(m_owned.begin(), m_owned.end(),
                                    [screen](const Owned &o) { return o.screen.get() == screen; });
    if (owned == m_owned.end())
        return;
    Owned leaving = std::move(*owned);
    m_owned.erase(owned);
    disconnect(screen, nullptr, this, nullptr);
    screen->leave();
    if (!leaving.handedOut)
        return; // nothing but this object ever had it: freed here
    // From now on the JavaScript engine frees it once no reference to it remains.
    LiveScreen *handedOff = leaving.screen.release();
    m_handedOff.push_back(handedOff);
    connect(handedOff, &QObject::destroyed, this, [this, handedOff] {
        m_handedOff.erase(std::remove(m_handedOff.begin(), m_handedOff.end(), handedOff),
                          m_handedOff.end());
    });
    QQmlEngine::setObjectOwnership(handedOff, QQmlEngine::JavaScriptOwnership);
}

void ScreenFollower::updateDesktopRect()
{
    QRect desktop;
    for (const LiveScreen *screen : qAsConst(m_listed))
        desktop = desktop.united(screen->geometry());
    if (desktop == m_desktopRect)
        return;
    m_desktopRect = desktop;
    emit desktopRectChanged();
}

void ScreenFollower::updateRefreshRate()
{
    const QSize rate = tessellon::compositionRefreshRate();
    if (rate == m_refreshRate)
        return;
    m_refreshRate = rate;
    emit refreshRateChanged();
}
