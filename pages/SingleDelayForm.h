#pragma once
// One column of the delay page: delay (or distance), gain, mute, phase, the
// delay link group A..D and the reset button of one output. Edits write the
// working image and spread to the bridge partner and the delay link group.

#include <QList>
#include <QWidget>

class QLabel;
class myPushButton;
class NumSpin;
class PixmapSlider;

namespace Ui {
class SingleDelayForm;
}

class SingleDelayForm : public QWidget
{
    Q_OBJECT
public:
    explicit SingleDelayForm(QWidget *parent = nullptr);
    ~SingleDelayForm() override;

    void setChannel(int output);
    int channel() const { return m_output; }
    void refreshAll();
    void refreshDelay();
    void updateGain();
    void updateResetButton();
    void updateGroupButtons();
    void updateMuteButton();
    void updatePhaseButton();
    void setChannelSelected(bool selected);
    void setBridgedOverlay(bool on);
    void updateDelayUnit();
    void applyTheme();
    void retranslate();

    // For the page, the tests and the focus list.
    NumSpin *delaySpin() const;
    NumSpin *gainSpin() const;
    PixmapSlider *delaySlider() const;
    PixmapSlider *gainSlider() const;
    myPushButton *channelButton() const;
    myPushButton *resetButton() const;
    myPushButton *muteButton() const;
    myPushButton *phaseButton() const;
    const QList<myPushButton *> &groupButtons() const { return m_groupButtons; }
    QLabel *veil() const { return m_veil; }
    QLabel *unitLabel() const;

public slots:
    void Click_CH_DelayBTN();
    void SLOT_SpinMSDelayChanged(int value);
    void SLOT_SliderDelayChanged(int value);
    void SLOT_DelayAdd();
    void SLOT_DelayRedu();
    void SLOT_GainAdd();
    void SLOT_GainRedu();
    void on_QCH_B_Pharse_clicked();
    void on_QCH_B_Mute_clicked();
    void Slot_GroundBtn_Clicked();
    void on_QBtn_delaypass_clicked();
    void On_Change_GainToSlider(int value);
    void On_Change_GainToSpin(int value);

private:
    void delayEdited(int value, bool fromSlider);
    void gainEdited(int value, bool fromSlider);
    void applyDelayChange(int value);
    void applyDistanceChange(int value);
    void applyGainChange(int value);
    void veilStyle();

    Ui::SingleDelayForm *m_ui;
    int m_output = -1;
    int m_gainDelta = 0;
    int m_delayDelta = 0;
    QString m_imageDir;
    QLabel *m_veil = nullptr;
    QList<myPushButton *> m_groupButtons;
};
