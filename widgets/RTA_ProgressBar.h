#pragma once
// A vertical level bar with a falling bar and a slower falling peak line.
// No page builds it.

#include <QWidget>

class QTimer;

class RTA_ProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit RTA_ProgressBar(QWidget *parent = nullptr);

    void setRange(int minimum, int maximum);
    void setValue(int value);
    int value() const { return m_value; }
    int barLevel() const { return m_barLevel; }
    int peakLevel() const { return m_peakLevel; }

public slots:
    void RTA_Buffer();
    void RTALine_Buffer();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 60;
    int m_barLevel = 0;
    int m_peakLevel = 0;
    QTimer *m_barTimer;
    QTimer *m_peakTimer;
};
