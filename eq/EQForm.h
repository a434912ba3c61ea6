#pragma once
// The output equaliser page (page 0 of the main window) with its volume panel.

#include <QList>
#include <QWidget>

class CCFStatic;
class MainGain_Dlg;
class NumSpin;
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

    // --- Response curve ("QOutputEQ_Map") until the page's form takes it ---
    CCFStatic *curve() const { return m_curve; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCurve();
    CCFStatic *m_curve = nullptr;
    // --- end of response curve ---

    MainGain_Dlg *m_volumePanel = nullptr;
};

extern EQForm *g_outputEqPage;
