#include "eq/InputEQForm.h"

#include "device/ParameterImage.h"
#include "widgets/NumSpin.h"

InputEQForm::InputEQForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("InputEQForm"));
}

void InputEQForm::retargetCurve()
{
}

void InputEQForm::reloadFromRecord()
{
}

void InputEQForm::clearBandSelection()
{
    g_selectedEqBand = 0;
}

void InputEQForm::updateChannelButtons()
{
}

QList<NumSpin *> InputEQForm::collectEditableSpins() const
{
    return findChildren<NumSpin *>();
}

bool InputEQForm::wheelScrollChannels(QWheelEvent *event)
{
    Q_UNUSED(event)
    return false;
}

void InputEQForm::applyTheme()
{
}

void InputEQForm::retranslate()
{
}

void InputEQForm::refreshBands()
{
}

void InputEQForm::refreshMainGain()
{
}

void InputEQForm::updateClipLamps()
{
}
