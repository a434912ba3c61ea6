#pragma once
// The output equaliser page (page 0 of the main window): crossover panels,
// the 24 output strips and the volume panel on top, the response curve with
// its visibility row and commands, and the ten band strips of the current
// output. It writes only the working image, the bypass images and its own
// globals; the link finds every change by itself.

#include <QList>
#include <QRect>
#include <QWidget>

#include <memory>

class CCFStatic;
class CH_OutRoute;
class Channel_LineDlg;
class EqChannelRow;
class HLP_Dlg;
class MainGain_Dlg;
class NumSpin;
class OutEQControls;
class QScrollArea;
class QTimer;
class QWheelEvent;
class myPushButton;

namespace Ui {
class EQForm;
}

class EQForm : public QWidget
{
    Q_OBJECT
public:
    explicit EQForm(QWidget *parent = nullptr);
    ~EQForm() override;

    void setCurrentChannel(int output);
    void reloadFromRecord(bool skipRedraw);
    void reloadBands(bool refocus);
    void refreshBands();
    void retargetCurve();
    void clearBandSelection();
    void updateClipLamps();
    void updateChannelButtons();
    bool wheelScrollChannels(QWheelEvent *event);
    // The current channel's strip in view, the row left where it stands.
    void keepCurrentStripInView();
    QList<NumSpin *> collectEditableSpins() const;
    void applyTheme();
    void applyButtonImages();
    void retranslate();
    void updateLayout();
    void switchEqMode(int mode);
    void resetEq();
    void unselectOtherChannels();
    // The output Tab makes current: the next one shown that is no bridged
    // pair's second, after 23 the first.
    int nextShownChannel() const;

    // Bridge pairs, joint tuning and the output map (their own issue fills them in).
    void refreshBridgeButton(int pairStart);
    void placeBridgeButtons();
    void unlinkAllChannels(bool clearFlags);
    bool buildLinkGroups(int kind);
    void selectLinkedChannels();
    void setLinkMode(bool on);
    void resetOutputMap();

    MainGain_Dlg *volumePanel() const { return m_volumePanel; }
    CCFStatic *curve() const;
    Channel_LineDlg *curveRow() const;
    QScrollArea *stripScrollArea() const;
    HLP_Dlg *highPassPanel() const { return m_highPassPanel; }
    HLP_Dlg *lowPassPanel() const { return m_lowPassPanel; }
    OutEQControls *bandStrip(int position) const;
    Ui::EQForm *form() const { return ui; }
    QTimer *resortTimer() const { return m_resortTimer; }
    bool bypassPossible() const { return m_bypassPossible != 0; }
    int geqMode() const { return m_geqMode; }
    int selectedBand() const { return m_selectedBand; }
    myPushButton *bridgeButton(int i) const;
    bool scrollAnimationRunning() const;

    // Strip k is bound to output k for the life of the page.
    CH_OutRoute *m_outputStrips[24] = {};

public slots:
    void Changed_EQScorllBar(int output);
    void SLOT_CheckEQByPass();
    void Slot_switch_Route();
    void on_QBtn_EQ_Reset_clicked();
    void on_QBtn_EQ_Bypass_clicked();
    void SLOT_ClearLastEQCtlBGCol();
    void SLOT_UpdateEQData(int band, bool fromStrip = true);
    void SLOT_UpdateEQData2(int band);
    void SLOT_Update_EQMap(int item = -1);
    void Slot_GEQPEQ_clicked();
    void Slot_PBLT_Clicked();
    void on_QBtn_undo_clicked();
    void on_QBtn_redo_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitBridgeButtonWidth(myPushButton *button);
    CH_OutRoute *partnerStrip(const myPushButton *bridgeButton) const;
    void moveBridgeButton(myPushButton *bridgeButton);
    void buildStripRow();
    void buildBandRow();
    void applyFixedSizes();
    void updateUndoButtons();
    void stepHistory(bool forward);
    OutEQControls *stripAt(int position) const;

    MainGain_Dlg *m_volumePanel = nullptr;
    HLP_Dlg *m_highPassPanel = nullptr;
    HLP_Dlg *m_lowPassPanel = nullptr;
    QRect m_curveRect = QRect(QPoint(0, 0), QPoint(-1, -1));
    quint8 m_bypassPossible = 0;
    int m_geqMode = 0;
    int m_selectedStripPos = 0;
    int m_dragStartValue = 0;
    int m_selectedBand = 0;
    QTimer *m_resortTimer = nullptr;
    myPushButton *m_bridgeButtons[4] = {};
    Ui::EQForm *ui = nullptr;
    OutEQControls *m_bandStrips[10] = {};
    std::unique_ptr<EqChannelRow> m_stripRow;
};

extern EQForm *g_outputEqPage;

