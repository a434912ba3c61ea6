#pragma once
// A slider that reports a press and leaves the wheel to its parent unless it
// has the focus. No page builds it.

#include <QSlider>

class CustomSlider : public QSlider
{
    Q_OBJECT
public:
    explicit CustomSlider(QWidget *parent = nullptr);

    void setSliderValue(int value);
    void setSliderRange(int minimum, int maximum);
    void stepUp();
    void stepDown();

    // Takes the focus on a press while useBuddy is set.
    QWidget *buddy = nullptr;
    bool useBuddy = false;

signals:
    void sliderClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 99;
};
