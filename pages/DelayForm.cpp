#include "pages/DelayForm.h"

#include "widgets/NumSpin.h"

DelayForm *g_delayForm = nullptr;
int g_delayUnit = 4;

DelayForm::DelayForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DelayForm"));
    g_delayForm = this;
}

DelayForm::~DelayForm()
{
    if (g_delayForm == this)
        g_delayForm = nullptr;
}

void DelayForm::refreshFromImage()
{
}

void DelayForm::updateRowGain(int output)
{
    // The rows come with the delay page.
    Q_UNUSED(output)
}

void DelayForm::placeBridgeButtons()
{
}

void DelayForm::clearDelayLinks()
{
}

void DelayForm::updateChannelLayout()
{
}

QList<NumSpin *> DelayForm::spinBoxes() const
{
    return findChildren<NumSpin *>();
}

void DelayForm::markCurrentChannel(bool selected)
{
    Q_UNUSED(selected)
}

void DelayForm::applyTheme()
{
}

void DelayForm::retranslate()
{
}
