/*
 * Gives the shell's shared variables their start values; only key navigation begins switched on.
 */
#include "app/ShellGlobals.h"

QObject *g_mainWindow = nullptr;
quint8 g_statusHold = 0;
quint8 g_keyNavigationEnabled = 1;
quint8 g_deviceLocked = 0;
char g_lockPassword[6] = {};
int g_upgradeLinkOpen = 0;
int g_upgradeBusyRetries = 0;
int g_upgradeDeviceRetries = 0;
QList<QPixmap> g_clipIcons;
