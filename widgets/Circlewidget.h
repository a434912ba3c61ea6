#pragma once
// The round band handle of the response curve, with a pulsing halo.

#include <QColor>
#include <QTimer>
#include <QWidget>

class Circlewidget : public QWidget
{
    Q_OBJECT
public:
    explicit Circlewidget(QWidget *parent = nullptr);

    void setLabel(const QString &label);
    void setFillColor(const QColor &colour);
    void setTextColor(const QColor &colour);
    void setAnimating(bool on);
    int haloRadius() const { return m_haloRadius; }
    int haloOpacityLevel() const { return m_haloOpacity; }

    // Written by the owning curve: vertical-resize cursor for bands when set.
    int m_cursorFlag = 0;
    // 4 output, otherwise input: whose band type decides the all-pass colour.
    int m_side = 4;

signals:
    void clicked();

public slots:
    void nextAnimationFrame();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int bandType() const;

    int m_haloRadius;
    int m_haloOpacity = 7; // tenths
    QString m_label;
    int m_band = 1;
    QColor m_fillColour = QColor("#4c442c");
    QColor m_labelColour = QColor("#ffbe00");
    QColor m_allPassColour = QColor("#37f123");
    QTimer *m_timer;
};
