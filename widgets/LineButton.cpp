#include "widgets/LineButton.h"

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/SettingsStore.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

LineButton::LineButton(QWidget *parent)
    : QPushButton(parent)
{
    m_font.setPixelSize(scaledFontPixels(16, g_uiScale));
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    setStyleSheet(QStringLiteral("QPushButton{background:transparent;}"));
}

void LineButton::setLabel(const QString &label)
{
    m_text = label;
    m_selectedText = label;
    fitToLabel();
    update();
}

void LineButton::fitToLabel()
{
    setFixedWidth(int(QFontMetrics(captionFont()).horizontalAdvance(m_text) + 20 * g_uiScale));
}

void LineButton::setTextColors(const QColor &normal, const QColor &hover, const QColor &selected)
{
    m_textNormal = normal;
    m_textHover = hover;
    m_textSelected = selected;
}

void LineButton::setBackgroundColors(const QColor &normal, const QColor &hover, const QColor &selected)
{
    m_backNormal = normal;
    m_backHover = hover;
    m_backSelected = selected;
}

void LineButton::setCurveRowColours(const QColor &channel)
{
    m_curveChannel = channel;
    // The row lies on the page's own face; the selected face is the
    // channel's colour at the painted alpha over it.
    const QColor backdrop = windowBodyColour();
    const QColor face = QColor::fromRgbF(backdrop.redF() + (channel.redF() - backdrop.redF()) * kFaceAlpha,
                                         backdrop.greenF() + (channel.greenF() - backdrop.greenF()) * kFaceAlpha,
                                         backdrop.blueF() + (channel.blueF() - backdrop.blueF()) * kFaceAlpha);
    const QColor caption = readableTextColour(channel, face, captionFont());
    if (g_themeIndex == 0) {
        // A hidden curve's caption: at 9 px its glyphs come out darker than
        // the colour, and still read on the black row.
        setBackgroundColors(QColor("#424243"), QColor("#999999"), channel);
        setTextColors(QColor("#8e8e8e"), QColor("#999999"), caption);
    } else {
        // The dark theme's greys vanish on the gray page (#8a8a8a).
        setBackgroundColors(QColor("#424243"), QColor("#ffffff"), channel);
        setTextColors(QColor("#000000"), QColor("#000000"), caption);
    }
    update();
}

void LineButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void LineButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QRect r(m_leftOffset, 2 * m_topOffset, width() - 1, height() - 1);
    QColor back = m_selected ? m_backSelected : (m_hover ? m_backHover : m_backNormal);
    const QColor fore = m_selected ? m_textSelected : (m_hover ? m_textHover : m_textNormal);
    back.setAlphaF(1.0);
    painter.setPen(back);
    QColor brush = back;
    brush.setAlphaF(kFaceAlpha);
    painter.setBrush(brush);
    painter.drawRect(r);
    painter.setFont(m_font);
    painter.setPen(fore);
    const QString &caption = m_selected ? m_selectedText : m_text;
    painter.drawText(r, Qt::AlignCenter, caption.isEmpty() ? text() : caption);
}

void LineButton::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    if (isEnabled()) {
        m_hover = true;
        update();
    }
}

void LineButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    // A theme's style sheet changes the family or weight the caption is
    // drawn in: the width and the colour it reads in follow.
    if (event->type() == QEvent::FontChange) {
        if (!m_text.isEmpty())
            fitToLabel();
        if (m_curveChannel.isValid())
            setCurveRowColours(m_curveChannel);
        update();
    }
}

void LineButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    m_hover = false;
    update();
}
