#pragma once
// Circular progress indicator: the front theme image revealed as a pie that
// grows clockwise from 12 o'clock, over the back image, with a caption.

#include <QFont>
#include <QImage>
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

    // Over a veil that holds the pages still, a step repaints the ring alone
    // over the picture of what lay beneath it when it was last painted with
    // the pages, instead of painting the pages beneath at every step. Off:
    // each step is painted over the pages as Qt composes it.
    void setKeepsBackdrop(bool on);
    // A step paints the ring alone over its kept picture.
    bool showsBackdrop() const { return !m_backdrop.isNull() && testAttribute(Qt::WA_OpaquePaintEvent); }
    // Something beneath may have changed: the ring is painted with the
    // pages again, and keeps that picture.
    void dropBackdrop();

signals:
    void hideShade();

public slots:
    void ResetPersent();
    void nextAnimationFrame();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void keepBackdrop(const QRegion &exposed, const QPaintDevice *target);
    // What a step of the pie between the two angles changes.
    QRect sectorBounds(int fromDegrees, int toDegrees) const;
    const QFont &captionFont(const QString &text);

    int m_angle = 0;
    int m_value = 0;
    int m_maximum = 100;
    bool m_busy = false;
    bool m_increasing = false;
    QString m_text;
    QTimer *m_animation;
    QPixmap m_back;
    QPixmap m_front;
    bool m_keepsBackdrop = false;
    QImage m_backdrop;
    // The caption's font for the text, scale and language it was sized for.
    QString m_captionText;
    float m_captionScale = 0;
    int m_captionLanguage = -1;
    QFont m_captionFont;
};
