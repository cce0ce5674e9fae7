// SPDX-License-Identifier: MIT
#include "devicescreeninfo.h"

namespace {

// Handed to LiveScreenInfo's constructor as its factory, which is what lets deviceScreenAt()
// downcast the listed screens.
std::unique_ptr<LiveScreen> makeDeviceScreen(QScreen *screen)
{
    return std::make_unique<DeviceScreen>(screen);
}

const DeviceScreenInfo *owner(QQmlListProperty<DeviceScreen> *list)
{
    // The void pointer is the second `this` given in deviceScreens(), a DeviceScreenInfo, so it
    // must be cast back to that same type.
    return static_cast<const DeviceScreenInfo *>(list->data);
}

} // namespace

DeviceScreenInfo::DeviceScreenInfo() : LiveScreenInfo(makeDeviceScreen) {}

QQmlListProperty<DeviceScreen> DeviceScreenInfo::deviceScreens()
{
    // With only count and at functions given, QML can read the list but not append to it or clear
    // it.
    return QQmlListProperty<DeviceScreen>(this, this, &DeviceScreenInfo::deviceScreenCount,
                                          &DeviceScreenInfo::deviceScreenAt);
}

int DeviceScreenInfo::deviceScreenCount(QQmlListProperty<DeviceScreen> *list)
{
    return owner(list)->listedCount();
}

DeviceScreen *DeviceScreenInfo::deviceScreenAt(QQmlListProperty<DeviceScreen> *list, int index)
{
    // Every screen listed was made by makeDeviceScreen.
    return static_cast<DeviceScreen *>(owner(list)->listedAt(index));
}
