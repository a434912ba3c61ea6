#pragma once
// The editor of one input equaliser band: number, gain slider and spin,
// frequency, Q, bypass and all-pass. It edits its band of g_workImage at
// once through the edit core, which spreads the edit to the input's band
// link group while the EQ link kind is on, and tells the input EQ page by
// signals. The page places six of them.

#include "eq/EqStripControls.h"

#include <QString>
#include <QWidget>

namespace Ui {
class InEQControls;
}

class InEQControls : public QWidget
{
    Q_OBJECT
public:
    explicit InEQControls(QWidget *parent = nullptr);
    ~InEQControls() override;

    void setBand(int band, int position);
    int band() const { return m_band; }
    int channel() const { return m_channel; }

    void refreshFromRecord();
    void refreshControlState();
    void setGeqMode(int mode);
    void updateBypassButton();
    void applyTheme();
    void setNumberHighlight(bool on);
    void setSliderDisabledColor(const QString &colour);
    void focusGainSpin();
    void focusFrequencySpin();

    void applyGain(int code);
    void applyFrequency(int hertz);
    void applyBandwidth(int index);

    Ui::InEQControls *form() const { return ui; }

    // The page binds the strip to the current input before a reload.
    int m_channel = 0;

signals:
    void mouseEntered();
    void eqChanged(int band);
    void submit_DB_Changed();
    void clearLastBGCol();
    void updateEQMap(int band);
    void freqChanged();

public slots:
    void On_Change_EQFreq(int m_Freq);
    void On_Change_EditDB(int m_dB);
    void On_ChangeSliderDB(int m_dB);
    void On_Change_EQBW(int m_BW);
    void submit_EQ_Changed();
    void ChangeBGCol(bool mflag = true);
    void ClearBGCol(bool mflag = true);
    void on_QB_ByPass_clicked();
    void Slot_Allpass_Clicked();

private:
    bool bound() const;
    bool geqMode() const;
    bool isAllpass() const;
    void paintSpins(bool highlighted);

    Ui::InEQControls *ui;
    int m_band = 0;
    EqStripControls m_controls;
};
