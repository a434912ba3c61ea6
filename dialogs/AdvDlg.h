#pragma once
// The advanced settings dialog: noise gate, main-source attenuation, power-on
// and power-off delays, temperature protection and the Q unify of all
// output or all input bands. The main window creates it once, hidden, and
// shows it without modality.

#include "dialogs/TitleDrag.h"

#include <QDialog>
#include <QList>

class NumSpin;
class QKeyEvent;

namespace Ui {
class AdvDlg;
}

class AdvDlg : public QDialog
{
    Q_OBJECT
public:
    explicit AdvDlg(QWidget *parent = nullptr);
    ~AdvDlg() override;

    void refreshFromData();
    void refreshOutputQValue();
    void refreshInputQValue();
    void retranslate();
    // The switches' images of the current theme.
    void applyTheme();
    // Arrow and Enter keys among the five spins; true when the key was used.
    bool handleKey(QKeyEvent *event);
    QList<NumSpin *> spinBoxes() const { return m_spins; }

public slots:
    void SLOT_MainSourceDec(int value);
    void SLOT_DelayOn_Click(int value);
    void SLOT_MixDelayOpen(int value);
    void On_Change_EQBW(int value);
    void On_Change_InEQBW(int value);
    void on_QBtn_Noise_clicked();
    void on_QBtn_AMP_clicked();
    void on_QB_CloseDlg_clicked();
    void SLOT_MixerStart(int value);
    void SLOT_InputNoiseFunc(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QList<NumSpin *> m_spins;
    Ui::AdvDlg *m_ui;
    TitleDrag m_drag;
};
