// The output page's bridge buttons, joint left/right tuning and output-map
// reset. Their full behaviour comes with the bridge and joint-tuning work;
// until then these are the least forms the page and the main window need.

#include "eq/EQForm.h"

#include "channels/CH_OutRoute.h"
#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "widgets/myPushButton.h"

void EQForm::refreshBridgeButton(int pairStart)
{
    Q_UNUSED(pairStart)
}

void EQForm::placeBridgeButtons()
{
    // Unplaced until the bridge handling places them over their pairs.
    for (int i = 0; i < kBridgePairStartCount; ++i)
        if (myPushButton *b = bridgeButton(i))
            b->hide();
}

void EQForm::Slot_PBLT_Clicked()
{
}

void EQForm::unlinkAllChannels(bool clearFlags)
{
    OutputChanges changes;
    {
        LinkDataGuard guard;
        if (clearFlags)
            changes = clearSolo(); // what resetLinkGroups(true) ends, said for the refresh
        resetLinkGroups(clearFlags);
    }
    for (CH_OutRoute *strip : m_outputStrips) {
        strip->setTypeButtonLocked(false);
        if (strip->channel() != g_currentOutputChannel)
            strip->setChannelSelected(false);
    }
    CH_OutRoute::refreshChanged(changes, changes.any());
}

bool EQForm::buildLinkGroups(int kind)
{
    Q_UNUSED(kind)
    return false;
}

void EQForm::selectLinkedChannels()
{
    const int current = qBound(0, g_currentOutputChannel, kOutputCount - 1);
    for (int o : linkedOutputs(current))
        m_outputStrips[o]->setChannelSelected(true);
}

void EQForm::setLinkMode(bool on)
{
    Q_UNUSED(on)
}

void EQForm::resetOutputMap()
{
}
