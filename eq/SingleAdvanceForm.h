#pragma once
// Reserve: one output's two extra filters, a shelf (record entry 11) and an
// all-pass (entry 12). Spins write their field directly, without link groups;
// the reset button swaps both filters with the defaults and back.

#include <QList>
#include <QWidget>

class ComBoxBtn;
class myPushButton;
class NumSpin;

namespace Ui {
class SingleAdvanceForm;
}

class SingleAdvanceForm : public QWidget
{
    Q_OBJECT
public:
    // Combo-box changes are ignored this long after a reload or a language change.
    static constexpr int kHoldMs = 1000;

    explicit SingleAdvanceForm(QWidget *parent = nullptr);
    ~SingleAdvanceForm() override;

    void setChannel(int output);
    int channel() const { return m_channel; }
    void reload();
    void setChannelSelected(bool selected);
    void applyTheme();
    void retranslate();
    // The spins of the filters that are switched on, for the keyboard list.
    QList<NumSpin *> editableSpins() const;
    bool isHolding() const { return m_hold != 0; }

    NumSpin *shelfFrequencySpin() const;
    NumSpin *shelfGainSpin() const;
    NumSpin *allPassFrequencySpin() const;
    NumSpin *allPassBandwidthSpin() const;
    ComBoxBtn *shelfCombo() const;
    ComBoxBtn *filterCombo() const;
    myPushButton *channelButton() const;
    myPushButton *resetButton() const;

public slots:
    void on_QBtn_CH_DelayBTN_clicked();
    void On_Change_EQFreq(int m_Freq);
    void On_Change_EditDB(int m_dB);
    void On_Change_EQFreq2(int m_Freq);
    void On_Change_EQBW(int m_BW);
    void on_comboBox_shelf_currentIndexChanged(int index);
    void on_comboBox_filter_currentIndexChanged(int index);
    void on_QBtn_delaypass_clicked();

private:
    void holdComboChanges();
    void fillCombos();
    void showFilterStates(quint8 shelf, quint8 filter);
    void updateFocusList();

    Ui::SingleAdvanceForm *m_ui;
    int m_channel = -1;
    quint8 m_hold = 0;
};
