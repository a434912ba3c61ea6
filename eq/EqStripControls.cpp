/*
 * Sets up, colours and enables the controls of one band strip through pointers that bind has to
 * fill first. applyTheme stores the colours that paintSpins later reads, so it must run before the
 * first painting and again on a theme change, followed by a repaint of the spins. The lit state of
 * the band number is remembered here, while the strip passes in its own highlight, GEQ and
 * all-pass state on each call.
 */
#include "eq/EqStripControls.h"

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/FilterTypes.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "widgets/NumLabel.h"
#include "widgets/myPushButton.h"

void EqStripControls::setupRanges(int gainMin, int gainMax) const
{
    const int height = int(30 * g_uiScale);
    m_freq->setMode(SpinBandFrequency);
    m_freq->setLimits(kBandFrequencyMin, kBandFrequencyMax);
    m_freq->setStep(1);
    m_freq->setFixedHeight(height);

    m_q->setMode(SpinQ);
    m_q->setLimits(0, 295);
    m_q->setStep(1);
    m_q->setFixedHeight(height);

    m_gain->setMode(SpinBandGain);
    m_gain->setLimits(gainMin, gainMax);
    m_gain->setStep(10);
    m_gain->setZeroPoint(kGainZero);
    m_gain->setFixedHeight(height);

    // The slider takes the same raw limits as the gain spin, so the two can exchange values
    // without conversion.
    m_slider->setRange(gainMin, gainMax);
    m_slider->setThumbPixmaps(g_themeOutputDir + QStringLiteral("Out_Gain_Thumb"),
                              g_themeOutputDir + QStringLiteral("Out_Gain_Thumb"));
    m_slider->setMargins(2, 0, 0, 0);
    m_slider->setBuddy(m_gain, true);

    m_bypass->buddy = m_gain;
    m_number->setTextColor(numberColour());
    m_number->setFixedHeight(int(24 * g_uiScale));
}

void EqStripControls::applyTheme(const QString &darkSliderDisabled)
{
    const bool gray = g_themeIndex != 0;
    m_background = gray ? QStringLiteral("#fff") : QStringLiteral("#222222");
    m_highlightBackground = gray ? QStringLiteral("#fff9e6") : QStringLiteral("#312817");
    m_normalText = gray ? QStringLiteral("#181818") : QStringLiteral("#fff");
    m_highlightText = gray ? QStringLiteral("#000") : QStringLiteral("#ce9a04");
    m_disabledText = gray ? QStringLiteral("#8f8d8d") : QStringLiteral("#727272");

    // The number's colour depends on the theme as well as on its state, so the remembered state is
    // applied again.
    setNumberHighlight(m_numberLit);

    const QString dir = g_themeOutputDir;
    m_slider->setGroovePixmaps(dir + QStringLiteral("EQ2"), dir + QStringLiteral("EQ"));
    m_slider->setThumbPixmaps(dir + QStringLiteral("Out_Gain_Thumb"), dir + QStringLiteral("Out_Gain_Thumb"));
    m_slider->setDisabledColor(gray ? QStringLiteral("#eaeaea") : darkSliderDisabled);
    for (myPushButton *b : {m_bypass, m_allpass})
        b->setPixmaps(dir + QStringLiteral("EQByPass_Normal"), dir + QStringLiteral("EQByPass_Normal"),
                      dir + QStringLiteral("EQByPass_Sel"), dir + QStringLiteral("EQByPass_Sel"));
}

void EqStripControls::paintSpins(bool highlighted, bool geq) const
{
    // A highlighted strip whose spins have all lost the focus is painted in the normal colours.
    const bool lit = highlighted && (m_freq->hasFocus() || m_q->hasFocus() || m_gain->hasFocus());
    for (NumSpin *spin : {m_freq, m_q}) {
        // GEQ mode wins over the highlight here, while the gain spin below can still light up
        // because it stays editable in that mode.
        if (geq)
            spin->setColors(m_background, m_disabledText);
        else if (lit)
            spin->setColors(m_highlightBackground, m_highlightText);
        else
            spin->setColors(m_background, m_normalText);
    }
    // The colour follows the spin's real enabled state, so enableControls has to run before
    // paintSpins or the gain keeps its old look.
    const bool enabled = m_gain->isEnabled();
    if (lit && enabled)
        m_gain->setColors(m_highlightBackground, m_highlightText);
    else
        m_gain->setColors(m_background, enabled ? m_normalText : m_disabledText);
}

void EqStripControls::enableControls(bool geq, bool allpass) const
{
    m_freq->setEnabled(!geq);
    m_q->setEnabled(!geq);
    m_slider->setEnabled(!allpass);
    m_gain->setEnabled(!allpass);
    // The all-pass button is left out on purpose of this list: it stays clickable, so the user can
    // leave all-pass again.
    m_bypass->setEnabled(!allpass);
}

// The numbers are small (9 px at laptop scales), where the glyphs never reach
// their full colour: the grey reads 4.5:1 on the black page; on the gray
// theme's white panel a lone "1" astride two pixel columns needs black.
QString EqStripControls::numberColour()
{
    return g_themeIndex != 0 ? QStringLiteral("#000000") : QStringLiteral("#909090");
}

void EqStripControls::setNumberHighlight(bool on) const
{
    // The gray theme's amber reads 2.9:1 on the white band panel: darkened
    // to what its small number reads in.
    m_number->ensurePolished();
    // The contrast is worked out for the label's own font, which is final only after the polish
    // above.
    const QString lit = g_themeIndex != 0
        ? readableTextColour(QColor("#c08f02"), QColor("#ffffff"), m_number->font()).name()
        : QStringLiteral("#ffbe00");
    m_numberLit = on;
    m_number->setTextColor(on ? lit : numberColour());
}
