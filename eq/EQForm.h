#pragma once
// The output equaliser page (page 0 of the main window) with its volume panel.

#include <QList>
#include <QWidget>

class CCFStatic;
class CH_OutRoute;
class Channel_LineDlg;
class MainGain_Dlg;
class NumSpin;
class QScrollArea;
class QWheelEvent;

class EQForm : public QWidget
{
    Q_OBJECT
public:
    explicit EQForm(QWidget *parent = nullptr);
    ~EQForm() override;

    void reloadFromRecord(bool keepLock);
    void retargetCurve();
    void updateLayout();
    void clearBandSelection();
    void unlinkAllChannels(bool refresh);
    void setCurrentChannel(int output);
    void updateChannelButtons();
    QList<NumSpin *> collectEditableSpins() const;
    bool wheelScrollChannels(QWheelEvent *event);
    void applyTheme();
    void retranslate();
    void refreshBands();
    void resetOutputMap();
    bool buildLinkGroups(int kind);
    void selectLinkedChannels();
    void setLinkMode(bool on);
    void updateClipLamps();
    MainGain_Dlg *volumePanel() const;

    // --- Output strips and curve-visibility row -------------------------------
    // Strip k is bound to output k for the life of the page.
    CH_OutRoute *m_outputStrips[24] = {};
    QScrollArea *stripScrollArea() const { return m_stripScroll; }
    Channel_LineDlg *curveRow() const { return m_curveRow; }

    // --- Response curve ("QOutputEQ_Map") until the page's form takes it ---
    CCFStatic *curve() const { return m_curve; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCurve();
    CCFStatic *m_curve = nullptr;
    // --- end of response curve ---

private:
    void buildStripRow();

    MainGain_Dlg *m_volumePanel = nullptr;
    QScrollArea *m_stripScroll = nullptr;
    Channel_LineDlg *m_curveRow = nullptr;
    int m_dragStartValue = 0;
};

extern EQForm *g_outputEqPage;
