#include "widgets/NumSpin.h"

#include "device/HID_UsbTool.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/Units.h"
#include "widgets/DataErrorWarning.h"
#include "widgets/NumLabel.h"
#include "widgets/TypedTextHold.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <limits>

std::function<NumSpin::DataErrorChoice(const QString &, const QString &)> NumSpin::dataErrorPrompt =
    &NumSpin::showDataErrorBox;
std::function<bool()> NumSpin::factoryReset;

namespace {

// The number limited to what an int holds (NaN as 0), so that converting
// any typed number stays defined.
double intRange(double v)
{
    if (std::isnan(v))
        return 0.0;
    return qBound(double(std::numeric_limits<int>::min() + 1), v,
                  double(std::numeric_limits<int>::max() - 1));
}

int truncToInt(double v) { return int(intRange(v)); }
int roundToInt(double v) { return qRound(intRange(v)); }

QString fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }
QString sixDigits(double v) { return QString::number(v, 'g', 6); }

} // namespace

NumSpin::DataErrorChoice NumSpin::showDataErrorBox(const QString &text, const QString &informativeText)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    QPushButton *ignore = box.addButton(tr("忽略"), QMessageBox::ActionRole);
    QPushButton *restore = box.addButton(tr("恢复出厂"), QMessageBox::ActionRole);
    // Escape or closing the window must never mean a factory reset.
    box.setEscapeButton(ignore);
    box.setText(text);
    box.setInformativeText(informativeText);
    box.exec();
    return box.clickedButton() == restore ? RestoreFactory : IgnoreDataError;
}

NumSpin::NumSpin(QWidget *parent)
    : QSpinBox(parent)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setFocusPolicy(Qt::ClickFocus);
    // The value stays the one shown until the typed text is committed, so a
    // text that reads as no number can give it back.
    setKeyboardTracking(false);
    setRange(m_minimum, m_maximum);
    // A box with a suffix puts it back as the user types, and the line edit
    // takes that for a text of the program's own: the typing stays typed.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { lineEdit()->setModified(true); });
}

void NumSpin::setMode(int mode, bool refresh)
{
    m_mode = mode;
    if (refresh)
        setSpecialValueText(specialValueText()); // renders the text again, emits nothing
}

void NumSpin::setStep(double step)
{
    m_step = step;
    setSingleStep(qMax(0, truncToInt(step)));
}

void NumSpin::setZeroPoint(double zeroPoint)
{
    m_zeroPoint = truncToInt(zeroPoint);
}

void NumSpin::setLimits(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    setRange(minimum, maximum);
}

