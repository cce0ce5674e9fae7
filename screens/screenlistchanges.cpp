#include "screenlistchanges.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace tessellon {

std::uint64_t screenListChanges()
{
    static std::uint64_t changes = 0;
    static QPointer<QGuiApplication> counting;
    if (qGuiApp && counting != qGuiApp) {
        counting = qGuiApp;
        const auto count = [] { ++changes; };
        QObject::connect(qGuiApp, &QGuiApplication::screenAdded, qGuiApp, count);
        QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, qGuiApp, count);
        QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, qGuiApp, count);
    }
    return changes;
}

} // namespace tessellon
