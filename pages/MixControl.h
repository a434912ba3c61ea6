#pragma once
// One cell of the mixer page: the level at which one input of a unit feeds
// one output, edited by a slider, a number box and an on/off switch.

#include <QWidget>

class myPushButton;
class NumSpin;
class PixmapSlider;

namespace Ui {
class MixControl;
}

class MixControl : public QWidget
{
    Q_OBJECT
public:
    explicit MixControl(QWidget *parent = nullptr);
    ~MixControl() override;

    void setOutput(int output);
    void setInput(int inputByte, int column);
    void refreshFromImage();
    void applyTheme();
    int inputByte() const { return m_inputByte; }
    void setEditable(bool editable);

    int output() const { return m_output; }
    int column() const { return m_column; }
    NumSpin *levelSpin() const;
    PixmapSlider *levelSlider() const;
    myPushButton *onSwitch() const;

public slots:
    void On_Spin_Clicked();
    void On_SPMIXEdit_Changed(int level);
    void On_SliderMix_Changed(int level);
    void on_QBtn_mixoff_clicked();

private:
    void levelEdited(int level, bool fromSlider);
    bool bound() const;
    bool drivenByPartner() const;
    void copyToBridgePartner(int level);

    Ui::MixControl *m_ui;
    int m_output = -1;
    int m_inputByte = -1;
    int m_column = 0;
};
