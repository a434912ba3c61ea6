#pragma once
// The editor of one output equaliser band: number, gain slider and spin,
// frequency, Q, bypass and allpass. It edits its band of g_workImage at once,
// spreads the edit to the EQ-linked outputs and bridge partners, and tells
// its page by signals. The output and whole-unit EQ pages place ten of them.

#include "eq/EqStripControls.h"

#include <QString>
#include <QWidget>

namespace Ui {
class OutEQControls;
}

class OutEQControls : public QWidget
{
    Q_OBJECT
public:
    explicit OutEQControls(QWidget *parent = nullptr);
    ~OutEQControls() override;

    void setBand(int band, int position);
    int band() const { return m_band; }
    void setChannel(int output) { m_channel = output; }
    int channel() const { return m_channel; }

    void refreshFromRecord();
    void refreshControlState();
    void setGeqMode(bool geq);
    void updateBypassButton();
    void applyTheme();
    void setNumberHighlight(bool on);
    void setAllpassHidden(bool hidden);
    void focusGainSpin();
    void focusFrequencySpin();
    void setSliderDisabledColor(const QString &colour);

    void applyGain(int code);
    void applyFrequency(int hertz);
    void applyBandwidth(int index);

    Ui::OutEQControls *form() const { return ui; }

signals:
    void mouseEntered();
    void eqChanged(int band);
    void submit_DB_Changed();
    void clearLastBGCol();
    void updateEQMap(int band);
    void freqChanged();

public slots:
    void On_Change_EQFreq(int hertz);
    void On_Change_EditDB(int code);
    void On_ChangeSliderDB(int code);
    void On_Change_EQBW(int index);
    void submit_EQ_Changed();
    void ChangeBGCol(bool notify = true);
    void ClearBGCol(bool snapshot = true);
    void on_QB_ByPass_clicked();
    void Slot_Allpass_Clicked();

private:
    bool bound() const;
    bool geqMode() const;
    bool isAllpass() const;
    void paintSpins(bool highlighted);

    Ui::OutEQControls *ui;
    int m_band = 0;
    int m_channel = 0;
    EqStripControls m_controls;
};
