#pragma once
// The mixer page (page 1 of the main window).

#include <QList>
#include <QWidget>

class NumSpin;

class MixerForm : public QWidget
{
    Q_OBJECT
public:
    explicit MixerForm(QWidget *parent = nullptr);
    ~MixerForm() override;

    void InitMixData();
    void layoutControls();
    void updateChannelLayout();
    QList<NumSpin *> spinBoxes() const;
    void applyTheme();
    void retranslate();
    void updateClipLamps();
};

extern MixerForm *g_mixerForm;
