/*
 * Draws one of four images by muted and hover state and sorts clicks with a single-shot timer. A
 * left press starts the timer and its timeout emits mouseClicked(); a double click that comes
 * first stops it and emits doubleClicked() instead. Clicks leave the muted flag alone: it changes
 * through setSelected().
 */
#include "widgets/MuteButton.h"

#include "app/ThemeManager.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

MuteButton::MuteButton(QWidget *parent)
    : QPushButton(parent)
    , m_clickTimer(new QTimer(this))
{
    setStyleSheet(QStringLiteral("QPushButton{background:transparent;}"));
    setCursor(Qt::PointingHandCursor);
    m_clickTimer->setSingleShot(true);
    connect(m_clickTimer, &QTimer::timeout, this, &MuteButton::slotTimerTimeOut);
}

void MuteButton::setPixmaps(const QString &normal, const QString &hover)
{
    m_normal = scalePixmap(normal);
    m_hover = scalePixmap(hover);
    // A null image leaves the size as it was.
    if (!m_normal.isNull())
        setFixedSize(logicalSize(m_normal));
    update();
}

void MuteButton::setMutedPixmaps(const QString &normal, const QString &hover)
{
    m_mutedNormal = scalePixmap(normal);
    m_mutedHover = scalePixmap(hover);
    update();
}

void MuteButton::setSelected(bool selected)
{
    m_muted = selected;
    update();
}

void MuteButton::slotTimerTimeOut()
{
    m_clickTimer->stop();
    emit mouseClicked();
}

void MuteButton::paintEvent(QPaintEvent *)
{
    const QPixmap &hover = m_muted ? m_mutedHover : m_hover;
    const QPixmap &normal = m_muted ? m_mutedNormal : m_normal;
    // Without a hover image the normal one of the same muted state stays in view.
    const QPixmap &shown = m_hovered && !hover.isNull() ? hover : normal;
    if (shown.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(rect(), shown);
}

void MuteButton::enterEvent(QEvent *event)
{
    m_hovered = true;
    update();
    emit mouseEntered();
    QPushButton::enterEvent(event);
}

void MuteButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    emit mouseLeaved();
    QPushButton::leaveEvent(event);
}

void MuteButton::mousePressEvent(QMouseEvent *event)
{
    // The click is reported 200 ms after the press, whether or not the button has been released by
    // then.
    if (event->button() == Qt::LeftButton)
        m_clickTimer->start(200);
    QPushButton::mousePressEvent(event);
}

void MuteButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        emit rightButtonClicked(event->globalPos());
    QPushButton::mouseReleaseEvent(event);
}

void MuteButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Otherwise the first press would still report a single click. A double click later than
        // 200 ms finds the timer already run out, so both signals go out.
        m_clickTimer->stop();
        emit doubleClicked();
    }
    // The base would treat the double click as one more press and restart
    // the click timer.
    event->accept();
}
