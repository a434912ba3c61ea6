#pragma once
// An image button with a second image set while muted, that tells a single
// click from a double click. No page builds it.

#include <QPixmap>
#include <QPushButton>

class QTimer;

class MuteButton : public QPushButton
{
    Q_OBJECT
public:
    explicit MuteButton(QWidget *parent = nullptr);

    // Image paths without extension; the widget takes the normal image's size.
    void setPixmaps(const QString &normal, const QString &hover);
    void setMutedPixmaps(const QString &normal, const QString &hover);
    // Mirrored into the muted flag.
    void setSelected(bool selected);
    bool isMuted() const { return m_muted; }

signals:
    void mouseEntered();
    void mouseLeaved();
    void rightButtonClicked(QPoint globalPos);
    void doubleClicked();
    void mouseClicked();

public slots:
    void slotTimerTimeOut();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QPixmap m_normal, m_hover, m_mutedNormal, m_mutedHover;
    QTimer *m_clickTimer;
    bool m_hovered = false;
    bool m_muted = false;
};
