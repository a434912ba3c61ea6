#include "dialogs/LoadDisplayDlg.h"
#include "ui_LoadDisplayDlg.h"

#include "app/ShellGlobals.h"
#include "device/DisplayScale.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

LoadDisplayDlg::LoadDisplayDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::LoadDisplayDlg)
    , m_idleTimer(new QTimer(this))
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    // No window type among the flags: with a parent the veil is a plain child
    // widget drawn over the pages.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowStaysOnTopHint);
    m_idleTimer->setInterval(3000);
    connect(m_idleTimer, &QTimer::timeout, this, &QWidget::hide);
    m_ui->label_sn_check->hide();
    // Every showing starts as one that holds the pages.
    m_ui->QLoading_widget->setKeepsBackdrop(true);
}

LoadDisplayDlg::~LoadDisplayDlg()
{
    delete m_ui;
}

QCustomProgressbar *LoadDisplayDlg::indicator() const
{
    return m_ui->QLoading_widget;
}

void LoadDisplayDlg::setPersent(int value)
{
    if (isHidden())
        show();
    m_ui->QLoading_widget->setValue(value);
    m_idleTimer->start(3000);
    const bool ended = !m_finished && value == m_maximum;
    m_finished = value == m_maximum;
    if (!m_finished)
        return;
    g_statusHold = 0;
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(200);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, &LoadDisplayDlg::HideWidget);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    m_idleTimer->stop();
    if (ended)
        emit transferEnded();
}

void LoadDisplayDlg::setSeeThrough(bool on)
{
    m_seeThrough = on;
    setAttribute(Qt::WA_TransparentForMouseEvents, on);
    // The user edits the pages beneath: the ring is painted over them as
    // they are.
    m_ui->QLoading_widget->setKeepsBackdrop(!on);
}

void LoadDisplayDlg::setMaxRange(int maximum)
{
    m_maximum = maximum;
    m_ui->QLoading_widget->setMaximum(maximum);
}

void LoadDisplayDlg::HideWidget()
{
    m_ui->label_sn_check->hide();
    m_ui->QLoading_widget->stopAnimation();
    hide();
}

void LoadDisplayDlg::setOverlayGeometry(const QRect &rect)
{
    m_overlay = rect;
    setGeometry(rect);
    QWidget *bar = m_ui->QLoading_widget;
    const int side = int(360 * g_uiScale);
    bar->setFixedSize(side, side);
    bar->move(width() / 2 - bar->width() / 2, height() / 2 - bar->height() / 2);
    QLabel *label = m_ui->label_sn_check;
    const QRect b = bar->geometry();
    label->move((b.left() + b.right()) / 2 - label->width() / 2, b.y() + b.height());
}

void LoadDisplayDlg::reloadThemeImages()
{
    m_ui->QLoading_widget->loadImages();
}

void LoadDisplayDlg::startBusyAnimation()
{
    m_ui->QLoading_widget->startAnimation();
}

void LoadDisplayDlg::setIndicatorText(const QString &text)
{
    m_ui->QLoading_widget->setText(text);
}

void LoadDisplayDlg::retranslate()
{
    setWindowTitle(tr("数据加载中"));
    m_ui->label_sn_check->setText(tr("检测时间预计1分钟，请耐心等待"));
}

void LoadDisplayDlg::hideEvent(QHideEvent *event)
{
    const bool ended = !m_finished;
    m_finished = false;
    // Not when only the window went (minimised): the veil comes back with it.
    if (isHidden())
        setSeeThrough(false);
    QDialog::hideEvent(event);
    if (ended)
        emit transferEnded();
}

void LoadDisplayDlg::paintEvent(QPaintEvent *event)
{
    // The veil is painted over whatever was repainted beneath it. Next to
    // the ring (Qt leaves out the opaque ring's own square) that was
    // something that may reach under the ring: its kept picture goes.
    QCustomProgressbar *ring = m_ui->QLoading_widget;
    if (ring->showsBackdrop() && event->region().intersects(ring->geometry().adjusted(-1, -1, 1, 1)))
        QMetaObject::invokeMethod(ring, &QCustomProgressbar::dropBackdrop, Qt::QueuedConnection);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor("#000000"));
    painter.setPen(Qt::transparent);
    painter.setOpacity(0.6);
    painter.drawRect(QRect(QPoint(0, 0), m_overlay.size()));
}
