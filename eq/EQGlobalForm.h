#pragma once
// The whole-unit equaliser page (page 5 of the main window).

#include <QList>
#include <QWidget>

class NumSpin;

class EQGlobalForm : public QWidget
{
    Q_OBJECT
public:
    explicit EQGlobalForm(QWidget *parent = nullptr);
    ~EQGlobalForm() override;

    void retargetCurve();
    void reloadFromRecord(bool keepLock);
    void clearBandSelection();
    void updateChannelList();
    QList<NumSpin *> collectEditableSpins() const;
    void applyTheme();
    void retranslate();
    void refreshBands();
    void refreshMainGain();
    void updateLayout();
    void updateClipLamps();
};

// The one whole-unit page; set by its constructor, cleared by its destructor.
extern EQGlobalForm *g_eqGlobalForm;
