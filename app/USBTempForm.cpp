/*
 * Shows a temperature as a number and on a lamp, and thins out the readings with a single-shot
 * timer. A reading that comes while the timer is idle is shown and starts it; unforced ones are
 * dropped until it runs out.
 */
#include "app/USBTempForm.h"
#include "ui_USBTempForm.h"

#include "device/DisplayScale.h"

#include <QTimer>

namespace {
constexpr int kHoldMs = 3000;
}

USBTempForm::USBTempForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::USBTempForm)
    , m_holdTimer(new QTimer(this))
{
    m_ui->setupUi(this);
    m_holdTimer->setObjectName(QStringLiteral("temperatureHold"));
    m_holdTimer->setSingleShot(true);
    m_holdTimer->setInterval(kHoldMs);
    m_ui->spinBox_temp->setMode(SpinTemperature);
    m_ui->spinBox_temp->setLimits(0, 150);
    m_ui->widget_temp_lamp->setRange(0, 100);
    const float s = g_uiScale;
    // int() cuts off the fraction: at scale 1.25 the lamp is 206 by 37.
    m_ui->widget_temp_lamp->setFixedSize(int(165 * s), int(30 * s));
    m_ui->spinBox_temp->setFixedSize(int(70 * s), int(30 * s));
    m_ui->QWidget_Title_Label->setFixedHeight(int(28 * s));
}

USBTempForm::~USBTempForm()
{
    delete m_ui;
}

void USBTempForm::setTemperature(int degrees, bool force)
{
    // A forced reading inside the hold does not lengthen it.
    if (m_holdTimer->isActive()) {
        // Dropped, not queued: of readings at 0 s, 1 s and 3.5 s, the second never shows.
        if (!force)
            return;
    } else {
        m_holdTimer->start();
    }
    m_ui->spinBox_temp->setValueChecked(degrees);
    m_ui->widget_temp_lamp->setValue(degrees);
}

int USBTempForm::temperature() const
{
    return m_ui->spinBox_temp->value();
}

void USBTempForm::retranslate()
{
    m_ui->QWidget_Title_Label->setText(tr("温度"));
}
