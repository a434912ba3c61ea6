#pragma once
// A pulsing green lamp. Nothing builds it; kept with the shell widgets.

#include <QWidget>

class QTimer;

// One step of the lamp pulse shared with ChannelAnimationFrame: the level
// runs between 2 and 10 and rests one step at each turn.
void stepPulseLevel(int &level, bool &falling);

class SignalWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SignalWidget(QWidget *parent = nullptr);

    int level() const { return m_level; }
    // Starts the pulse at 160 ms a step, or stops it.
    void setAnimating(bool on);
    // Stops and hides the lamp 3000 ms from now.
    void closeLater();

public slots:
    void nextAnimationFrame();
    void CloseSingle_Buffer();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_level = 10;
    bool m_falling = false;
    QTimer *m_animationTimer;
    QTimer *m_closeTimer;
};
