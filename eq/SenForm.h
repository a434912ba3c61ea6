#pragma once
// Input-sensitivity selector of one output pair: four exclusive round buttons
// (4 V, 8 V, 16 V, 30 V) storing the code in byte 286 of both records.

#include <QList>
#include <QWidget>

class CircularButton;

namespace Ui {
class SenForm;
}

class SenForm : public QWidget
{
    Q_OBJECT
public:
    explicit SenForm(QWidget *parent = nullptr);
    ~SenForm() override;

    // n: the pair's first output. Pairs below 6 of their unit offer no 30 V.
    void setChannel(int n);
    int channel() const { return m_channel; }
    void loadFromRecord();
    void applyTheme();
    CircularButton *button(int k) const; // k = 1..4

public slots:
    void on_QBtn_LMD_1_clicked();
    void on_QBtn_LMD_2_clicked();
    void on_QBtn_LMD_3_clicked();
    void on_QBtn_LMD_4_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void choose(int k);
    void showCode(int code);

    Ui::SenForm *ui = nullptr;
    QList<CircularButton *> m_buttons;
    int m_channel = 0;
};
