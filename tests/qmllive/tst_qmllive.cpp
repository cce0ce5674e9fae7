// SPDX-License-Identifier: MIT
// Qt Quick tests of the module's versions 1.1 to 1.3 (the tst_*.qml beside this file), through the
// plug-in in build/qml. QML changes the machine under it through `machine`: screens added, removed
// and given new geometries through Qt's window-system interface, monitors plugged into, swapped on
// and unplugged from the connectors of a DRM sysfs tree that the plug-in reads.

#include "drmtree.h"
#include "edidblock.h"
#include "testscreens.h"

#include <QHash>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantMap>
#include <QtQuickTest>

class Machine : public QObject
{
    Q_OBJECT

public:
    Machine()
    {
        qputenv("TESSELLON_DRM_ROOT", m_tree.root().toLocal8Bit());
        // Scale factors as Qt 6 takes them by default: fractional ones are not rounded.
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    }

    // One screen, DP-1 at 0,0, 1920 x 1080, showing a Samsung "SyncMaster".
    Q_INVOKABLE bool reset()
    {
        testscreens::removeAll();
        m_screens.clear();
        return m_tree.clear() && plug(QStringLiteral("DP-1"), 0x4C2D, 0x04EA, "SyncMaster") &&
               addScreen(QStringLiteral("DP-1"), 0, 0, 1920, 1080);
    }

    Q_INVOKABLE bool addScreen(const QString &name, int x, int y, int width, int height)
    {
        if (m_screens.contains(name))
            return false;
        m_screens.insert(name, testscreens::add({name, QRect(x, y, width, height)}));
        return true;
    }

    // The same at `ratio` device pixels per QML pixel, 1.5 for a monitor at 150 %: the
    // geometry is in QML pixels.
    Q_INVOKABLE bool addScaledScreen(const QString &name, int x, int y, int width, int height,
                                     double ratio)
    {
        if (m_screens.contains(name))
            return false;
        TestScreenSetup setup = testscreens::setup(name, QRect(x, y, width, height));
        setup.devicePixelRatio = ratio;
        m_screens.insert(name, testscreens::add(setup));
        return true;
    }

