#pragma once
// A rotary knob turned by dragging around its centre. No page builds it.

#include <QPixmap>
#include <QWidget>

class CustomDial : public QWidget
{
    Q_OBJECT
public:
    explicit CustomDial(QWidget *parent = nullptr);

    void setAngleRange(double minimum, double maximum);
    void setValueRange(int minimum, int maximum);
    void setValue(int value);
    int value() const { return m_value; }
    double angle() const { return m_angle; }
    // Fixes the widget to the image's size.
    void setBackgroundImage(const QString &path);
    // Fixes the size only while no background image is set.
    void setKnobImage(const QString &path);
    void setFocusTarget(QWidget *target) { m_focusTarget = target; }

signals:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double pointerAngle(const QPoint &pos) const;

    double m_minAngle = 0;
    double m_maxAngle = 360;
    double m_angle = 0;
    double m_lastPointerAngle = 0;
    int m_minValue = 0;
    int m_maxValue = 100;
    int m_value = 0;
    QString m_backgroundPath;
    QString m_knobPath;
    QPixmap m_background;
    QPixmap m_knob;
    QWidget *m_focusTarget = nullptr;
    bool m_pressed = false;
};
