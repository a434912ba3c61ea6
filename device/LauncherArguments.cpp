/*
 * Recognises a launcher start by its argument count and turns the texts into the launcher globals.
 * The raw command line is copied from argv, stored once, and handed out again on request.
 */
#include "device/LauncherArguments.h"

#include "device/GlobalConstants.h"

namespace {
QStringList &storedCommandLine()
{
    static QStringList arguments;
    return arguments;
}
} // namespace

bool LauncherArguments::isLauncherStart(const QStringList &arguments)
{
    // Six entries are the program name and the launcher's five arguments.
    return arguments.size() == 6;
}

QStringList LauncherArguments::copyArgv(int argc, const char *const *argv)
{
    QStringList out;
    for (int i = 0; i < argc && argv[i]; ++i)
        out << QString::fromUtf8(argv[i]);
    return out;
}

int LauncherArguments::qtArgumentCount(const QStringList &arguments)
{
    return isLauncherStart(arguments) ? 1 : arguments.size();
}

void LauncherArguments::storeCommandLine(const QStringList &arguments)
{
    storedCommandLine() = arguments;
}

QStringList LauncherArguments::commandLine()
{
    return storedCommandLine();
}

LauncherArguments LauncherArguments::fromArguments(const QStringList &arguments)
{
    LauncherArguments a;
    // Any other start yields empty texts, and apply() then empties the globals too.
    if (!isLauncherStart(arguments))
        return a;
    // Index 0 is the program name and index 2 is skipped.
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