    // A screen of `width` x `height` device pixels at Qt's scale factor `factor`, set as a user
    // or the system sets it: Qt rounds its geometry to whole QML pixels (3840 x 2160 at 2.25 is
    // 1707 x 960). False when Qt doesn't apply the factor.
    Q_INVOKABLE bool addScreenAtFactor(const QString &name, int x, int y, int width, int height,
                                       double factor)
    {
        if (m_screens.contains(name))
            return false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        // Qt 6 reads QT_SCREEN_SCALE_FACTORS once, at start-up; it scales a screen by its
        // logical DPI over 96, as Windows reports 144 at 150 %, passed through unrounded.
        TestScreenSetup setup = testscreens::setup(name, QRect(x, y, width, height));
        setup.logicalDpi = 96.0 * factor;
        QScreen *screen = testscreens::add(setup);
        m_screens.insert(name, screen);
#else
        // By name in QT_SCREEN_SCALE_FACTORS, which Qt 5 applies to the screens it has when
        // their logical DPI changes, as at start-up; a screen added later takes it then.
        qputenv("QT_SCREEN_SCALE_FACTORS", (name + '=' + QString::number(factor)).toLatin1());
        QScreen *screen = testscreens::add({name, QRect(x, y, width, height)});
        m_screens.insert(name, screen);
        QWindowSystemInterface::handleScreenLogicalDotsPerInchChange(
            screen, screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
        QWindowSystemInterface::flushWindowSystemEvents();
#endif
        return qFuzzyCompare(screen->devicePixelRatio(), factor);
    }

    Q_INVOKABLE bool removeScreen(const QString &name)
    {
        QScreen *screen = m_screens.take(name);
        if (screen)
            testscreens::remove(screen);
        return screen != nullptr;
    }

    Q_INVOKABLE bool setGeometry(const QString &name, int x, int y, int width, int height)
    {
        QScreen *screen = m_screens.value(name);
        if (screen)
            testscreens::changeGeometry(screen, QRect(x, y, width, height));
        return screen != nullptr;
    }

    Q_INVOKABLE bool plug(const QString &connector, int manufacturer, int product,
                          const QString &model)
    {
        return m_tree.plug(connector, static_cast<std::uint16_t>(manufacturer),
                           static_cast<std::uint16_t>(product), model.toLatin1());
    }

    // The same with this serial number descriptor text ("" for none) and serial number field.
    Q_INVOKABLE bool plugSerial(const QString &connector, int manufacturer, int product,
                                const QString &model, const QString &serialText,
                                double serialNumber)
    {
        return m_tree.plug(connector, static_cast<std::uint16_t>(manufacturer),
                           static_cast<std::uint16_t>(product), model.toLatin1(),
                           serialText.toLatin1(), static_cast<std::uint32_t>(serialNumber));
    }

    // plugSerial on the connector entry `entry` of any card, "card1-HDMI-A-1".
    Q_INVOKABLE bool plugEntrySerial(const QString &entry, int manufacturer, int product,
                                     const QString &model, const QString &serialText)
    {
        return m_tree.plugEntry(entry, monitorEdid(static_cast<std::uint16_t>(manufacturer),
                                                   static_cast<std::uint16_t>(product),
                                                   model.toLatin1(), serialText.toLatin1()));
    }

    // A monitor that spreads its name over several name descriptors, one text each (at most
    // four), as monitors with long names do.
    Q_INVOKABLE bool plugNamedOver(const QString &connector, int manufacturer, int product,
                                   const QStringList &texts)
    {
        EdidBlock block;
        block.set({{8, static_cast<std::uint8_t>(manufacturer >> 8)},
                   {9, static_cast<std::uint8_t>(manufacturer & 0xFF)},
                   {10, static_cast<std::uint8_t>(product & 0xFF)},
                   {11, static_cast<std::uint8_t>(product >> 8)},
                   {18, 1},
                   {19, 3}});
        for (int i = 0; i < texts.size() && i < 4; ++i)
            block.descriptor(i, 0xFC, texts[i].toLatin1().leftJustified(13, ' '));
        return m_tree.plug(connector, block.bytes());
    }

    // A monitor as a physical object (physicalMonitorEdid()): `monitor` may give widthCm,
    // heightCm, widthMm, heightMm, width, height and hdr; the rest as PhysicalMonitor has them.
    Q_INVOKABLE bool plugPhysical(const QString &connector, const QVariantMap &monitor)
    {
        PhysicalMonitor physical;
        physical.widthCm = static_cast<std::uint8_t>(monitor.value("widthCm", 52).toInt());
        physical.heightCm = static_cast<std::uint8_t>(monitor.value("heightCm", 29).toInt());
        physical.widthMm = monitor.value("widthMm", physical.widthMm).toInt();
        physical.heightMm = monitor.value("heightMm", physical.heightMm).toInt();
        physical.width = monitor.value("width", physical.width).toInt();
        physical.height = monitor.value("height", physical.height).toInt();
        physical.hdr = monitor.value("hdr", false).toBool();
        return m_tree.plug(connector, physicalMonitorEdid(physical));
    }

    Q_INVOKABLE bool unplug(const QString &connector)
    {
        return m_tree.unplug(connector);
    }

    void removeAll()
    {
        testscreens::removeAll();
        m_screens.clear();
    }

private:
    DrmTree m_tree;
    QHash<QString, QScreen *> m_screens;
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    // The test's window is made on a screen, and under Qt 6 the test platform has none of its
    // own.
    void applicationAvailable() { m_machine.reset(); }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("machine"), &m_machine);
    }

    // Qt leaves screens that the platform did not remove to leak at exit.
    void cleanupTestCase() { m_machine.removeAll(); }

private:
    Machine m_machine;
};

QUICK_TEST_MAIN_WITH_SETUP(tessellon_live, Setup)
#include "tst_qmllive.moc"
