/*
 * Paints a circular progress pie in one of two modes: a value measured against a maximum, or a
 * busy swing driven by a timer. The setters store state and request an update, and paintEvent
 * turns that state into the angle, the pie and the caption. With backdrop keeping on, a full paint
 * into the window's frame first copies the pixels beneath the ring; the next setValue marks the
 * widget opaque, and later steps draw over that copy alone. Moving, resizing, hiding or reloading
 * the images drops the copy, and the cycle starts again with the next full paint.
 */
#include "dialogs/QCustomProgressbar.h"

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/SettingsStore.h"

#include <QBackingStore>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPaintEvent>
#include <QPolygonF>
#include <QTimer>
#include <QtMath>

#include <cmath>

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
    dropBackdrop();
    update();
}

void QCustomProgressbar::setValue(int value)
{
    // The old value bounds the area to repaint: at a maximum of 100, a step from 25 to 50 touches
    // only the sector from 90 to 180 degrees.
    const int before = m_value;
    m_value = value;
    if (m_value == m_maximum)
        QTimer::singleShot(300, this, &QCustomProgressbar::ResetPersent);
    // Opaque once it holds the picture beneath: the step's update paints
    // the ring alone.
    if (m_keepsBackdrop && !m_backdrop.isNull())
        setAttribute(Qt::WA_OpaquePaintEvent, true);
    // A busy pie does not follow the value, and a zero maximum has no angles to compute, so both
    // repaint the whole widget.
    if (m_busy || m_maximum == 0)
        update();
    else
        update(sectorBounds(before * 360 / m_maximum, m_value * 360 / m_maximum));
}

QRect QCustomProgressbar::sectorBounds(int fromDegrees, int toDegrees) const
{
    // The pie's sector between the two angles (clockwise from 12 o'clock):
    // the centre, both ends of its arc and the arc's extremes between them,
    // with a margin for the antialiased edges.
    const int low = qMin(fromDegrees, toDegrees);
    const int high = qMax(fromDegrees, toDegrees);
    // A value below 0 or above the maximum has no sector on the circle.
    if (low < 0 || high > 360)
        return rect();
    const int side = qMin(width(), height());
    const qreal r = side / 2.0;
    const QPointF centre(r, r);
    // Screen y grows downwards, hence the minus on the cosine: 0 degrees gives the top point (r,
    // 0), 90 degrees the right one (2r, r).
    auto arcPoint = [&](int degrees) {
        const qreal a = qDegreesToRadians(qreal(degrees));
        return centre + QPointF(r * std::sin(a), -r * std::cos(a));
    };
    QPolygonF points({centre, arcPoint(low), arcPoint(high)});
    // The arc bulges furthest at multiples of 90 degrees. From 80 to 200 the loop adds 90 and 180;
    // a box around the end points and the centre alone would cut the bulge off.
    for (int quarter = 90 * (low / 90 + 1); quarter < high; quarter += 90)
        points << arcPoint(quarter);
    return points.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2) & rect();
}

void QCustomProgressbar::setKeepsBackdrop(bool on)
{
    m_keepsBackdrop = on;
    if (!on)
        dropBackdrop();
}

// Must run before paintEvent draws any of the ring, or the copy would contain it. The old picture
// goes first, so every early return leaves none and the steps go on being painted over the pages.
void QCustomProgressbar::keepBackdrop(const QRegion &exposed, const QPaintDevice *target)
{
    // Painted with the pages: the window's frame beneath the ring holds the
    // pages and the veil's shade, the ring not yet drawn. Only a paint of the
    // whole ring straight into that frame shows all of it (not a grab).
    m_backdrop = QImage();
    QBackingStore *store = window()->backingStore();
    QPaintDevice *frame = store ? store->paintDevice() : nullptr;
    if (!m_keepsBackdrop || !frame || target != frame || frame->devType() != QInternal::Image
        || !exposed.contains(rect()))
        return;
    // Under a fractional scale the ring need not start on a whole pixel.
    const qreal ratio = devicePixelRatioF();
    if (ratio != std::floor(ratio))
        return;
    // Logical coordinates become frame pixels: at ratio 2, a ring of 200 by 200 at (30, 40) is
    // copied as 400 by 400 pixels from (60, 80).
    const QRect area(mapTo(window(), QPoint(0, 0)) * ratio, size() * ratio);
    // The devType test above makes this cast valid. The copy has its own pixels, so drawing the
    // ring into the frame does not change it.
    m_backdrop = static_cast<const QImage *>(frame)->copy(area);
    m_backdrop.setDevicePixelRatio(ratio);
}

