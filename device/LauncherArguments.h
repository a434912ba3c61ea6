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
    // Stores the texts in the launcher globals.
    void apply() const;
};
