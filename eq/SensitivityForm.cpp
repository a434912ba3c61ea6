/*
 * Shows a channel caption, a threshold spin and two step buttons. The buttons act through the
 * spin, so step and limits are kept in one place.
 */
#include "eq/SensitivityForm.h"
#include "ui_SensitivityForm.h"

#include "app/ThemeManager.h"

#include <QPainter>

SensitivityForm::SensitivityForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::SensitivityForm)
{
    m_ui->setupUi(this);
    NumSpin *spin = m_ui->QSpin_limT;
    spin->setLimits(0, 500);
    spin->setStep(0.1);
    spin->setZeroPoint(30);
    spin->setMode(SpinSensitivity);
    connect(spin, &NumSpin::spinValue_Changed, this, &SensitivityForm::Slot_SpinLimT_Changed);
    const QString dir = g_themePublicDir;
    m_ui->QBtn_Redu->setPixmaps(dir + QStringLiteral("Redu_Normal"), dir + QStringLiteral("Redu_Focus"),
                                dir + QStringLiteral("Redu_Normal"));
    m_ui->QBtn_Add->setPixmaps(dir + QStringLiteral("Add_Normal"), dir + QStringLiteral("Add_Focus"),
                               dir + QStringLiteral("Add_Normal"));
}

SensitivityForm::~SensitivityForm()
{
    delete m_ui;
}

NumSpin *SensitivityForm::thresholdSpin() const { return m_ui->QSpin_limT; }
myPushButton *SensitivityForm::downButton() const { return m_ui->QBtn_Redu; }
myPushButton *SensitivityForm::upButton() const { return m_ui->QBtn_Add; }
QString SensitivityForm::routeText() const { return m_ui->label_Route->text(); }

void SensitivityForm::setRow(int n)
{
    m_row = n;
    // n counts from 0: setRow(4) shows "CH5".
    m_ui->label_Route->setText(QStringLiteral("CH") + QString::number(n + 1));
    // paintEvent depends on m_row, so a new row needs a repaint.
    update();
}

// Connected to the spin but empty: a new threshold has no effect beyond the spin itself.
void SensitivityForm::Slot_SpinLimT_Changed(int)
{
}

// No connect call names this slot; setupUi binds it by its name, so it must be renamed together
// with the button.
void SensitivityForm::on_QBtn_Redu_clicked()
{
    m_ui->QSpin_limT->stepDownValue();
}

void SensitivityForm::on_QBtn_Add_clicked()
{
    m_ui->QSpin_limT->stepUpValue();
}

void SensitivityForm::paintEvent(QPaintEvent *)
{
    // Row index 23 gets no separator; other rows draw a one-pixel line along the bottom edge.
    if (m_row == 23)
        return;
    QPainter p(this);
    p.setPen(QColor("#2a3342"));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}
