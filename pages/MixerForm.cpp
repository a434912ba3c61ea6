#include "pages/MixerForm.h"

#include "widgets/NumSpin.h"

MixerForm *g_mixerForm = nullptr;

MixerForm::MixerForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MixerForm"));
    g_mixerForm = this;
}

MixerForm::~MixerForm()
{
    if (g_mixerForm == this)
        g_mixerForm = nullptr;
}

void MixerForm::InitMixData()
{
}

void MixerForm::layoutControls()
{
}

void MixerForm::updateChannelLayout()
{
}

QList<NumSpin *> MixerForm::spinBoxes() const
{
    return findChildren<NumSpin *>();
}

void MixerForm::applyTheme()
{
}

void MixerForm::retranslate()
{
}

void MixerForm::updateClipLamps()
{
}
