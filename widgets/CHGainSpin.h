/*
 * Declares a spin box whose limits, step, offset and value live in its own members, apart from the
 * range and value of QSpinBox. Callers set and read raw values; the overrides convert between
 * those and the shown text.
 */
#pragma once
// A gain spin drawn as a ring gauge. No page builds it.

#include <QSpinBox>
#include <optional>

class CHGainSpin : public QSpinBox
{
    Q_OBJECT
public:
    explicit CHGainSpin(QWidget *parent = nullptr);

    void setGaugeRange(int minimum, int maximum);
    // The raw value per shown unit; values below 1 count as 1.
    void setStep(int step);
    // Counted in shown units, not raw ones: it is subtracted after the division by the step.
    void setOffset(int offset);
    void setOffsetLeftOut(bool leftOut);
    // Takes the value as given, without clamping or emitting spinValue_Changed.
    void setGaugeValue(int value);
    int gaugeValue() const { return m_value; }
    int arcAngle() const { return m_arcAngle; }

    void stepBy(int steps) override;

signals:
    void spinClicked();
    void spinValue_Changed();
    void rightButtonClicked(QPoint globalPos);

public slots:
    void RightButtonMenuClicked(const QPoint &pos);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &input) const override;
    // Both directions stay open at the limits, because stepBy does the clamping.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int effectiveOffset() const { return m_offsetLeftOut ? 0 : m_offset; }
    std::optional<double> typedNumber(const QString &text) const;

    // Degrees, derived from m_value and m_maximum in setGaugeValue.
    int m_arcAngle = 0;
    int m_maximum = 100;
    int m_minimum = 0;
    int m_step = 1;
    int m_offset = 0;
    int m_value = 0;
    bool m_offsetLeftOut = false;
};
