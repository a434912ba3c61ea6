#pragma once
// State of the application shell that pages and dialogs read or write.

#include <QList>
#include <QObject>
#include <QPixmap>

// The one main window (a Zentor); pages reach it with a checked cast.
extern QObject *g_mainWindow;
// While 1 the live source, volume and lamp status are not copied into the
// system block and the pages.
extern quint8 g_statusHold;
// The key filter acts on arrows and Enter only while it is set.
extern quint8 g_keyNavigationEnabled;
// 1 while the device data lock is on; refreshed by Zentor::refreshAllPages.
extern quint8 g_deviceLocked;
extern char g_lockPassword[6];
// 1 while the link opened for a firmware upgrade is up.
extern int g_upgradeLinkOpen;
// Retries of a firmware upgrade start: worker still ending, no device yet.
extern int g_upgradeBusyRetries;
extern int g_upgradeDeviceRetries;
// Clip-lamp images by level: idle, level 1, level 2.
extern QList<QPixmap> g_clipIcons;
