#pragma once
// The launcher starts the program with exactly five arguments: its window
// title, an unused value, its id, and the software and firmware update
// switches. Any other count means the program was started on its own.

#include <QString>
#include <QStringList>

struct LauncherArguments
{
    QString windowTitle;
    QString launcherId;
    QString softwareUpdate;
    QString firmwareUpdate;

    // arguments includes the program name, as QCoreApplication::arguments().
    static LauncherArguments fromArguments(const QStringList &arguments);
    // True for a start by the launcher: exactly five arguments after the name.
    static bool isLauncherStart(const QStringList &arguments);

    // The command line as the program was started, read from argv before the
    // application object exists: Qt takes options such as "-reverse" or
    // "-platformpluginpath DIR" out of argv, and a launcher title may look
    // like one. Texts are UTF-8, the program's locale codec.
    static QStringList copyArgv(int argc, const char *const *argv);
    // How many argv entries Qt may see: in a launcher start only the program
    // name, so none of the launcher's texts is ever taken as a Qt option.
    static int qtArgumentCount(const QStringList &arguments);
    // The copy main keeps, for a restart with the same arguments; empty
    // before main has stored one.
    static void storeCommandLine(const QStringList &arguments);
    static QStringList commandLine();
    // Stores the texts in the launcher globals.
    void apply() const;
};
