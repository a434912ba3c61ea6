/*
 * Shows one system byte of unit 1 as a switch and writes each accepted click straight back to it.
 * The first click raises m_guard and starts a timer; clicks are dropped until the timer lowers it
 * again. Unlike a guard raised on opening, this one starts down, so the first click counts at
 * once.
 */
#include "dialogs/ZoneDlg.h"
#include "ui_ZoneDlg.h"

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"

#include <QMouseEvent>
#include <QTimer>

namespace {
constexpr int kZoneByte = 104;
constexpr int kGuardMs = 1000;
}

ZoneDlg::ZoneDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::ZoneDlg)
    , m_guardTimer(new QTimer(this))
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
    m_drag.release();
    m_guard = false;
    m_ui->QBtn_NoiseSwitch->setPixmaps(g_themePublicDir + QStringLiteral("EQ/HLPFreq_Close"),
                                       g_themePublicDir + QStringLiteral("EQ/HLPFreq_Close"),
                                       g_themePublicDir + QStringLiteral("EQ/HLPFreq_Open"),
                                       g_themePublicDir + QStringLiteral("EQ/HLPFreq_Open"));
    // Any nonzero byte shows as on, while a click writes only 0 or 1.
    m_ui->QBtn_NoiseSwitch->setSelected(g_systemBlocks[0][kZoneByte] != 0);
    m_guardTimer->setObjectName(QStringLiteral("clickGuard"));
    connect(m_guardTimer, &QTimer::timeout, this, [this] {
        // The timer repeats by default; stopping it here makes it fire once per accepted click.
        m_guardTimer->stop();
        m_guard = false;
    });
    scaleDesignGeometry(this);
    resize(int(280 * g_uiScale), int(188 * g_uiScale));
}

ZoneDlg::~ZoneDlg()
{
    delete m_ui;
}

void ZoneDlg::on_QBtn_NoiseSwitch_clicked()
{
    // A dropped click does not restart the timer, so steady clicking cannot prolong the lock.
    if (m_guard)
        return;
    m_guard = true;
    m_guardTimer->start(kGuardMs);
    // The new state is the opposite of what the button shows, not of the byte.
    const bool on = !m_ui->QBtn_NoiseSwitch->isSelected();
    g_systemBlocks[0][kZoneByte] = on ? 1 : 0;
    m_ui->QBtn_NoiseSwitch->setSelected(on);
}

void ZoneDlg::on_QB_CloseDlg_clicked()
{
    close();
}

void ZoneDlg::mousePressEvent(QMouseEvent *event)
{
    // The band grows with the scale: at 1.5 the limit is 37.5, so rows 0 to 37 start a drag.
    m_drag.press(this, event, event->pos().y() < 25 * g_uiScale);
}

void ZoneDlg::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.move(this, event);
}

void ZoneDlg::mouseReleaseEvent(QMouseEvent *)
{
    m_drag.release();
}
