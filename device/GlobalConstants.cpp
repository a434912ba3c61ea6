/*
 * Defines the names, version ids and file types the program shares as constants, followed by
 * changeable strings, queues and tag lists with their starting values.
 */
#include "device/GlobalConstants.h"

#include "device/Config.h"

const QString g_makerName = QStringLiteral("Brennic");
const QString g_productName = QStringLiteral("Harlo");
// Gives "Brennic Harlo". It must stay below the two names it joins, since globals in one source
// file are initialised from top to bottom.
const QString g_settingsOrganisation = g_makerName + QLatin1Char(' ') + g_productName;
const QString g_programVersionId = QStringLiteral("LVRS-CV1.04");
const QString g_presetBrandCode = Config::presetBrandCode;
const QString g_makerWebAddress = Config::makerWebAddress;

const QString g_firmwareIdC = QStringLiteral("KVRS-CV1.00");
const QString g_firmwareIdA = QStringLiteral("KVRS-AV1.00");
const QString g_firmwareIdD = QStringLiteral("KVRS-DV1.00");
QString g_deviceVersion;

const QString g_singleSceneExtension = QStringLiteral(".qxsh");
// The pattern repeats the extension above, so the two must change together.
const QString g_singleSceneFilter = QStringLiteral("Config Files (*.qxsh)");
const QString g_wholeDeviceExtension = QStringLiteral(".qxah");
const QString g_wholeDeviceFilter = QStringLiteral("Config Files (*.qxah)");
const QString g_customPresetName = QStringLiteral("Custom");

QString g_defaultOutputLinkText = QStringLiteral("124");
QString g_devicePath;
QList<QByteArray> g_sendQueue;
// The braces make a list of one element, 0, not an empty list.
QList<int> g_progressTags{0};
QList<int> g_upgradeTags{0};
QString g_launcherWindowTitle;
QString g_launcherId;
QString g_softwareUpdateArg;
QString g_firmwareUpdateArg;
QString g_firmwareFilePath;
QString g_firmwareFolder;
