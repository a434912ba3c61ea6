#pragma once
// The delay and gain page (page 3 of the main window).

#include <QList>
#include <QWidget>

class NumSpin;

class DelayForm : public QWidget
{
    Q_OBJECT
public:
    explicit DelayForm(QWidget *parent = nullptr);
    ~DelayForm() override;

    void refreshFromImage();
    void placeBridgeButtons();
    void clearDelayLinks();
    void updateChannelLayout();
    QList<NumSpin *> spinBoxes() const;
    void markCurrentChannel(bool selected);
    // The row of that output re-reads its gain (SingleDelayForm::updateGain).
    void updateRowGain(int output);
    void applyTheme();
    void retranslate();
};

extern DelayForm *g_delayForm;
// Display unit of every delay spin, equal to its NumSpin mode: 4 ms, 5 cm, 6 inch.
extern int g_delayUnit;
