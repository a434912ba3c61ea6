/*
 * Builds the start-up window from a scaled theme picture and lays a text label over its lower
 * half. All of it happens in the constructor, so the scale, product name and language code must be
 * set before the object is created.
 */
#include "app/SplashScreen.h"

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/SettingsStore.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

QString SplashScreen::labelStyle(float scale)
{
    return QStringLiteral("color:#fff;font-weight:bold;font-family:'Arial','Microsoft YaHei';font-size:%1px;")
        .arg(qRound(18 * scale));
}

SplashScreen::SplashScreen()
    : m_label(nullptr)
{
    const float s = g_uiScale;
    const QPixmap picture = scalePixmap(QStringLiteral(":/Theme/Default/Public/Start_Pic"));
    // The picture may hold more pixels than it shows, while the label is placed in window pixels.
    const QSize size = logicalSize(picture);

    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowDoesNotAcceptFocus);
    // Closing deletes the object, so it must be created with new and not used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setEnabled(false);
    setBackgroundRole(QPalette::NoRole);

    if (picture.hasAlphaChannel()) {
        QPixmap clear(picture.size());
        // Set before painting, so that drawing at 0,0 covers the whole canvas at the picture's own
        // ratio.
        clear.setDevicePixelRatio(picture.devicePixelRatio());
        clear.fill(Qt::transparent);
        QPainter painter(&clear);
        painter.drawPixmap(0, 0, picture);
        // The painter must let go of the pixmap before it is handed on.
        painter.end();
        setPixmap(clear);
    } else {
        setPixmap(picture);
    }

    m_label = new QLabel(this);
    // With a picture 500 high at scale 1, the label runs from y 395 to 455.
    m_label->setGeometry(0, size.height() / 2 + int(145 * s), size.width(), int(60 * s));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(labelStyle(s));
    m_label->setText(g_productName
                     + (g_languageCode == 2 ? QStringLiteral("正在启动") : QStringLiteral(" Starting")));
}

void SplashScreen::mousePressEvent(QMouseEvent *event) { event->ignore(); }
void SplashScreen::mouseReleaseEvent(QMouseEvent *event) { event->ignore(); }
void SplashScreen::mouseDoubleClickEvent(QMouseEvent *event) { event->ignore(); }
void SplashScreen::mouseMoveEvent(QMouseEvent *event) { event->ignore(); }
void SplashScreen::wheelEvent(QWheelEvent *event) { event->ignore(); }
