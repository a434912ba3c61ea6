#pragma once
// The vertical strip of one input channel on the input EQ page: channel
// button, delay with slider and step buttons, reset/restore, the delay link
// groups A..C, phase and a clip lamp. Delay edits go through the edit core
// and refresh the strips of the inputs they moved
// (g_inputEqPage->m_inputStrips).

#include <QList>
#include <QString>
#include <QWidget>

class QTimer;
class myPushButton;

namespace Ui {
class CH_InRoute;
}

class CH_InRoute : public QWidget
{
    Q_OBJECT
public:
    explicit CH_InRoute(QWidget *parent = nullptr);
    ~CH_InRoute() override;

    void setChannel(int n);
    int channel() const { return m_channel; }
    void setChannelSelected(bool selected);
    void updateFromImage();
    void updateDelay();
    void updateDelayUnit();
    void updateGroupButtons();
    void showClipLevel(int level);
    void applyTheme();
    void retranslateTexts();

    void applyDelayChange();

    // The name a strip shows for input n.
    static QString inputName(int n);

    Ui::CH_InRoute *form() const { return m_ui; }
    int delayDelta() const { return m_delayDelta; }
    QString delayImageDir() const { return m_delayImageDir; }

signals:
    void sig_Pressed();
    void mouseMove(int dx);
    void updateEQMap();

public slots:
    void on_QButton_CH_clicked();
    void on_QCH_B_Pharse_clicked();
    void on_QBtn_bypass_clicked();
    void Slot_GroundBtn_Clicked();
    void On_SPDelay_Changed(int nDelay);
    void On_SliderDelay_Changed(int nDelay);
    void QBtn_Delay_Add_clicked();
    void QBtn_Delay_Redu_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int storedDelay() const;
    void delayEdited(int delay);
    static void refreshDelays(const QVector<int> &inputs);

    Ui::CH_InRoute *m_ui = nullptr;
    QTimer *m_clipTimer = nullptr;
    QList<myPushButton *> m_groupButtons;
    QString m_delayImageDir;
    int m_channel = 0;
    int m_delayDelta = 0;
    bool m_pressed = false;
    int m_pressX = 0;
};
