/*
 * Draws a progress bar by laying a front image, as wide as the progress, over a full-width back
 * image, and emits the percentage text after each paint.
 */
#include "dialogs/RadiusProgressBar.h"

#include "app/ThemeManager.h"

#include <QPainter>
#include <QPixmap>

RadiusProgressBar::RadiusProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
    setMinimum(0);
}

void RadiusProgressBar::setMaxValue(int maximum)
{
    m_maximum = maximum;
    // A maximum of 0 would divide by zero; the bar then shows nothing filled.
    m_factor = maximum != 0 ? 100.0 / maximum : 0.0;
    setMaximum(maximum);
}

void RadiusProgressBar::setCurValue(int step)
{
    m_step = step;
    // Draws before returning, unlike update(), so a step shows even while the caller keeps the
    // event loop waiting.
    repaint();
}

QString RadiusProgressBar::percentText() const
{
    return QStringLiteral("%1%").arg(m_step * m_factor, 0, 'f', 2);
}

int RadiusProgressBar::filledWidth(int width) const
{
    if (m_maximum == 0)
        return 0;
    // The product is 64-bit, so a large step cannot overflow it. Width 400 at step 30 of 120 gives
    // 100.
    return int(qint64(width) * m_step / m_maximum);
}

void RadiusProgressBar::paintEvent(QPaintEvent *)
{
    const QString text = percentText();
    QPainter painter(this);
    const QPixmap back(g_themeDir + QStringLiteral("Processbar/radius_back"));
    const QPixmap front(g_themeDir + QStringLiteral("Processbar/radius_front"));
    painter.drawPixmap(QRect(0, 0, width(), height()), back);
    painter.drawPixmap(QRect(0, 0, filledWidth(width()), height()), front);
    emit showCurPos(text);
}
