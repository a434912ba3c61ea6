#pragma once
// Reserve: one limiter row, "CHn" and a threshold in dBu with a minus and a
// plus button. The threshold is shown only; nothing stores it.

#include <QWidget>

class NumSpin;
class myPushButton;

namespace Ui {
class SensitivityForm;
}

class SensitivityForm : public QWidget
{
    Q_OBJECT
public:
    explicit SensitivityForm(QWidget *parent = nullptr);
    ~SensitivityForm() override;

    void setRow(int n);
    int row() const { return m_row; }
    NumSpin *thresholdSpin() const;
    myPushButton *downButton() const;
    myPushButton *upButton() const;
    QString routeText() const;

public slots:
    void Slot_SpinLimT_Changed(int value);
    void on_QBtn_Redu_clicked();
    void on_QBtn_Add_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::SensitivityForm *m_ui;
    int m_row = 0;
};
