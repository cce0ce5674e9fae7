// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <string>

// Why a screen's monitor was not identified, told from the window system's display devices as
// the identification reads them: it looks for an active monitor on the output named like the
// screen and then for that monitor's EDID.
enum class UnidentifiedReason
{
    NoOutput,         // no display output is named like the screen
    NoMonitor,        // the output has no monitor
    MonitorNotActive, // its monitors are attached but not active
    NoEdid,           // an active monitor, whose EDID is missing or doesn't decode
};

struct UnidentifiedScreen
{
    UnidentifiedReason reason;
    std::string pnpId; // of the active monitor, for NoEdid ("Default" for a monitor without EDID)
};

// The reason for a screen named `screenName` whose monitor was not found.
UnidentifiedScreen whyUnidentified(const char *screenName);

// The reason as a short phrase for a card or a line of text, e.g. "no display output named
// like this screen".
QString unidentifiedText(const QString &screenName);

// The likely cause of that reason, and what to run to know more, in a sentence or two for a
// card: "Likely a cable, adapter or KVM switch that passes no EDID on. ..."
QString unidentifiedAdvice(const QString &screenName);

// unidentifiedText and unidentifiedAdvice for QML.
class UnidentifiedScreens : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE QString reason(const QString &screenName) const
    {
        return unidentifiedText(screenName);
    }
    Q_INVOKABLE QString advice(const QString &screenName) const
    {
        return unidentifiedAdvice(screenName);
    }
};
