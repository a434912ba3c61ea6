#include "eq/EQGlobalForm.h"

#include "device/ParameterImage.h"
#include "widgets/NumSpin.h"

EQGlobalForm *g_eqGlobalForm = nullptr;

EQGlobalForm::EQGlobalForm(QWidget *parent)
    : QWidget(parent)
{
    g_eqGlobalForm = this;
    setObjectName(QStringLiteral("EQGlobalForm"));
}

EQGlobalForm::~EQGlobalForm()
{
    if (g_eqGlobalForm == this)
        g_eqGlobalForm = nullptr;
}

void EQGlobalForm::retargetCurve()
{
}

void EQGlobalForm::reloadFromRecord(bool keepLock)
{
    Q_UNUSED(keepLock)
}

void EQGlobalForm::clearBandSelection()
{
    g_selectedEqBand = 0;
}

void EQGlobalForm::updateChannelList()
{
}

QList<NumSpin *> EQGlobalForm::collectEditableSpins() const
{
    return findChildren<NumSpin *>();
}

void EQGlobalForm::applyTheme()
{
}

void EQGlobalForm::retranslate()
{
}

void EQGlobalForm::refreshBands()
{
}

void EQGlobalForm::refreshMainGain()
{
}

void EQGlobalForm::updateLayout()
{
}

void EQGlobalForm::updateClipLamps()
{
}
