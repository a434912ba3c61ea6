/*
 * Declares, without defining them, the texts and the changeable program state that other code
 * reaches by including this header. Names without const are run-time state, written for example
 * when a device is chosen or the command line is applied.
 */
#pragma once
// Texts and start values shared by the whole program.

#include <QByteArray>
#include <QList>
#include <QString>

extern const QString g_makerName;
extern const QString g_productName;
extern const QString g_settingsOrganisation;
extern const QString g_programVersionId;
extern const QString g_presetBrandCode;
extern const QString g_makerWebAddress;

extern const QString g_firmwareIdC;
extern const QString g_firmwareIdA;
extern const QString g_firmwareIdD;
extern QString g_deviceVersion;

extern const QString g_singleSceneExtension;
extern const QString g_singleSceneFilter;
extern const QString g_wholeDeviceExtension;
extern const QString g_wholeDeviceFilter;
extern const QString g_customPresetName;

extern QString g_defaultOutputLinkText;
// Path of the chosen device; HID_UsbTool empties it when no path could be chosen or opened.
extern QString g_devicePath;
extern QList<QByteArray> g_sendQueue;
extern QList<int> g_progressTags;
extern QList<int> g_upgradeTags;
extern QString g_launcherWindowTitle;
extern QString g_launcherId;
extern QString g_softwareUpdateArg;
extern QString g_firmwareUpdateArg;
extern QString g_firmwareFilePath;
extern QString g_firmwareFolder;