// The picture and the opaque attribute go together: an opaque widget without a picture would have
// nothing to draw beneath the ring. Once the attribute is off, Qt paints the pages first again.
void QCustomProgressbar::dropBackdrop()
{
    if (m_backdrop.isNull())
        return;
    m_backdrop = QImage();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

void QCustomProgressbar::resizeEvent(QResizeEvent *event)
{
    dropBackdrop();
    QWidget::resizeEvent(event);
}

void QCustomProgressbar::moveEvent(QMoveEvent *event)
{
    dropBackdrop();
    QWidget::moveEvent(event);
}

void QCustomProgressbar::hideEvent(QHideEvent *event)
{
    dropBackdrop();
    QWidget::hideEvent(event);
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

// Swings m_angle between 0 and 360 in steps of 5, turning at each end. At 50 ms a step, one way
// takes 72 steps, or 3.6 seconds.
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

// Shrinks at most twice, by a fifth each time. At scale 1 the sizes tried are 17, 14 and 11, or
// 16, 13 and 10 for language code 1.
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

// Measuring text at every paint would be wasteful, so the font is kept until the text, the scale
// or the language changes, which are the inputs captionPointSize depends on.
const QFont &QCustomProgressbar::captionFont(const QString &text)
{
    if (text != m_captionText || g_uiScale != m_captionScale || g_languageCode != m_captionLanguage) {
        m_captionText = text;
        m_captionScale = g_uiScale;
        m_captionLanguage = g_languageCode;
        m_captionFont = QFont(QStringLiteral("Microsoft YaHei"));
        m_captionFont.setPointSize(captionPointSize(text));
    }
    return m_captionFont;
}

void QCustomProgressbar::paintEvent(QPaintEvent *event)
{
    // When opaque, Qt has not painted the pages beneath, so the kept picture has to supply them.
    const bool alone = testAttribute(Qt::WA_OpaquePaintEvent);
    QPainter painter(this);
    if (!painter.isActive())
        return;
    if (!alone)
        keepBackdrop(event->region(), painter.paintEngine()->paintDevice());
    else
        painter.drawImage(0, 0, m_backdrop);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(width(), height());
    const QRect pie(0, 0, side, side);
    const int inset = int(20 * g_uiScale);
    const QRect textRect(inset, inset, side - int(40 * g_uiScale), side - int(40 * g_uiScale));

    painter.setPen(Qt::NoPen);
    // The source square in the image's own pixels.
    const qreal ratio = m_back.devicePixelRatio();
    painter.drawPixmap(QRectF(pie), m_back, QRectF(0, 0, side * ratio, side * ratio));
    // The image serves as a brush anchored at the widget's corner, so a growing pie uncovers it in
    // place instead of stretching it.
    painter.setBrush(QBrush(m_front));
    if (m_busy) {
        // drawPie counts sixteenths of a degree, counter-clockwise from 3 o'clock. Start and span
        // grow together here: an angle of 90 runs from 12 to 9 o'clock.
        painter.drawPie(pie, m_angle * 16, m_angle * 16);
    } else if (m_maximum != 0) {
        // A zero maximum (no frames queued) draws no pie rather than dividing by it.
        m_angle = m_value * 360 / m_maximum;
        // At a quarter done the angle is 90: the pie starts at 3 o'clock and spans back to 12, so
        // its growth looks clockwise.
        painter.drawPie(pie, (90 - m_angle) * 16, m_angle * 16);
    }

    const QString caption = m_busy ? m_text : tr("数据处理中");
    painter.setFont(captionFont(caption));
    painter.setPen(QColor(g_themeIndex != 0 ? "#000" : "#DDDDDD"));
    painter.drawText(textRect, Qt::AlignCenter, caption);
}
