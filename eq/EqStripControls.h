#pragma once
// What the input and output band strips do alike with their controls: the
// spin ranges and slider setup, the theme images and spin colours, how GEQ
// mode and an all-pass band enable the controls, the band number's
// highlight and the wiring of the controls to the strip's slots. The
// strips keep their own records and edit rules and call these.

#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QString>

class NumLabel;

class EqStripControls
{
public:
    // Binds to a strip form; both forms name their controls alike.
    template <class Form>
    void bind(Form *ui)
    {
        m_freq = ui->QSpin_Freq;
        m_q = ui->QSpin_EQBW;
        m_gain = ui->QSpin_EQDB;
        m_slider = ui->QSlider_DB;
        m_bypass = ui->QB_ByPass;
        m_allpass = ui->QB_allpass;
        m_number = ui->QLabel_EQ_Number;
    }

    // The spins and the slider feed the strip's slots; clicking a spin
    // highlights the strip, leaving it records the edit.
    template <class Strip>
    void connectTo(Strip *strip) const
    {
        QObject::connect(m_freq, &NumSpin::spinValue_Changed, strip, [strip](int v) { strip->On_Change_EQFreq(v); });
        QObject::connect(m_q, &NumSpin::spinValue_Changed, strip, [strip](int v) { strip->On_Change_EQBW(v); });
        QObject::connect(m_gain, &NumSpin::spinValue_Changed, strip, [strip](int v) { strip->On_Change_EditDB(v); });
        for (NumSpin *spin : {m_freq, m_q, m_gain}) {
            QObject::connect(spin, &NumSpin::spinClicked, strip, [strip] { strip->ChangeBGCol(true); });
            QObject::connect(spin, &NumSpin::spinFocusOut, strip, [strip] { strip->ClearBGCol(true); });
        }
        QObject::connect(m_allpass, &QPushButton::clicked, strip, &Strip::Slot_Allpass_Clicked);
        QObject::connect(m_slider, &PixmapSlider::valueChanged, strip, &Strip::On_ChangeSliderDB);
        QObject::connect(m_slider, &PixmapSlider::sliderFocusOut, strip, [strip] { strip->ClearBGCol(true); });
    }

    // Ranges, steps and heights; the gain spin and slider span gainMin..gainMax.
    void setupRanges(int gainMin, int gainMax) const;

    // The theme's spin colours and images; darkSliderDisabled is the
    // slider's disabled colour in the dark theme.
    void applyTheme(const QString &darkSliderDisabled);

    // Frequency and Q look disabled in GEQ mode, the gain spin while
    // disabled; highlighted only while one of the strip's spins has the focus.
    void paintSpins(bool highlighted, bool geq) const;

    // GEQ mode fixes frequency and Q; an all-pass band has no gain to edit.
    void enableControls(bool geq, bool allpass) const;

    void setNumberHighlight(bool on) const;

private:
    static QString numberColour();

    NumSpin *m_freq = nullptr;
    NumSpin *m_q = nullptr;
    NumSpin *m_gain = nullptr;
    PixmapSlider *m_slider = nullptr;
    myPushButton *m_bypass = nullptr;
    myPushButton *m_allpass = nullptr;
    NumLabel *m_number = nullptr;
    mutable bool m_numberLit = false;

    QString m_background;
    QString m_highlightBackground;
    QString m_normalText;
    QString m_highlightText;
    QString m_disabledText;
};
