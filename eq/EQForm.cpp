#include "eq/EQForm.h"

#include "device/ParameterImage.h"
#include "pages/MainGain_Dlg.h"
#include "widgets/NumSpin.h"

EQForm *g_outputEqPage = nullptr;

EQForm::EQForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EQForm"));
    m_volumePanel = new MainGain_Dlg(this);
    m_volumePanel->setObjectName(QStringLiteral("widget_maingain"));
    g_outputEqPage = this;
}

EQForm::~EQForm()
{
    if (g_outputEqPage == this)
        g_outputEqPage = nullptr;
}

void EQForm::reloadFromRecord(bool keepLock)
{
    Q_UNUSED(keepLock)
}

void EQForm::retargetCurve()
{
}

void EQForm::updateLayout()
{
}

void EQForm::clearBandSelection()
{
    g_selectedEqBand = 0;
}

void EQForm::unlinkAllChannels(bool refresh)
{
    Q_UNUSED(refresh)
}

void EQForm::setCurrentChannel(int output)
{
    g_currentOutputChannel = output;
}

void EQForm::updateChannelButtons()
{
}

QList<NumSpin *> EQForm::collectEditableSpins() const
{
    return findChildren<NumSpin *>();
}

bool EQForm::wheelScrollChannels(QWheelEvent *event)
{
    Q_UNUSED(event)
    return false;
}

void EQForm::applyTheme()
{
}

void EQForm::retranslate()
{
}

void EQForm::refreshBands()
{
}

void EQForm::resetOutputMap()
{
}

bool EQForm::buildLinkGroups(int kind)
{
    Q_UNUSED(kind)
    return false;
}

void EQForm::selectLinkedChannels()
{
}

void EQForm::setLinkMode(bool on)
{
    Q_UNUSED(on)
}

void EQForm::updateClipLamps()
{
}

MainGain_Dlg *EQForm::volumePanel() const
{
    return m_volumePanel;
}
