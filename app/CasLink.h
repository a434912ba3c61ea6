#pragma once
// The rotating cascade-link icon. Nothing builds it.

#include <QPixmap>
#include <QWidget>

class QTimer;

class CasLink : public QWidget
{
    Q_OBJECT
public:
    explicit CasLink(QWidget *parent = nullptr);

    int angle() const { return m_angle; }
    // Turns 10 degrees every 50 ms, or stops.
    void setAnimating(bool on);

public slots:
    void nextAnimationFrame();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_base;
    QPixmap m_ring;
    int m_angle = 360;
    QTimer *m_timer;
};
