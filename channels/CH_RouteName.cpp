/*
 * Keeps a channel's label state and draws it: the setters store values and ask for a repaint, and
 * paintEvent lays out icon and text from them.
 */
#include "channels/CH_RouteName.h"

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"

#include <QPainter>

CH_RouteName::CH_RouteName(QWidget *parent)
    : QWidget(parent)
    , m_icon(scalePixmap(g_themeOutputDir + QStringLiteral("CH_ico")))
{
}

void CH_RouteName::setChannel(int n)
{
    m_channel = n;
    // Numbering restarts for the second unit: n = kUnitOutputs gives 0, while the label keeps the
    // running number n + 1.
    m_unitChannel = n < kUnitOutputs ? n : n - kUnitOutputs;
    m_name = QStringLiteral("CH-") + QString::number(n + 1);
    m_rating = QStringLiteral("25W");
    update();
}

void CH_RouteName::setHighlighted(bool on)
{
    m_highlighted = on;
    update();
}

void CH_RouteName::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int iconTop = qRound(2 * g_uiScale);
    p.drawPixmap(0, iconTop, m_icon);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(scaledFontPixels(12, g_uiScale));
    p.setFont(font);
    p.setPen(QColor(m_highlighted ? "#3ca5ff" : "#bac6da"));
    const int icon = logicalSize(m_icon).width();
    // The text is centred in the space right of the icon.
    const QRect text(icon, 0, width() - icon, height());
    p.drawText(text, Qt::AlignCenter, m_name);
}
