#pragma once
// The whole-unit equaliser page (page 5 of the main window): the ten-band
// equaliser of the shown unit's last output record (output 11 or 23, which
// no output strip shows), its curve, the volume panel and the clip
// indicators of every output. No strips, bridges, joint tuning or crossover.

#include <QList>
#include <QRect>
#include <QWidget>

class ClipForm;
class NumSpin;
class OutEQControls;
class QTimer;

namespace Ui {
class EQGlobalForm;
}

class EQGlobalForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBandCount = 10;
    static constexpr int kClipCount = 24;

    explicit EQGlobalForm(QWidget *parent = nullptr);
    ~EQGlobalForm() override;

    void reloadFromRecord(bool noRedraw);
    void retargetCurve();
    void clearBandSelection();
    void refreshBands();
    void refreshMainGain();
    void updateChannelList();
    void updateClipLamps();
    void updateLayout();
    void applyTheme();
    void retranslate();
    QList<NumSpin *> collectEditableSpins() const;
    // After the image was replaced: the record's first undo snapshot from
    // the new data (output 23's as well while a second unit is there).
    static void startHistoryFromImage();

    Ui::EQGlobalForm *form() const { return ui; }
    OutEQControls *bandStrip(int position) const;
    ClipForm *clipForm(int output) const;
    QTimer *resortTimer() const { return m_resortTimer; }
    bool bypassPossible() const { return m_bypassPossible != 0; }
    int geqMode() const { return m_geqMode; }
    int selectedBand() const { return m_selectedBand; }

public slots:
    void SLOT_CheckEQByPass();
    void SLOT_UpdateEQData(int mEQ_Num, bool updateEQMap = true);
    void SLOT_UpdateEQData2(int mEQ_Num);
    void SLOT_Update_EQMap(int mEQ_Num = -1);
    void Slot_GEQPEQ_clicked();
    void on_QBtn_EQ_Reset_clicked();
    void on_QBtn_EQ_Bypass_clicked();
    void on_QBtn_undo_clicked();
    void on_QBtn_redo_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadBands(bool refocus);
    void resetEq();
    void switchEqMode(int mode);
    void applyButtonImages();
    void applyButtonTexts();
    void buildBandRow();
    void buildClipRow();
    void stepHistory(bool forward);
    void updateUndoButtons();
    OutEQControls *stripAt(int position) const;

    Ui::EQGlobalForm *ui = nullptr;
    QRect m_curveRect = QRect(QPoint(0, 0), QPoint(-1, -1));
    quint8 m_bypassPossible = 0;
    int m_geqMode = 0;
    int m_selectedStripPos = 0;
    int m_selectedBand = 0;
    QTimer *m_resortTimer = nullptr;
    ClipForm *m_clipForms[kClipCount] = {};
    OutEQControls *m_bandStrips[kBandCount] = {};
};

// The one whole-unit page; set by its constructor, cleared by its destructor.
extern EQGlobalForm *g_eqGlobalForm;
