#pragma once
// The vertical strip of one output channel: channel button, speaker position,
// gain with a slider, phase, mute, solo, delay and a clip lamp. Edits go
// through the edit core; the strip refreshes what the core says changed, on
// itself, its siblings (g_outputEqPage->m_outputStrips), the delay page rows
// and the subwoofer panel.

#include "channels/EditCore.h"

#include <QWidget>

class QLabel;
class QTimer;

namespace Ui {
class CH_OutRoute;
}

class CH_OutRoute : public QWidget
{
    Q_OBJECT
public:
    explicit CH_OutRoute(QWidget *parent = nullptr);
    ~CH_OutRoute() override;

    void setChannel(int n);
    int channel() const { return m_channel; }
    void setChannelSelected(bool selected);
    // Repaints the strip when it became or stopped being the current output
    // since its last paint.
    void refreshCurrentMark();
    void updateFromImage();
    void updateGain();
    void updateMuteButton();
    void updatePhaseButton();
    void setSoloSelected(bool selected);
    void updateDelay();
    void updateDelayUnit();
    void updatePhaseSpin();
    void updateTypeText();
    void setTypeButtonLocked(bool locked);
    void showClipLevel(int level);
    void setBridgedOverlay(bool on);
    void applyTheme();
    void retranslateTexts();

    void applyGainChange();
    void applyDelayChange();

    // Refreshes every strip, delay-page row and the subwoofer panel an edit
    // changed (the strips through g_outputEqPage).
    static void refreshChanged(const OutputChanges &changes, bool subVolume);
    // MainGain_Dlg::updateSubVolume of the output page's panel, counted so a
    // test can tell the strips asked for it.
    static void refreshSubVolume();
    static int subVolumeRefreshes();

    Ui::CH_OutRoute *form() const { return m_ui; }
    QLabel *bridgedOverlay() const { return m_overlay; }
    int gainDelta() const { return m_gainDelta; }
    int delayDelta() const { return m_delayDelta; }

signals:
    void updateEQMap();
    void sig_Pressed();
    void mouseMove(int dx);

public slots:
    void on_QButton_CH_clicked();
    void on_QCH_B_Pharse_clicked();
    void on_QCH_B_Mute_clicked();
    void on_QBtn_Solo_clicked();
    void On_Change_GainToSlider(int m_Gain);
    void On_Change_GainToSpin(int m_Gain);
    void On_SPDelay_Changed(int nDelay);
    void SLOT_PhaseSpinvalueChanged(int mphase);
    void On_CHType_Changed();
    void Slot_UpdateEQMap();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void gainEdited(int code);
    QString overlayStyle() const;

    Ui::CH_OutRoute *m_ui = nullptr;
    QTimer *m_eqMapTimer = nullptr;
    QLabel *m_overlay = nullptr;
    QTimer *m_clipTimer = nullptr;
    int m_channel = 0;
    int m_gainDelta = 0;
    int m_delayDelta = 0;
    // Whether the last paint showed the strip as the current output.
    bool m_paintedCurrent = false;
    bool m_pressed = false;
    int m_pressX = 0;
};
