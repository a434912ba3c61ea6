#pragma once
// Circular progress indicator: the front theme image revealed as a pie that
// grows clockwise from 12 o'clock, over the back image, with a caption.

#include <QPixmap>
#include <QWidget>

class QTimer;

class QCustomProgressbar : public QWidget
{
    Q_OBJECT
public:
    explicit QCustomProgressbar(QWidget *parent = nullptr);

    void setValue(int value);
    void setMaximum(int maximum) { m_maximum = maximum; }
    int value() const { return m_value; }
    int maximum() const { return m_maximum; }
    int angle() const { return m_angle; }
    bool isBusy() const { return m_busy; }

    void loadImages();
    void startAnimation();
    void stopAnimation();
    void setText(const QString &text);

    // Point size of the caption font for the current language and scale,
    // shrunk until the text fits the width limit.
    int captionPointSize(const QString &text) const;

signals:
    void hideShade();

public slots:
    void ResetPersent();
    void nextAnimationFrame();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_angle = 0;
    int m_value = 0;
    int m_maximum = 100;
    bool m_busy = false;
    bool m_increasing = false;
    QString m_text;
    QTimer *m_animation;
    QPixmap m_back;
    QPixmap m_front;
};
