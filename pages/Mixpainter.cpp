/*
 * Draws one horizontal line per entry of linePositions, which MixerForm fills from its first strip
 * before requesting a repaint.
 */
#include "pages/Mixpainter.h"

#include "app/ThemeManager.h"
#include "device/SettingsStore.h"

#include <QPainter>

Mixpainter::Mixpainter(QWidget *parent)
    : QWidget(parent)
{
}

void Mixpainter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QColor(g_themeIndex != 0 ? "#898989" : "#5a5a5a"));
    for (int y : linePositions)
        painter.drawLine(40, y, width() - 80, y);
}
