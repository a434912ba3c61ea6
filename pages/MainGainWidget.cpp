/*
 * Turns values into dial angles and pointer movement back into values. setValue and the steps
 * derive the angle from the value; a drag goes the other way, adding the change of the pointer's
 * angle to m_angle and computing the value from that. Painting uses m_angle alone, so whatever
 * changes it must also call update().
 */
#include "pages/MainGainWidget.h"

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// A pointer move of more than this many degrees between two events is a jump
// across the dial's gap or a lost event, not a turn.
constexpr int kLargestTurn = 20;

} // namespace

MainGainWidget::MainGainWidget(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void MainGainWidget::setRange(int minimum, int maximum)
{
    m_valueMin = minimum;
    m_valueMax = maximum;
}

void MainGainWidget::setAngleRange(int first, int last)
{
    if (first >= 0 && last >= first)
        m_angleMin = first;
    if (last <= 360 && last >= first)
        m_angleMax = last;
}

int MainGainWidget::angleForValue(int value) const
{
    // Without a value range there is no way along the dial: it stays at its start.
    if (m_valueMax == 0)
        return m_angleMin;
    // The product is formed before the integer division, which cuts the fraction: on 0..360
    // degrees and 0..100, value 50 gives 180 and value 33 gives 118. The minimum takes no part, so
    // value 0 sits at the first angle.
    return m_angleMin + (m_angleMax - m_angleMin) * value / m_valueMax;
}

void MainGainWidget::setValue(int value)
{
    m_value = value;
    m_angle = angleForValue(value);
    update();
}

void MainGainWidget::stepTo(int value)
{
    m_value = value;
    m_angle = angleForValue(value);
    update();
    emit valueChanged(m_value);
}

void MainGainWidget::stepUp()
{
    // stepTo does not compare with the old value, so a step at the end of the range still emits
    // valueChanged with the unchanged number.
    stepTo(qMin(m_value + 1, m_valueMax));
}

void MainGainWidget::stepDown()
{
    stepTo(qMax(m_value - 1, m_valueMin));
}

void MainGainWidget::setBackgroundPixmap(const QString &path)
{
    m_backgroundPath = path;
    m_background = scalePixmap(path);
    setFixedSize(logicalSize(m_background));
    update();
}

void MainGainWidget::setFillPixmap(const QString &path)
{
    m_fillPath = path;
    m_fill = scalePixmap(path);
    // The background decides the widget's size whichever image is set first; the fill sets it only
    // while there is no background.
    if (m_backgroundPath.isEmpty())
        setFixedSize(logicalSize(m_fill));
    update();
}

int MainGainWidget::pointerAngle(const QPoint &pos) const
{
    const int dx = pos.x() - width() / 2;
    const int dy = pos.y() - height() / 2;
    if (dx == 0)
        return 180;
    // The angle starts at 0 at the bottom and grows clockwise: lower left is 45, left 90, upper
    // right 225, right 270. To the lower left atan gives -45, which becomes 315; adding 90 passes
    // 360, so 315 - 270 = 45 is returned.
    double g = std::atan(double(dy) / dx) * 180 / 3.1415926;
    if (dx > 0)
        g += 180;
    else if (dy > 0)
        g += 360;
    const int h = int(g) + 90;
    return h > 360 ? int(g) - 270 : h;
}

void MainGainWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Taking the angle at the press makes the first move count from here, so the dial does not
        // leap to the pointer.
        m_lastAngle = pointerAngle(event->pos());
        setFocus(Qt::MouseFocusReason);
    }
    QWidget::mousePressEvent(event);
}

void MainGainWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void MainGainWidget::mouseMoveEvent(QMouseEvent *event)
{
    const int a = m_dragging ? pointerAngle(event->pos()) : 0;
    const int d = a - m_lastAngle;
    // Stored even if the turn is dropped below. After a jump from 350 to 5 the next move is
    // measured from 5, and dragging goes on normally.
    m_lastAngle = a;
    if (d < -kLargestTurn || d > kLargestTurn)
        return;
    m_angle = qBound(m_angleMin, m_angle + d, m_angleMax);
    const int span = m_angleMax - m_angleMin;
    int value = span == 0 ? m_valueMin : (m_angle - m_angleMin) * m_valueMax / span;
    // The inner qMax keeps the upper bound from falling below the lower one, which qBound
    // requires.
    value = qBound(m_valueMin, value, qMax(m_valueMin, m_valueMax));
    if (value != m_value) {
        m_value = value;
        emit valueChanged(m_value);
    }
    update();
}

void MainGainWidget::paintEvent(QPaintEvent *)
{
    // setValue does not limit its argument, so the angle may lie outside the range until it is
    // painted.
    m_angle = qBound(m_angleMin, m_angle, m_angleMax);
    QPainter painter(this);
    if (!m_background.isNull())
        painter.drawPixmap(rect(), m_background);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (!m_fill.isNull()) {
        painter.setBrush(QBrush(m_fill));
        // drawPie counts sixteenths of a degree counterclockwise from three o'clock. The pie's one
        // edge stays at 240 and the other moves clockwise: angle 90 fills from 150 to 240.
        painter.drawPie(rect(), (240 - m_angle) * 16, m_angle * 16);
    }
    const float s = g_uiScale;
    const QPointF centre(width() / 2.0, height() / 2.0);
    painter.translate(centre);
    // The marker is drawn at a fixed spot up and left of the centre and turned with the dial. At
    // angle 82 it is not rotated and lies near 153 degrees, next to the pie's moving edge at 240 -
    // 82 = 158.
    painter.rotate(m_angle - 82);
    painter.setPen(QPen(QColor("#e0e0e0"), 0.5));
    painter.setBrush(QColor("#fff"));
    painter.drawEllipse(QRectF(-57 * s, -32 * s, 13 * s, 13 * s));
}
