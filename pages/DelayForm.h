#pragma once
// The delay page (page 3 of the main window): 24 SingleDelayForm rows on a
// sub-page per unit, the delay unit of every delay display, the distance
// mode, the delay link groups and one bridge button per bridgeable pair.

#include "device/PageState.h" // g_delayUnit and the other delay globals

#include <QList>
#include <QPoint>
#include <QWidget>

class myPushButton;
class NumSpin;
class SingleDelayForm;

namespace Ui {
class DelayForm;
}

class DelayForm : public QWidget
{
    Q_OBJECT
public:
    explicit DelayForm(QWidget *parent = nullptr);
    ~DelayForm() override;

    void applyTheme();
    void retranslate();
    void refreshFromImage();
    void placeBridgeButtons();
    void updateChannelLayout();
    void clearDelayLinks();
    void markCurrentChannel(bool selected);
    // The row of that output re-reads its gain (SingleDelayForm::updateGain).
    void updateRowGain(int output);
    void highlightLinkedRows();
    void updateBridgeButton(int pairStart);
    QPoint bridgeButtonPosition(int pairStart) const;
    QList<NumSpin *> spinBoxes() const;
    void syncDelayUnit();
    void refreshRowDelay(int output);
    void delaysToDistances(bool recompute);
    void distancesToDelays();

    // The row of an output; null outside 0..23.
    SingleDelayForm *row(int output) const;
    const QList<myPushButton *> &bridgeButtons() const { return m_bridgeButtons; }
    bool unitChangeGuard() const { return m_unitChangeGuard; }

public slots:
    void SLOT_ChannelID_Changed(int output);
    void Slot_PBLT_Clicked();
    void on_QBtn_Reset_Link_clicked();
    void on_QCombox_DelayUint_currentIndexChanged(int index);
    void on_QBtn_model_switch_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildSubPages();
    void setUnitItems();

    Ui::DelayForm *m_ui;
    QList<SingleDelayForm *> m_rows;
    QList<myPushButton *> m_bridgeButtons;
    bool m_unitChangeGuard = false;
};

extern DelayForm *g_delayForm;
