// SPDX-License-Identifier: MIT
#pragma once

#include <QQmlExtensionPlugin>

// The plug-in object that the QML engine asks to register the module's types.
class QmlPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT

public:
    QmlPlugin();

    // ScreenInfo as a singleton and Screen as an uncreatable type, 1.0 and 1.1, under `uri`.
    void registerTypes(const char *uri) override;
};
