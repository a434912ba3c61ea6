#pragma once
// The number field of every page: a spin box without arrows whose value is a
// raw device code and whose text shows it in engineering units, by display
// mode (NumSpinMode 0..20).

#include "device/NumSpinMode.h"
#include "widgets/DataErrorWarning.h"

#include <QSpinBox>
#include <QStringList>
#include <functional>
#include <optional>

class NumLabel;

class NumSpin : public QSpinBox
{
    Q_OBJECT
public:
    enum DataErrorChoice { IgnoreDataError, RestoreFactory };
    // Asks the user about an out-of-range value. The default shows the standard
    // warning box; tests replace it so nothing blocks.
    static std::function<DataErrorChoice(const QString &text, const QString &informativeText)>
        dataErrorPrompt;
    static DataErrorChoice showDataErrorBox(const QString &text, const QString &informativeText);
    // The factory reset behind "恢复出厂": it asks once more (it erases both
    // units' stored presets) and says whether it was confirmed. The main
    // window fills it; left empty, the choice answers as "忽略".
    static std::function<bool()> factoryReset;

    explicit NumSpin(QWidget *parent = nullptr);

    // mode: a NumSpinMode; a number above 20 shows "null".
    void setMode(int mode, bool refresh = false);
    int mode() const { return m_mode; }
    void setStep(double step);
    void setZeroPoint(double zeroPoint);
    void setLimits(int minimum, int maximum);
    // Loads a value of the image; outside the limits the data-error warning
    // comes first (once per image).
    void setValueChecked(int value);
    void setColors(const QString &background, const QString &text);
    void setUnitLabel(NumLabel *label, bool linked);

    void stepUpValue();
    void stepDownValue();
    void commitText();
    // Whether the box shows text the user typed and nothing has taken yet.
    bool hasTypedText() const;
    // commitText when the box holds typed text; a key that leaves the box or
    // switches what it shows runs this first.
    void commitTypedText();

    // What the user is typing, with the caret, to be put back by a
    // TypedTextHold after a refresh (focus included, without a click's
    // selection or spinClicked).
    struct TypedText {
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };
    TypedText typedText() const;
    void restoreTypedText(const TypedText &typed);

    QString textFromValue(int value) const override;
    int valueFromDisplayText(const QString &text) const;
    // Acceptable when the text reads as a value, else Intermediate: nothing
    // typed is ever refused.
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

    int Route = -1;

signals:
    void spinValue_Changed(int value, int route = -1);
    void spinClicked(int route = -1);
    void spinFocusOut();

protected:
    int valueFromText(const QString &text) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void stepValue(bool up);
    int steppedValue(bool up) const;
    int stepFrequency(bool up);
    QString parameterName() const;
    bool readsOffText() const;
    QStringList unitsOfMode() const;
    // The one number the text is in this box (readTypedNumber), if any.
    std::optional<double> typedNumber(const QString &text) const;
    bool readsAsValue(const QString &text) const;
    double stepDivisor() const;

    NumLabel *m_unitLabel = nullptr;
    int m_storedValue = 0;
    int m_mode = 0;
    int m_minimum = 0;
    int m_maximum = 99;
    double m_step = 1.0;
    int m_zeroPoint = 0;
    bool m_steppingUp = false;
    bool m_unitLabelLinked = false;
    bool m_quietFocus = false;
};
