/*
 * Follows a firmware transfer from the first link request to success or failure. The start timer
 * emits openUpgradeThread until g_upgradeMode is set; setProgress then moves the bar and rearms
 * the watchdog with each step above 1. Reaching the last step or calling finish sets m_finished
 * and closes the window. A watchdog timeout, or destruction while m_finished is false, emits
 * closeUSB(false) instead. User closes are refused while writingBegun holds; m_programClose lets
 * the program's own close through.
 */
#include "dialogs/UpgradeProcessDlg.h"

#include "app/ShellGlobals.h"
#include "device/DiagnosticLog.h"
#include "device/DisplayScale.h"
#include "device/FirmwareParts.h"

#include <QCloseEvent>
#include <QDebug>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOption>
#include <QTimer>

namespace {
constexpr int kFirstWatchdogMs = 19000;
constexpr int kPanelWatchdogMs = 16000;
// The usual wait between steps; the 16 s value replaces it when kPanelBit is set in the option
// byte.
constexpr int kWatchdogMs = 9000;
constexpr int kStartTickMs = 2000;
constexpr int kDragBandHeight = 149;
constexpr quint8 kPanelBit = 0x04;

void scaleChildren(QWidget *w)
{
    for (QWidget *child : w->findChildren<QWidget *>()) {
        child->setFixedSize(int(child->width() * g_uiScale), int(child->height() * g_uiScale));
        child->move(int(child->x() * g_uiScale), int(child->y() * g_uiScale));
    }
    w->resize(int(w->width() * g_uiScale), int(w->height() * g_uiScale));
}
} // namespace

UpgradeProcessDlg::UpgradeProcessDlg(QWidget *parent)
    : QDialog(parent)
    , m_label(new QLabel(this))
    , m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("UpgradeProcessDlg"));
    resize(480, 190);
    m_label->setObjectName(QStringLiteral("Qlabel_Upgrade_Text"));
    m_label->setGeometry(0, 90, 481, 71);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setText(tr("固件升级中，请勿关闭！"));
    m_bar->setObjectName(QStringLiteral("QUpgrade_Bar"));
    m_bar->setGeometry(30, 57, 421, 34);
    m_bar->setValue(24);
    m_bar->setTextVisible(false);
    setWindowTitle(tr("固件升级中，请勿关闭"));

    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Busy until the step count is known.
    m_bar->setMinimum(0);
    // Equal limits of 0 put the bar in its busy look and make it accept any value, which
    // setProgress relies on.
    m_bar->setMaximum(0);
    // A total of 0 divides nothing.
    m_percentFactor = g_upgradeTotalSteps > 0 ? 100.0 / g_upgradeTotalSteps : 0.0;

    // Precise timers: a coarse 19 s watchdog may fire up to a second early,
    // before the ninth start request.
    m_watchdog = new QTimer(this);
    m_watchdog->setTimerType(Qt::PreciseTimer);
    connect(m_watchdog, &QTimer::timeout, this, &UpgradeProcessDlg::onWatchdog);
    m_watchdog->start(kFirstWatchdogMs);
    m_startTimer = new QTimer(this);
    m_startTimer->setTimerType(Qt::PreciseTimer);
    connect(m_startTimer, &QTimer::timeout, this, &UpgradeProcessDlg::onStartTick);
    // The first request goes out after 2 s, not at once, and the ninth at 18 s, just inside the
    // first watchdog period.
    m_startTimer->start(kStartTickMs);
    // Comes last because it reads the geometry set above.
    scaleChildren(this);
}

UpgradeProcessDlg::~UpgradeProcessDlg()
{
    m_watchdog->stop();
    m_startTimer->stop();
    qCDebug(lcHarlo) << "~~~~~~~UpgradeProcessDlg destory~~~~~~~" << (m_finished ? "true" : "false");
    // m_finished is still false after a watchdog timeout, so closeUSB(false) is emitted again here
    // unless finish() ran in between.
    if (!m_finished) {
        g_upgradeMode = 1;   // the window's unlink then takes the failure path
        emit closeUSB(false);
    }
}

