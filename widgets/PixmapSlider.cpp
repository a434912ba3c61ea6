/*
 * Draws a slider from scaled images and turns mouse presses and drags into bounded integer values.
 * The groove pixmaps settle the widget's size and direction, on which all the axis geometry rests,
 * so they have to be set before positions mean anything. A press off the thumb moves the value one
 * step, while a drag begun on the thumb follows the pointer; both end in setValue, which stores,
 * notifies and repaints. A vertical slider mirrors the value within its range before converting
 * it, because widget coordinates grow downwards.
 */
#include "widgets/PixmapSlider.h"

#include "device/DisplayScale.h"
#include "app/ThemeManager.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <cmath>

PixmapSlider::PixmapSlider(QWidget *parent)
    : QWidget(parent)
    , m_grooveRect(rect())
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    // The limit is in kilobytes and applies to the pixmap cache shared by the whole application,
    // not just to this slider.
    QPixmapCache::setCacheLimit(1);
}

void PixmapSlider::setGroovePixmaps(const QString &groove, const QString &fill)
{
    m_groove = scalePixmap(groove);
    const QSize size = logicalSize(m_groove);
    m_fill = scalePixmap(fill, size);
    // QRect corners are inclusive, hence the minus one: a 40 by 200 groove ends at (39, 199).
    m_grooveRect = QRect(QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1));
    setFixedSize(size);
    m_vertical = size.height() >= size.width();
    update();
}

void PixmapSlider::setThumbPixmaps(const QString &thumb, const QString &focusThumb)
{
    m_thumb = scalePixmap(thumb);
    const QSize size = logicalSize(m_thumb);
    m_focusThumb = scalePixmap(focusThumb, size);
    m_thumbHeight = size.height();
    m_thumbWidth = size.width();
    update();
}

void PixmapSlider::setMargins(int left, int top, int right, int bottom)
{
    // Margins are stored already scaled, so a later change of g_uiScale takes effect only after
    // another call.
    m_marginLeft = qRound(left * g_uiScale);
    m_marginTop = qRound(top * g_uiScale);
    m_marginRight = qRound(right * g_uiScale);
    m_marginBottom = qRound(bottom * g_uiScale);
    update();
}

void PixmapSlider::setRange(int minimum, int maximum)
{
    if (minimum == m_minimum && maximum == m_maximum)
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    update(); // the thumb stands elsewhere in the new range
}

void PixmapSlider::setValue(int value, bool notify)
{
    const int bounded = qMax(m_minimum, qMin(value, m_maximum));
    const bool moved = bounded != m_value;
    m_value = bounded;
    // Listeners hear of a notifying call even when the value stays the same, so a slot that calls
    // back with notify set would recurse without end.
    if (notify)
        emit valueChanged(m_value);
    // Pages reload every slider they show on a switch; most keep their place.
    if (moved)
        update();
}

void PixmapSlider::stepUp()
{
    setValue(qMin(m_value + m_pageStep, m_maximum), true);
}

void PixmapSlider::stepDown()
{
    setValue(qMax(m_value - m_pageStep, m_minimum), true);
}

void PixmapSlider::setBuddy(QWidget *buddy, bool buddyTakesFocus)
{
    // The buddy is not owned and has to outlive the slider or be replaced here first.
    m_buddy = buddy;
    m_buddyTakesFocus = buddyTakesFocus;
}

