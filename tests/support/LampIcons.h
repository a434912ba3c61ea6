#pragma once
// Clip lamp images a test can tell apart: one plain colour each, in the
// order of g_clipIcons (green, yellow, red).

#include <QColor>
#include <QList>
#include <QPixmap>

inline const char *const kLampColours[] = {"#00ff00", "#ffff00", "#ff0000"};

inline QList<QPixmap> lampIcons()
{
    QList<QPixmap> icons;
    for (const char *c : kLampColours) {
        QPixmap p(18, 18);
        p.fill(QColor(c));
        icons << p;
    }
    return icons;
}