void NumSpin::setColors(const QString &background, const QString &text)
{
    // Every set re-polishes the spin and its editor, also with the same text.
    const QString sheet = QStringLiteral("background:%1;color:%2;").arg(background, text);
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

void NumSpin::setUnitLabel(NumLabel *label, bool linked)
{
    m_unitLabel = label;
    m_unitLabelLinked = linked;
}

QString NumSpin::parameterName() const
{
    switch (m_mode) {
    case SpinQ: return tr("Q值");
    case SpinBandFrequency: return tr("EQ频率");
    case SpinBandGain: return tr("EQ增益");
    case SpinChannelGain: return tr("通道音量");
    case SpinDelayMs:
    case SpinDelayCm:
    case SpinDelayInch: return tr("延时");
    case SpinCrossoverHz: return tr("高低通频率");
    case SpinMainVolume: return tr("主音量");
    case SpinMixLevel: return tr("混音");
    case SpinPhase: return tr("低音相位");
    default: return QString();
    }
}

void NumSpin::setValueChecked(int value)
{
    m_storedValue = value;
    if ((value < m_minimum || value > m_maximum) && DataErrorWarning::take()) {
        const QString info = parameterName() + tr("Pos数据错误：") + QString::number(value);
        // "恢复出厂" erases both units' stored presets: it is asked once more,
        // and a cancel answers as "忽略".
        const bool restore = dataErrorPrompt && dataErrorPrompt(tr("检测到数据错误！"), info) == RestoreFactory
            && factoryReset && factoryReset();
        DataErrorWarning::answered(restore);
    }
    QSpinBox::setValue(m_storedValue);
    lineEdit()->setModified(false);
}

NumSpin::TypedText NumSpin::typedText() const
{
    const QLineEdit *edit = lineEdit();
    return {edit->text(), edit->cursorPosition(), edit->selectionStart(), edit->selectedText().size()};
}

void NumSpin::restoreTypedText(const TypedText &typed)
{
    if (!isVisible() || !isEnabled()) {
        // Gone from view: the text goes with it, the box shows its value.
        QSpinBox::setValue(value());
        lineEdit()->setModified(false);
        return;
    }
    if (!hasFocus()) {
        // Back where the user left it, with no click's selection or signal.
        m_quietFocus = true;
        setFocus(Qt::OtherFocusReason);
        m_quietFocus = false;
    }
    QLineEdit *edit = lineEdit();
    edit->setText(typed.text);
    if (typed.selectionStart >= 0)
        edit->setSelection(typed.selectionStart, typed.selectionLength);
    else
        edit->setCursorPosition(typed.cursor);
    edit->setModified(true);
}

double NumSpin::stepDivisor() const
{
    // A step of 0 would only be a set-up slip; show the raw scale then.
    return m_step == 0.0 ? 1.0 : m_step;
}

QString NumSpin::textFromValue(int v) const
{
    const double s = stepDivisor();
    const int zp = m_zeroPoint;
    const double limitMs = m_maximum == 480 ? 5.0 : 20.0;
    const double ms = v == m_maximum ? limitMs : v * g_msPerDelayStep;
    switch (m_mode) {
    case SpinQ: return fixed(bandwidthQ(v), 3);
    case SpinBandFrequency: return QString::number(v);
    case SpinBandGain:
    case SpinChannelGain: return fixed((v - zp) / s, 1);
    case SpinDelayMs: return fixed(roundHalfUp(ms, 3), 3);
    case SpinDelayCm: return fixed(roundHalfUp(ms * speedOfSound() / 1000.0 * 100.0, 3), 1);
    // One speed of sound at every value, the maximum included.
    case SpinDelayInch: return fixed(roundHalfUp(ms * speedOfSound() / 1000.0 * kInchesPerMetre, 3), 1);
    case SpinCrossoverHz: return QString::number(v) + QStringLiteral("Hz");
    case SpinMainVolume: return sixDigits((v - zp) / s);
    case SpinPercent: return sixDigits(double(zp) - v) + QStringLiteral("%");
    case SpinWholeDb: return QString::number(qint64(v) - zp) + QStringLiteral("dB");
    case SpinMixLevel: {
        if (v == minimum())
            return tr("关闭");
        const double level = v * 0.5 - 48.0;
        return (level > 0 ? QStringLiteral("+") : QString()) + fixed(level, 1);
    }
    case SpinPlain:
    case SpinInteger: return QString::number(v);
    case SpinPhase: return QString::number((qint64(v) - zp) * 2) + QStringLiteral("°");
    case SpinDbuScaled: return sixDigits(v * m_step - zp) + QStringLiteral("dBu");
    case SpinScaled: return sixDigits(v * m_step - zp);
    case SpinRoundedSteps: return sixDigits(roundToInt(v / s));
    case SpinTemperature: return QString::number(v) + QStringLiteral("°C");
    case SpinSlope:
        if (v == 8)
            return tr("关闭");
        return QStringLiteral("-") + QString::number(6 * qint64(v) + 6) + QStringLiteral("dB/Oct");
    case SpinSensitivity: return fixed(v * m_step - zp, 1) + QStringLiteral("dBu");
    default: return QStringLiteral("null");
    }
}

int NumSpin::valueFromDisplayText(const QString &text) const
{
    if (readsOffText() && text == tr("关闭"))
        return minimum();

    // A text that is no number reads as 0 here; the box's own paths keep
    // the value instead (readsAsValue).
    const double n = typedNumber(text).value_or(0.0);
    const double s = stepDivisor();
    const int zp = m_zeroPoint;
    const double limitMs = m_maximum == 480 ? 5.0 : 20.0;
    auto delayFromMs = [&](double ms) {
        return ms >= limitMs ? m_maximum : truncToInt(ms / g_msPerDelayStep + 0.5);
    };
    switch (m_mode) {
    case SpinQ: return bandwidthIndexForQ(n);
    case SpinBandFrequency:
    case SpinCrossoverHz:
    case SpinPlain:
    case SpinInteger:
    case SpinTemperature: return truncToInt(n);
    case SpinBandGain:
    case SpinChannelGain:
    case SpinMainVolume: return truncToInt(n * m_step + zp + 0.5);
    case SpinDelayMs:
        if (n < 0)
            return 0;
        return delayFromMs(n);
    case SpinDelayCm: {
        const double c = speedOfSound();
        const double metres = qBound(0.0, n / 100.0, limitMs * c / 1000.0);
        return delayFromMs(metres * 1000.0 / c);
    }
    case SpinDelayInch: {
        const double c = speedOfSound();
        const double inches = qBound(0.0, n, limitMs * c / 1000.0 * kInchesPerMetre);
        return delayFromMs(inches / kInchesPerMetre * 1000.0 / c);
    }
    case SpinPercent: return truncToInt(zp - n);
    case SpinWholeDb: return truncToInt(n + zp);
    case SpinMixLevel: return truncToInt((n + 48.0) * 2.0);
    case SpinPhase: return truncToInt(n) / 2 + zp;
    case SpinDbuScaled:
    case SpinScaled:
    case SpinSensitivity: return truncToInt((n + zp) / s + 0.5);
    case SpinRoundedSteps: return roundToInt(n * m_step);
    case SpinSlope: return truncToInt(std::fabs(n) / 6.0 - 1.0);
    default: return 0;
    }
}

bool NumSpin::readsOffText() const
{
    switch (m_mode) {
    case SpinBandGain: case SpinChannelGain: case SpinMainVolume: case SpinPercent: case SpinMixLevel:
    case SpinDbuScaled: case SpinScaled: case SpinRoundedSteps: case SpinSlope: case SpinSensitivity:
        return true;
    default:
        return false;
    }
}

QStringList NumSpin::unitsOfMode() const
{
    // What the box or its page shows after the number.
    switch (m_mode) {
    case SpinBandFrequency:
    case SpinCrossoverHz: return {QStringLiteral("Hz")};
    case SpinBandGain:
    case SpinChannelGain:
    case SpinMainVolume:
    case SpinWholeDb:
    case SpinMixLevel: return {QStringLiteral("dB")};
    case SpinDelayMs: return {QStringLiteral("ms")};
    case SpinDelayCm: return {QStringLiteral("cm")};
    case SpinDelayInch: return {QStringLiteral("inch")};
    case SpinPercent: return {QStringLiteral("%")};
    case SpinPhase: return {QString::fromUtf8("°")};
    case SpinDbuScaled:
    case SpinSensitivity: return {QStringLiteral("dBu")};
    case SpinTemperature: return {QString::fromUtf8("°C")};
    case SpinSlope: return {QStringLiteral("dB/Oct")};
    default: return {};
    }
}

std::optional<double> NumSpin::typedNumber(const QString &text) const
{
    // The box's own unit (" sec." in English) is no part of the number.
    QStringList units = unitsOfMode();
    if (!suffix().isEmpty())
        units << suffix();
    return readTypedNumber(text, units, prefix());
}

bool NumSpin::readsAsValue(const QString &text) const
{
    // The off text names the minimum.
    return typedNumber(text).has_value() || (readsOffText() && text == tr("关闭"));
}

int NumSpin::valueFromText(const QString &text) const
{
    // The base class re-reads the shown text on focus loss and Enter; the text
    // it shows for the current value stands for that value, and so does one
    // that is not one number.
    if (text == textFromValue(value()) || !readsAsValue(text))
        return value();
    return valueFromDisplayText(text);
}

QValidator::State NumSpin::validate(QString &input, int &) const
{
    // Every typed key stays in view until the text is taken: then it is the
    // number it shows or it gives the value back. Refusing a key here would
    // drop a sign or digit unseen (" -6" would read as 6).
    return readsAsValue(input) ? QValidator::Acceptable : QValidator::Intermediate;
}

void NumSpin::fixup(QString &) const
{
    // The base class would drop group separators ("1,5" reading as 15).
}

int NumSpin::steppedValue(bool up) const
{
    const int v = value();
    switch (m_mode) {
    case SpinBandGain: {
        const int g = g_eqGainStep == 0 ? 1 : g_eqGainStep;
        return up ? ((v + g) / g) * g : ((v - g) / g) * g;
    }
    case SpinPercent: return up ? v - 1 : v + 1;
    case SpinRoundedSteps: return up ? truncToInt(v + m_step) : truncToInt(v - m_step);
    default: return up ? v + 1 : v - 1;
    }
}

int NumSpin::stepFrequency(bool up)
{
    const int i = nearestFrequencyStep(value());
    int result;
    if (up) {
        const int next = qMin(i + 1, kFrequencySteps - 1);
        result = qMin(int(g_frequencyStepTable[next]), m_maximum);
    } else {
        const int previous = qMax(i - 1, 1);
        result = qMax(int(g_frequencyStepTable[previous]), m_minimum);
    }
    m_storedValue = result;
    return result;
}

void NumSpin::stepUpValue()
{
    stepValue(true);
}

void NumSpin::stepDownValue()
{
    stepValue(false);
}

void NumSpin::stepValue(bool up)
{
    m_steppingUp = up;
    // A step goes on from a typed number.
    if (hasTypedText() && readsAsValue(lineEdit()->text()))
        QSpinBox::setValue(valueFromDisplayText(lineEdit()->text()));
    m_storedValue = value();
    const int next = (m_mode == SpinCrossoverHz && value() > 50) ? stepFrequency(up) : steppedValue(up);
    QSpinBox::setValue(next);
    lineEdit()->setModified(false);
    emit spinValue_Changed(value(), Route);
}

void NumSpin::commitText()
{
    // Typing that left no number or a typo ("", "-", "-3-", "1-2") keeps the
    // value and shows it again: read as 0 it would set 0 dB, 0 ms or 20 Hz.
    const QString text = lineEdit()->text();
    m_storedValue = readsAsValue(text) ? valueFromDisplayText(text) : value();
    QSpinBox::setValue(m_storedValue);
    lineEdit()->setModified(false);
    emit spinValue_Changed(value(), Route);
}

bool NumSpin::hasTypedText() const
{
    // Only the user's edits raise the flag; a value set by the program
    // replaces the text and clears it.
    return lineEdit()->isModified();
}

void NumSpin::commitTypedText()
{
    if (hasTypedText())
        commitText();
}

void NumSpin::focusInEvent(QFocusEvent *event)
{
    if (hasFocus()) {
        if (m_unitLabelLinked && m_unitLabel)
            m_unitLabel->showFocusColor();
        if (!m_quietFocus) {
            QTimer::singleShot(20, this, [this] {
                if (hasFocus())
                    selectAll();
            });
            emit spinClicked(Route);
        }
    }
    QSpinBox::focusInEvent(event);
}

void NumSpin::focusOutEvent(QFocusEvent *event)
{
    if (!hasFocus() && TypedTextHold::keeps(this)) {
        // A refresh moved the focus, not the user: nothing is taken, not
        // even by the base class, which would read the typed text.
        QSpinBox::setValue(value());
        if (m_unitLabelLinked && m_unitLabel)
            m_unitLabel->showNormalColor();
    } else if (!hasFocus()) {
        commitText();
        if (m_unitLabelLinked && m_unitLabel)
            m_unitLabel->showNormalColor();
        emit spinFocusOut();
    }
    clearFocus();
    QSpinBox::focusOutEvent(event);
}

void NumSpin::wheelEvent(QWheelEvent *event)
{
    // Unfocused, the wheel belongs to the parent (a scroll area, say).
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QSpinBox::wheelEvent(event);
}
