// SPDX-License-Identifier: MIT
#pragma once

#include <QQmlExtensionPlugin>

// The plug-in object that the QML engine asks to register the module's types.
class QmlPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT

public:
    QmlPlugin();

    // ScreenInfo as a singleton and Screen as an uncreatable type, under `uri`, once for each
    // version from 1.0 to 1.3, each version with classes of its own.
    void registerTypes(const char *uri) override;
};
