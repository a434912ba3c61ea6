/*
 * Shows clip levels by swapping pixmaps from the global g_clipIcons. A positive level starts the
 * hold timer and picks an image; the timeout puts image 0 back. The running timer doubles as the
 * "lit" state that applyTheme checks.
 */
#include "eq/ClipForm.h"

#include "ui_ClipForm.h"

#include "app/ShellGlobals.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/SettingsStore.h"

#include <QTimer>

ClipForm::ClipForm(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ClipForm)
{
    ui->setupUi(this);
    applyTheme();
    ui->label_cliptxt->setStyleSheet(QStringLiteral("color:#bdbdbd;"));
    showLamp(0);
    m_holdTimer = new QTimer(this);
    m_holdTimer->setTimerType(Qt::PreciseTimer); // a coarse timer may end the hold early
    connect(m_holdTimer, &QTimer::timeout, this, [this] {
        // QTimer repeats by default; without the stop, isActive() would stay true and applyTheme
        // would never redraw the idle lamp.
        m_holdTimer->stop();
        showLamp(0);
    });
}

void ClipForm::applyTheme()
{
    // The gray page (#8a8a8a) needs a dark caption; #959595 is for the dark one.
    ui->label_RouteID->setStyleSheet(g_themeIndex == 0 ? QStringLiteral("color:#959595;")
                                                       : QStringLiteral("color:#000000;"));
    // The constructor calls this before the timer exists, hence the null test.
    if (!(m_holdTimer && m_holdTimer->isActive()))
        showLamp(0);
}

ClipForm::~ClipForm()
{
    delete ui;
}

QLabel *ClipForm::lamp() const
{
    return ui->label_CLIP_ICO;
}

void ClipForm::showLamp(int index)
{
    // An index outside the list leaves the current pixmap in place.
    if (index >= 0 && index < g_clipIcons.size())
        ui->label_CLIP_ICO->setPixmap(g_clipIcons.at(index));
}

void ClipForm::setChannel(int n)
{
    ui->label_RouteID->setText(channelLabel(n));
}

void ClipForm::showClipLevel(int level)
{
    // A negative level is no report at all.
    if (level <= 0)
        return;
    // Starting a running timer restarts it: clips at 0 and 2000 ms end the hold at 5000 ms.
    m_holdTimer->start(kHoldMs);
    if (level < g_clipIcons.size())
        showLamp(level);
}

void ClipForm::setCompact(bool hideCaption)
{
    ui->label_cliptxt->hide();
    if (!hideCaption)
        return;
    ui->label_RouteID->hide();
    // Truncates: a scale of 1.5 gives 13, not 13.5.
    const int m = int(9 * g_uiScale);
    ui->verticalLayout->setContentsMargins(m, 0, m, 0);
}

void ClipForm::retranslate()
{
    setWindowTitle(tr("Form"));
    ui->label_cliptxt->setText(tr("削波"));
    ui->label_CLIP_ICO->setText(QString());
}
