// SPDX-License-Identifier: MIT
#include "unidentifiedscreen.h"

#include "displaydevices.h"

#include <cstring>

// Sorts a failed identification into one reason by walking the display device records that carry
// the screen's name, then words that reason as a short phrase or a longer hint. Both wordings call
// the classification themselves, so each enumerates the devices afresh. Nothing is kept between
// calls, so the phrase and the hint can differ if a monitor wakes or is unplugged in between.
UnidentifiedScreen whyUnidentified(const char *screenName)
{
    // Every output and monitor, as the identification looks at them all.
    bool output = false;
    bool monitor = false;
    for (const tessellon::DisplayDeviceRecord &record : tessellon::enumerateDisplayDevices()) {
        // An empty name matches no record, not even one whose own name is empty, and so ends as
        // NoOutput.
        if (!*screenName || std::strcmp(record.displayName, screenName) != 0)
            continue;
        // One active monitor outweighs any inactive ones seen before it: records inactive, then
        // active, give NoEdid with the second one's PnP ID.
        if (record.monitorFlags & DISPLAY_DEVICE_ACTIVE)
            return {UnidentifiedReason::NoEdid, record.pnpId};
        output = true;
        // An output alone has a record with no monitor in it.
        monitor = monitor || record.monitorName[0] || record.pnpId[0];
    }
    if (!output)
        return {UnidentifiedReason::NoOutput, {}};
    return {monitor ? UnidentifiedReason::MonitorNotActive : UnidentifiedReason::NoMonitor, {}};
}

QString unidentifiedText(const QString &screenName)
{
    // The temporary byte array lives until the call returns, and the result owns its pnpId, so no
    // pointer dangles.
    const UnidentifiedScreen why = whyUnidentified(screenName.toLatin1().constData());
    switch (why.reason) {
    case UnidentifiedReason::NoOutput:
        return QStringLiteral("no display output named like this screen");
    case UnidentifiedReason::NoMonitor:
        return QStringLiteral("display output without a monitor");
    case UnidentifiedReason::MonitorNotActive:
        return QStringLiteral("monitor not active");
    case UnidentifiedReason::NoEdid:
        // Leaves the switch because the phrase still depends on the PnP ID.
        break;
    }
    // Windows names a monitor without EDID "Default_Monitor", whose PnP ID place reads "Default".
    if (why.pnpId.empty() || why.pnpId == "Default")
        return QStringLiteral("monitor without EDID");
    return QStringLiteral("monitor %1 without a valid EDID").arg(QString::fromStdString(why.pnpId));
}

QString unidentifiedAdvice(const QString &screenName)
{
    switch (whyUnidentified(screenName.toLatin1().constData()).reason) {
    case UnidentifiedReason::NoOutput:
        return QStringLiteral("Likely a remote or virtual display, named unlike every display "
                              "device. Run tessellon-selfcheck to list them.");
    case UnidentifiedReason::NoMonitor:
        return QStringLiteral("Likely a dock, adapter or KVM switch that hides the monitor. Run "
                              "tessellon-selfcheck to list the display devices.");
    case UnidentifiedReason::MonitorNotActive:
        return QStringLiteral("Likely asleep or switched to another input: wake it, then run "
                              "tessellon-selfcheck.");
    case UnidentifiedReason::NoEdid:
        break;
    }
    return QStringLiteral("Likely a cable, adapter or KVM switch that passes no EDID on. Run "
                          "tessellon-selfcheck to see what the registry holds.");
}
