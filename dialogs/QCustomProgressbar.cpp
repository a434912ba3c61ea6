#include "dialogs/QCustomProgressbar.h"

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/SettingsStore.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

QCustomProgressbar::QCustomProgressbar(QWidget *parent)
    : QWidget(parent)
    , m_animation(new QTimer(this))
{
    connect(m_animation, &QTimer::timeout, this, &QCustomProgressbar::nextAnimationFrame);
    loadImages();
}

void QCustomProgressbar::loadImages()
{
    m_back = scalePixmap(g_themeDir + QStringLiteral("Processbar/progress_back"));
    m_front = scalePixmap(g_themeDir + QStringLiteral("Processbar/progress_front"));
    update();
}

void QCustomProgressbar::setValue(int value)
{
    m_value = value;
    if (m_value == m_maximum)
        QTimer::singleShot(300, this, &QCustomProgressbar::ResetPersent);
    update();
}

void QCustomProgressbar::ResetPersent()
{
    m_value = 0;
    update();
}

void QCustomProgressbar::startAnimation()
{
    m_busy = true;
    m_animation->start(50);
    update();
}

void QCustomProgressbar::stopAnimation()
{
    m_busy = false;
    m_animation->stop();
    update();
}

void QCustomProgressbar::setText(const QString &text)
{
    m_text = text;
    update();
}

void QCustomProgressbar::nextAnimationFrame()
{
    if (m_increasing) {
        m_angle += 5;
        if (m_angle >= 360) {
            m_angle = 360;
            m_increasing = false;
        }
    } else {
        m_angle -= 5;
        if (m_angle <= 0) {
            m_angle = 0;
            m_increasing = true;
        }
    }
    update();
}

int QCustomProgressbar::captionPointSize(const QString &text) const
{
    const float s = g_uiScale;
    const int size = qRound(s * (g_languageCode == 1 ? 16 : 17));
    const int limit = qRound(s * 190);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPointSize(size);
    if (QFontMetrics(font).horizontalAdvance(text) <= limit)
        return size;
    int smaller = qRound(size * 0.8);
    font.setPixelSize(smaller);
    if (QFontMetrics(font).horizontalAdvance(text) > limit)
        smaller = qRound(smaller * 0.8);
    return smaller;
}

void QCustomProgressbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(width(), height());
    const QRect pie(0, 0, side, side);
    const int inset = int(20 * g_uiScale);
    const QRect textRect(inset, inset, side - int(40 * g_uiScale), side - int(40 * g_uiScale));

    painter.setPen(Qt::NoPen);
    // The source square in the image's own pixels.
    const qreal ratio = m_back.devicePixelRatio();
    painter.drawPixmap(QRectF(pie), m_back, QRectF(0, 0, side * ratio, side * ratio));
    painter.setBrush(QBrush(m_front));
    if (m_busy) {
        painter.drawPie(pie, m_angle * 16, m_angle * 16);
    } else if (m_maximum != 0) {
        // A zero maximum (no frames queued) draws no pie rather than dividing by it.
        m_angle = m_value * 360 / m_maximum;
        painter.drawPie(pie, (90 - m_angle) * 16, m_angle * 16);
    }

    const QString caption = m_busy ? m_text : tr("数据处理中");
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPointSize(captionPointSize(caption));
    painter.setFont(font);
    painter.setPen(QColor(g_themeIndex != 0 ? "#000" : "#DDDDDD"));
    painter.drawText(textRect, Qt::AlignCenter, caption);
}
