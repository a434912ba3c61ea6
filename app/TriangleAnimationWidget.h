/*
 * Declares the angle and the swap progress as Qt properties, so that property animations can drive
 * them by name. The names in Q_PROPERTY must match the strings the constructor passes to its
 * animations. Both fields start at 0 and are written through the two setters.
 */
#pragma once
// Two triangles that turn and swap places, endlessly. Nothing builds it.

#include <QPointF>
#include <QWidget>

class TriangleAnimationWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double rotationAngle READ rotationAngle WRITE setRotationAngle)
    Q_PROPERTY(double swapProgress READ swapProgress WRITE setSwapProgress)
public:
    explicit TriangleAnimationWidget(QWidget *parent = nullptr);

    double rotationAngle() const { return m_rotationAngle; }
    double swapProgress() const { return m_swapProgress; }

    static QPointF interpolate(const QPointF &a, const QPointF &b, double t);

public slots:
    void setRotationAngle(double angle);
    void setSwapProgress(double progress);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawTriangle(QPainter &p, const QPointF &centre, double angle, const QColor &colour);

    double m_rotationAngle = 0;
    double m_swapProgress = 0;
};
