#pragma once
// The input equaliser page (page 2 of the main window).

#include <QList>
#include <QWidget>

class NumSpin;
class QWheelEvent;

class InputEQForm : public QWidget
{
    Q_OBJECT
public:
    explicit InputEQForm(QWidget *parent = nullptr);

    void retargetCurve();
    void reloadFromRecord();
    void clearBandSelection();
    void updateChannelButtons();
    QList<NumSpin *> collectEditableSpins() const;
    bool wheelScrollChannels(QWheelEvent *event);
    void applyTheme();
    void retranslate();
    void refreshBands();
    void refreshMainGain();
    void updateClipLamps();
};
