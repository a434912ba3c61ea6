/*
 * Draws a numbered band handle and animates its halo with a timer. The label doubles as the band
 * number, through which bandType looks up the type in the shared work image for the current
 * channel. That type picks the cursor in setLabel and the colour on each paint, so a changed type
 * recolours the handle at the next repaint, while the cursor waits for the next setLabel.
 */
#include "widgets/Circlewidget.h"

#include "device/DisplayScale.h"
#include "device/FilterTypes.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"

#include <QPainter>

namespace {
constexpr int kBandEntrySize = 8;
constexpr int kBandTypeOffset = 7;
}

Circlewidget::Circlewidget(QWidget *parent)
    : QWidget(parent)
    , m_haloRadius(int(5 * g_uiScale))
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &Circlewidget::nextAnimationFrame);
}

int Circlewidget::bandType() const
{
    // Bands count from 1: band 3 is entry 2, its type at byte 2 * 8 + 7 = 23. A band or channel
    // out of range yields 0 instead of reading past the record.
    const int entry = m_band - 1;
    if (m_side == 4) {
        const int ch = g_currentOutputChannel;
        if (ch < 0 || ch >= kOutputCount || entry < 0 || entry >= kOutputRecordSize / kBandEntrySize)
            return 0;
        return g_workImage.outputBytes(ch)[entry * kBandEntrySize + kBandTypeOffset];
    }
    const int ch = g_currentInputChannel;
    if (ch < 0 || ch >= kInputCount || entry < 0 || entry >= kInputRecordSize / kBandEntrySize)
        return 0;
    return g_workImage.inputBytes(ch)[entry * kBandEntrySize + kBandTypeOffset];
}

void Circlewidget::setLabel(const QString &label)
{
    m_label = label;
    // Set before bandType() reads it. A label that is no number gives 0 and the horizontal cursor.
    m_band = label.toInt(nullptr, 10);
    if (m_band == 0 || bandType() == BandAllPass)
        setCursor(Qt::SizeHorCursor);
    else
        setCursor(m_cursorFlag ? Qt::SizeVerCursor : Qt::SizeAllCursor);
}

// Neither colour setter asks for a repaint; the colour shows at the next one.
void Circlewidget::setFillColor(const QColor &colour) { m_fillColour = colour; }
void Circlewidget::setTextColor(const QColor &colour) { m_labelColour = colour; }

void Circlewidget::setAnimating(bool on)
{
    if (on)
        m_timer->start(60);
    else
        m_timer->stop();
}

void Circlewidget::nextAnimationFrame()
{
    const int h = width() / 2;
    int n;
    // At width 40 (h = 20) the level stays 7 up to radius 13, then drops by one per frame from 6
    // at radius 14 to 0 at 20, and the halo restarts at 5.
    if (m_haloRadius < h) {
        ++m_haloRadius;
        n = m_haloRadius + 6;
    } else {
        m_haloRadius = 5;
        n = 11;
    }
    if (h > n)
        m_haloOpacity = 7;
    else
        --m_haloOpacity;
    update();
    if (geometry().isEmpty())
        m_timer->stop();
}

void Circlewidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2, height() / 2);
    const QColor colour = bandType() == BandAllPass ? m_allPassColour : m_fillColour;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The level can fall below 0 in a narrow widget, where h never exceeds n.
    painter.setOpacity(qBound(0.0, m_haloOpacity * 0.1, 1.0));
    painter.drawEllipse(QPoint(0, 0), m_haloRadius, m_haloRadius);
    painter.setOpacity(1.0);
    const int d = int(24 * g_uiScale);
    const int start = int(-12 * g_uiScale);
    const QRect square(start, start, d, d);
    painter.setPen(colour);
    // The brush is still set, so this fills the disc over the halo.
    painter.drawEllipse(square);
    if (!m_label.isEmpty()) {
        painter.setPen(m_labelColour);
        painter.drawText(square, Qt::AlignCenter, m_label);
    }
}
