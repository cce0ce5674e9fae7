// SPDX-License-Identifier: MIT
// Both versions' ScreenInfo in a program that has no QGuiApplication (a QML engine can run
// under a QCoreApplication): no screens, nothing to follow, and nothing breaks.

#include "compositor.h"
#include "livescreeninfo.h"
#include "moduleversions.h"
#include "screeninfo.h"

#include <QtTest>

class tst_GuilessScreenInfo : public QObject
{
    Q_OBJECT

private slots:
    void noScreens();
};

void tst_GuilessScreenInfo::noScreens()
{
    QVERIFY(!qobject_cast<QGuiApplication *>(QCoreApplication::instance()));
    tessellon::standin::setCompositionRefreshRate(60000, 1001);

    ScreenInfo fixed;
    LiveScreenInfo live(moduleversions::Version11);
    QQmlListProperty<Screen> fixedList = fixed.screens();
    QQmlListProperty<LiveScreen> liveList = live.screens();
    QCOMPARE(fixedList.count(&fixedList), 0);
    QCOMPARE(liveList.count(&liveList), 0);
    QCOMPARE(live.desktopRect(), fixed.desktopRect());
    QCOMPARE(live.refreshRate(), QSize(60000, 1001));
}

QTEST_GUILESS_MAIN(tst_GuilessScreenInfo)
#include "tst_guilessscreeninfo.moc"
