/*
 * Keeps a raw gauge value beside QSpinBox's own and shows it as whole units less an offset, inside
 * a ring. Setters and user input meet in setGaugeValue, which updates value, arc and text
 * together. Typed text reaches m_value when focus leaves the box. spinValue_Changed comes from
 * stepBy and focusOutEvent, not from the setters.
 */
#include "widgets/CHGainSpin.h"

#include "device/Units.h"

#include <QLineEdit>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

CHGainSpin::CHGainSpin(QWidget *parent)
    : QSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignCenter);
    setFrame(false);
    // The number sits on the painted ring.
    lineEdit()->setStyleSheet(QStringLiteral("background:transparent;border:none;color:#fff;"));
    setRange(INT_MIN / 2, INT_MAX / 2); // the gauge keeps its own limits
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CHGainSpin::RightButtonMenuClicked);
    setGaugeValue(0);
}

void CHGainSpin::setGaugeRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    setGaugeValue(qBound(minimum, m_value, maximum));
}

void CHGainSpin::setStep(int step)
{
    // textFromValue divides by the step, so it must not be 0.
    m_step = qMax(1, step);
    setGaugeValue(m_value);
}

void CHGainSpin::setOffset(int offset)
{
    m_offset = offset;
    setGaugeValue(m_value);
}

void CHGainSpin::setOffsetLeftOut(bool leftOut)
{
    m_offsetLeftOut = leftOut;
    setGaugeValue(m_value);
}

void CHGainSpin::setGaugeValue(int value)
{
    // Not clamped here: setGaugeRange, stepBy and valueFromText bound the value before calling.
    m_value = value;
    // 25 of a maximum of 100 gives 90 degrees.
    m_arcAngle = m_maximum != 0 ? m_value * 360 / m_maximum : 0;
    setValue(value);
    // Set directly, so a new step or offset shows even when the value stays the same.
    lineEdit()->setText(textFromValue(value));
    update();
}

void CHGainSpin::stepBy(int steps)
{
    // Only the sign of steps counts: a request for 10 still moves by one m_step, cut at the limit.
    if (steps > 0)
        setGaugeValue(qMin(m_value + m_step, m_maximum));
    else if (steps < 0)
        setGaugeValue(qMax(m_value - m_step, m_minimum));
    else
        return;
    emit spinValue_Changed();
}

void CHGainSpin::RightButtonMenuClicked(const QPoint &pos)
{
    emit rightButtonClicked(mapToGlobal(pos));
}

QString CHGainSpin::textFromValue(int value) const
{
    // With step 10 and offset 12, 60 shows as 6 - 12 = -6; the division drops remainders, so 65
    // shows the same.
    return QString::number(value / m_step - effectiveOffset());
}

std::optional<double> CHGainSpin::typedNumber(const QString &text) const
{
    // Used by validate and valueFromText, so both agree on what counts as a number.
    return readTypedNumber(text, {suffix(), QStringLiteral("dB")}, prefix());
}

int CHGainSpin::valueFromText(const QString &text) const
{
    // An emptied box, a lone "-" or a typo keeps the value instead of reading as 0.
    const std::optional<double> shown = typedNumber(text);
    if (!shown)
        return m_value;
    // Whole shown units, as the box shows them, within the gauge.
    const double raw = (std::trunc(*shown) + effectiveOffset()) * m_step;
    return int(qBound(double(m_minimum), raw, double(m_maximum)));
}

QValidator::State CHGainSpin::validate(QString &text, int &) const
{
    // Nothing typed is refused (a refused minus would read " -6" as 6).
    return typedNumber(text) ? QValidator::Acceptable : QValidator::Intermediate;
}

void CHGainSpin::fixup(QString &) const
{
    // The base class would drop group separators ("1,5" reading as 15).
}

void CHGainSpin::paintEvent(QPaintEvent *)
{
    const int d = qMin(width(), height());
    const QRect square(0, 0, d, d);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#26333b"));
    p.drawEllipse(square);
    // Angles are in sixteenths of a degree and negative spans run clockwise: an arc of 90 reaches
    // from the bottom to the left.
    p.setBrush(isEnabled() ? QColor(49, 154, 244) : QColor("#32414c"));
    // From the bottom, clockwise on screen.
    p.drawPie(square, -90 * 16, -m_arcAngle * 16);
    // Covers all but a 3 px rim, turning the pie into a ring.
    p.setBrush(QColor(26, 33, 39));
    p.drawEllipse(square.adjusted(3, 3, -3, -3));
}

void CHGainSpin::focusInEvent(QFocusEvent *event)
{
    QSpinBox::focusInEvent(event);
    emit spinClicked();
}

void CHGainSpin::focusOutEvent(QFocusEvent *event)
{
    // Read first, as the base class may rewrite the box when it loses focus.
    const QString text = lineEdit()->text();
    QSpinBox::focusOutEvent(event);
    setGaugeValue(valueFromText(text));
    emit spinValue_Changed();
}

void CHGainSpin::wheelEvent(QWheelEvent *event)
{
    // Ignoring the event passes it to the parent, so a page can scroll with the pointer over the
    // box.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QSpinBox::wheelEvent(event);
}