bool UpgradeProcessDlg::writingBegun()
{
    // The mode alone is not enough, since the failure paths set it to 1 as well; the link must
    // also be open.
    return g_upgradeMode && g_upgradeLinkOpen;
}

void UpgradeProcessDlg::onStartTick()
{
    // The tick that finds the mode on sends no request, it only ends the polling.
    if (g_upgradeMode)
        m_startTimer->stop();
    else
        emit openUpgradeThread();
}

void UpgradeProcessDlg::onWatchdog()
{
    // A step still within the worker's own limits (a long erase, the restart
    // pause and reopen) is no failure; a dead device is reported by the worker.
    const int stepLeft = writingBegun() ? firmwareStepRemainingMs() : 0;
    // Before writing begins stepLeft is 0 and the timeout counts as a failure. With 4000 ms left,
    // the watchdog looks again in 4 s.
    if (stepLeft > 0) {
        m_watchdog->start(stepLeft);
        return;
    }
    qCDebug(lcHarlo) << "Timerout upgrade~~~~";
    m_startTimer->stop();
    // Set before the signal, so that receivers already see the mode on. The window is not closed
    // here.
    g_upgradeMode = 1;
    m_watchdog->stop();
    emit closeUSB(false);
}

void UpgradeProcessDlg::setProgress(int step)
{
    // The real range is set by the call after the one that put the bar at 2; until then it looks
    // busy.
    if (m_bar->value() == 2)
        m_bar->setMaximum(g_upgradeTotalSteps);
    // Steps 0 and 1 change only the text and do not extend the watchdog, so the first 19 s go on
    // running.
    if (step > 1) {
        m_bar->setValue(step);
        m_watchdog->start((g_upgradeOptionByte & kPanelBit) ? kPanelWatchdogMs : kWatchdogMs);
    }
    // The factor was fixed in the constructor, so the total must be known before the window is
    // made. With 200 steps it is 0.5, and step 50 shows 25.00%.
    setProgressText(QString::number(step * m_percentFactor, 'f', 2) + QLatin1Char('%'));
    if (step == g_upgradeTotalSteps) {
        // Done: the later destruction must not report a failure.
        m_finished = true;
        m_watchdog->stop();
        closeByProgram();
    }
}

void UpgradeProcessDlg::setProgressText(const QString &text)
{
    // Any progress text also ends the link requests.
    m_startTimer->stop();
    m_label->setText(tr("固件升级中，当前进度：%1").arg(text));
}

void UpgradeProcessDlg::finish()
{
    m_finished = true;
    m_watchdog->stop();
    closeByProgram();
}

void UpgradeProcessDlg::closeByProgram()
{
    // Must be set before close(), because QDialog's close handling goes on to reject(), and both
    // handlers test this flag. It is never reset.
    m_programClose = true;
    close();
}

void UpgradeProcessDlg::reject()
{
    // Escape: before writing it fails the upgrade (destruction), after it nothing.
    if (!m_programClose && writingBegun())
        return;
    QDialog::reject();
}

void UpgradeProcessDlg::closeEvent(QCloseEvent *event)
{
    if (!m_programClose && writingBegun()) {
        // Ignoring the event is what keeps the window open.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void UpgradeProcessDlg::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Draws the style's widget background, so that a style sheet can fill this translucent window.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void UpgradeProcessDlg::mousePressEvent(QMouseEvent *event)
{
    // The band covers 149 of the 190 design pixels and is not scaled.
    if (event->button() == Qt::LeftButton && qRound(event->localPos().y()) <= kDragBandHeight) {
        m_dragOffset = event->globalPos() - pos();
        m_dragging = true;
    }
    event->accept();
}

void UpgradeProcessDlg::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && event->buttons() == Qt::LeftButton)
        move(event->globalPos() - m_dragOffset);
}

void UpgradeProcessDlg::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}
