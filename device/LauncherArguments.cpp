#include "device/LauncherArguments.h"

#include "device/GlobalConstants.h"

LauncherArguments LauncherArguments::fromArguments(const QStringList &arguments)
{
    LauncherArguments a;
    if (arguments.size() != 6)
        return a;
    a.windowTitle = arguments.at(1);
    a.launcherId = arguments.at(3);
    a.softwareUpdate = arguments.at(4);
    a.firmwareUpdate = arguments.at(5);
    return a;
}

void LauncherArguments::apply() const
{
    g_launcherWindowTitle = windowTitle;
    g_launcherId = launcherId;
    g_softwareUpdateArg = softwareUpdate;
    g_firmwareUpdateArg = firmwareUpdate;
}
