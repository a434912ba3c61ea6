#pragma once
// The input equaliser page (page 2 of the main window): the volume panel
// beside the response curve of the current input with its visibility row and
// commands, the six band strips of that input and a scrolling row of the 36
// input strips. It writes only the working image, the bypass images and its
// own globals; the link finds every change by itself.

#include <QList>
#include <QRect>
#include <QWidget>

#include <memory>

class CCFStatic;
class CH_InRoute;
class Channel_InLineDlg;
class EqChannelRow;
class InEQControls;
class MainGain_Dlg;
class NumSpin;
class QScrollArea;
class QTimer;
class QWheelEvent;

namespace Ui {
class InputEQForm;
}

class InputEQForm : public QWidget
{
    Q_OBJECT
public:
    explicit InputEQForm(QWidget *parent = nullptr);
    ~InputEQForm() override;

    void setCurrentChannel(int n);
    void reloadFromRecord();
    void reloadBands(bool refocus);
    void retargetCurve();
    void clearBandSelection();
    void refreshBands();
    void refreshMainGain();
    void applyTheme();
    void applyButtonImages();
    void applyButtonTexts();
    void retranslate();
    void updateChannelButtons();
    void updateClipLamps();
    void updateDelayUnits();
    void updateGroupButtons();
    void switchEqMode();
    QList<NumSpin *> collectEditableSpins() const;
    bool wheelScrollChannels(QWheelEvent *e);
    // The current channel's strip in view, the row left where it stands.
    void keepCurrentStripInView();

    MainGain_Dlg *volumePanel() const;
    CCFStatic *curve() const;
    Channel_InLineDlg *curveRow() const;
    QScrollArea *stripScrollArea() const;
    InEQControls *bandStrip(int position) const;
    Ui::InputEQForm *form() const { return ui; }
    QTimer *resortTimer() const { return m_resortTimer; }
    bool bypassPossible() const { return m_bypassPossible != 0; }
    int geqMode() const { return m_geqMode; }
    int selectedBand() const { return m_selectedBand; }
    int selectedStripPos() const { return m_selectedStripPos; }
    QRect curveRect() const { return m_curveRect; }
    bool scrollAnimationRunning() const;

    // Strip n is bound to input n for the life of the page.
    CH_InRoute *m_inputStrips[36] = {};

public slots:
    void SLOT_Update_EQMap(int mEQ_Num = -1);
    void Changed_EQScorllBar(int m_routeid);
    void SLOT_UpdateEQData2(int mEQ_Num);
    void SLOT_UpdateEQData(int mEQ_Num, bool updateEQMap = true);
    void Slot_GEQPEQ_clicked();
    void SLOT_CheckEQByPass();
    void SLOT_ClearLastEQCtlBGCol();
    void on_QBtn_EQ_Bypass_clicked();
    void on_QBtn_EQ_Reset_clicked();
    void on_QBtn_undo_clicked();
    void on_QBtn_redo_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildBandRow();
    void buildStripRow();
    void stepHistory(bool forward);
    void updateUndoButtons();
    InEQControls *stripAt(int position) const;

    QRect m_curveRect = QRect(QPoint(0, 0), QPoint(-1, -1));
    quint8 m_bypassPossible = 0;
    int m_geqMode = 0;
    int m_selectedStripPos = 0;
    int m_selectedBand = 0;
    QTimer *m_resortTimer = nullptr;
    int m_dragStartValue = 0;
    InEQControls *m_bandStrips[6] = {};
    Ui::InputEQForm *ui = nullptr;
    std::unique_ptr<EqChannelRow> m_stripRow;
};

extern InputEQForm *g_inputEqPage;
