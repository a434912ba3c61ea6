/*
 * Maps a theme number to a folder and installs its style sheet on the application; an unknown
 * number or unopened file changes nothing.
 */
#include "app/Theme.h"

#include <QApplication>
#include <QFile>

void applyTheme(int themeNumber)
{
    QString folder;
    if (themeNumber == 0)
        folder = QStringLiteral("Default");
    else if (themeNumber == 1)
        folder = QStringLiteral("GrayTheme");
    else
        return;
    QFile file(QStringLiteral(":/Theme/%1/MainStyle.qss").arg(folder));
    if (file.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
}
