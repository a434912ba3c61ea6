#pragma once
// The lamp pulse of SignalWidget as a filled rectangle. Nothing builds it.

#include <QColor>
#include <QWidget>

class QTimer;

class ChannelAnimationFrame : public QWidget
{
    Q_OBJECT
public:
    explicit ChannelAnimationFrame(QWidget *parent = nullptr);

    int level() const { return m_level; }
    void setColor(const QColor &color);
    // Starts the pulse at 120 ms a step, or stops it.
    void setAnimating(bool on);

public slots:
    void nextAnimationFrame();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = QColor("#053154");
    int m_level = 10;
    bool m_falling = false;
    QTimer *m_timer;
};