void PixmapSlider::setReadOnly(bool readOnly)
{
    // Only mouse presses check this flag; setValue, stepUp and stepDown still work.
    m_readOnly = readOnly;
    setCursor(readOnly ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void PixmapSlider::setDisabledColor(const QString &colour)
{
    m_disabledColour = colour;
    update();
}

int PixmapSlider::grooveLength() const { return m_vertical ? m_grooveRect.height() : m_grooveRect.width(); }
int PixmapSlider::startMargin() const { return m_vertical ? m_marginTop : m_marginLeft; }
int PixmapSlider::endMargin() const { return m_vertical ? m_marginBottom : m_marginRight; }
int PixmapSlider::thumbLength() const { return m_vertical ? m_thumbHeight : m_thumbWidth; }

// The thumb's centre travels the groove less both margins and one thumb length. With a groove of
// 200, margins of 10, a thumb of 20 and a range of 0 to 100, the span is 160 and the origin 20, so
// 75 lies at 140.
int PixmapSlider::positionFromValue(int value) const
{
    const int span = grooveLength() - startMargin() - endMargin() - thumbLength();
    const int origin = startMargin() + thumbLength() / 2;
    // An empty range has one position: the start of the travel.
    if (m_maximum == m_minimum)
        return origin;
    return qRound(double(value - m_minimum) / double(m_maximum - m_minimum) * span + origin);
}

int PixmapSlider::valueFromPosition(int position) const
{
    const int span = grooveLength() - startMargin() - endMargin() - thumbLength();
    if (span == 0)
        return m_minimum;
    // Nothing is bounded here: a position outside the travel gives a value outside the range,
    // which setValue pulls back.
    const double v = m_minimum + double(m_maximum - m_minimum) * (position - startMargin() - thumbLength() / 2)
                                     / double(span);
    return qRound(v);
}

int PixmapSlider::valueAt(int position) const
{
    const int v = valueFromPosition(position);
    // With the numbers above, position 140 reads as 75 and becomes 25 on a vertical slider;
    // thumbCentre mirrors the same way, so the two stay inverse.
    return m_vertical ? m_maximum + m_minimum - v : v;
}

int PixmapSlider::thumbCentre() const
{
    return positionFromValue(m_vertical ? m_maximum + m_minimum - m_value : m_value);
}

QRect PixmapSlider::thumbRect() const
{
    const int start = thumbCentre() - thumbLength() / 2;
    if (m_vertical)
        return QRect(m_marginLeft, start, m_thumbWidth, m_thumbHeight);
    return QRect(start, m_marginTop, m_thumbWidth, m_thumbHeight);
}

int PixmapSlider::axisCoordinate(const QPoint &p) const
{
    return m_vertical ? p.y() : p.x();
}

int PixmapSlider::limitedTarget(int target) const
{
    // Keeps the whole thumb between the margins: 20 to 180 in the example above.
    const int low = startMargin() + thumbLength() / 2;
    const int high = grooveLength() - endMargin() - thumbLength() / 2;
    return qMax(low, qMin(target, high));
}

void PixmapSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int c = thumbCentre();
    const QRect &g = m_grooveRect;
    // The fill ends at the thumb's centre, and drawPixmap squeezes the whole image into that
    // rectangle instead of cropping it.
    const QRect fill = m_vertical ? QRect(QPoint(g.left(), g.top()), QPoint(g.right(), g.top() + c - 1))
                                  : QRect(QPoint(g.left(), g.top()), QPoint(g.left() + c, g.bottom()));
    painter.drawPixmap(QRect(g.left(), g.top(), g.right() - g.left(), g.bottom() - g.top() + 1), m_groove);
    if (fill.isValid())
        painter.drawPixmap(fill, m_fill);
    painter.drawPixmap(thumbRect(), m_focusLook ? m_focusThumb : m_thumb);
    // The veil has to come last, since it dims everything painted before it.
    if (!isEnabled()) {
        painter.setOpacity(0.7);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(m_disabledColour));
        painter.drawRect(rect());
    }
}

void PixmapSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_readOnly) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    const QPoint p = event->pos();
    m_thumbGrabbed = thumbRect().contains(p);
    const int r = axisCoordinate(p);
    const int t = thumbCentre();
    // Remembering where along the thumb the press fell keeps the thumb from jumping under the
    // pointer. On the thumb the target then equals the centre and no step follows.
    m_grabOffset = std::abs(r - t) <= thumbLength() / 2 ? r - t : 0;

    const int target = limitedTarget(r - m_grabOffset);
    if (target != t) {
        const int wanted = valueAt(target);
        const bool up = m_vertical ? wanted > m_value : wanted >= m_value;
        if (up)
            stepUp();
        else
            stepDown();
    }

    m_focusLook = true;
    if (!m_buddyTakesFocus)
        setFocus(Qt::OtherFocusReason);
    else if (m_buddy && !m_buddy->hasFocus())
        m_buddy->setFocus(Qt::OtherFocusReason);
    update();
    emit sliderClicked();
    QWidget::mousePressEvent(event);
}

void PixmapSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (m_thumbGrabbed) {
        const int target = limitedTarget(axisCoordinate(event->pos()) - m_grabOffset);
        // Mouse tracking delivers moves without a button too, so only a grabbed thumb gets here.
        // Comparing positions avoids notifying again while the thumb already stands at the target.
        if (target != thumbCentre())
            setValue(valueAt(target), true);
    }
    QWidget::mouseMoveEvent(event);
}

void PixmapSlider::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    m_thumbGrabbed = false;
    QWidget::mouseReleaseEvent(event);
}

void PixmapSlider::focusOutEvent(QFocusEvent *event)
{
    m_focusLook = false;
    emit sliderFocusOut();
    update();
    QWidget::focusOutEvent(event);
}
