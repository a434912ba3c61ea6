#pragma once
// The rotary dial of the dial volume form: a fill image revealed as a pie up
// to the dial's angle over a background image, with a white marker. Dragging
// turns it by the change of the pointer's angle around the centre.

#include <QPixmap>
#include <QWidget>

class MainGainWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MainGainWidget(QWidget *parent = nullptr);

    void setRange(int minimum, int maximum);
    void setAngleRange(int first, int last);
    // Sets the value and its angle without emitting.
    void setValue(int value);
    void stepUp();
    void stepDown();
    void setBackgroundPixmap(const QString &path);
    void setFillPixmap(const QString &path);

    int value() const { return m_value; }
    int angle() const { return m_angle; }
    int angleMin() const { return m_angleMin; }
    int angleMax() const { return m_angleMax; }
    // The dial angle of a value; the angle range's start when the value range is empty.
    int angleForValue(int value) const;
    // The pointer's angle around the centre, in degrees.
    int pointerAngle(const QPoint &pos) const;

signals:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void stepTo(int value);

    int m_angleMin = 0;
    int m_angleMax = 360;
    int m_value = 0;
    int m_angle = 0;
    int m_lastAngle = 0;
    int m_valueMin = 0;
    int m_valueMax = 100;
    QString m_backgroundPath;
    QString m_fillPath;
    QPixmap m_background;
    QPixmap m_fill;
    bool m_dragging = false;
};
