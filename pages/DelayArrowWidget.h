#pragma once
// Reserve: the delay badge of one output: its speaker-position name over its
// delay in the two units other than g_delayUnit.

#include <QWidget>

class DelayArrowWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DelayArrowWidget(QWidget *parent = nullptr);

    void setOutput(int output);
    int output() const { return m_output; }
    // The two lines shown, value and unit name each, in drawing order.
    QList<QPair<QString, QString>> shownLines() const;
    QString positionName() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateTexts();

    int m_output = 0;
    QString m_ms, m_cm, m_inch;
    QString m_msName, m_cmName, m_inchName;
};
