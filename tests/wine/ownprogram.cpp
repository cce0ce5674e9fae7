// SPDX-License-Identifier: MIT
// A user's own Windows program in miniature, for scripts/try-under-wine --run: built against
// Qt and the MinGW run time but not deployed, so that it runs only where those DLLs are found.
// It prints its arguments and the PnP ID of the monitor on \\.\DISPLAY1 (from the device ID
// that Wine builds from the registry), says hello through qDebug and QML's console.log, and
// exits with the code that its first argument gives.
//
//   tessellon-ownprogram EXITCODE [ARGUMENT...]

#include <windows.h>

#include <QCoreApplication>
#include <QDebug>
#include <QQmlEngine>
#include <QStringList>

#include <cstdio>

namespace {

QString monitorDeviceId()
{
    DISPLAY_DEVICEW monitor = {};
    monitor.cb = sizeof monitor;
    if (!EnumDisplayDevicesW(L"\\\\.\\DISPLAY1", 0, &monitor, 0))
        return QString();
    return QString::fromWCharArray(monitor.DeviceID);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    for (const QString &argument : arguments)
        std::printf("argument: %s\n", qPrintable(argument));
    std::printf("monitor: %s\n", qPrintable(monitorDeviceId()));
    std::fflush(stdout);

    qDebug("qDebug: hello");
    QQmlEngine engine;
    engine.evaluate(QStringLiteral("console.log('console.log: hello')"));
    return arguments.isEmpty() ? 0 : arguments.first().toInt();
}
