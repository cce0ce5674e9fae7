// SPDX-License-Identifier: MIT
#include "screenlistchanges.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace tessellon {

// Counts through lambdas connected once per application object, since a second set of connections
// would count each change twice.
std::uint64_t screenListChanges()
{
    static std::uint64_t changes = 0;
    static QPointer<QGuiApplication> counting;
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // The QPointer goes null with its application, so a new one at the same address still gets
    // connected.
    if (application && counting != application) {
        counting = application;
        const auto count = [] { ++changes; };
        QObject::connect(application, &QGuiApplication::screenAdded, application, count);
        QObject::connect(application, &QGuiApplication::screenRemoved, application, count);
        QObject::connect(application, &QGuiApplication::primaryScreenChanged, application, count);
    }
    return changes;
}

} // namespace tessellon
