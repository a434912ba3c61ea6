// The output page's bridge buttons, joint left/right tuning and output-map
// reset: they change how outputs are grouped rather than how they sound.
// The rules over the image live in the edit core and the channel model;
// this file only asks, calls them and refreshes the strips.

#include "eq/EQForm.h"

#include "app/Zentor.h"
#include "channels/CH_OutRoute.h"
#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/MessageHelper.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "eq/EQGlobalForm.h"
#include "pages/MixerForm.h"
#include "widgets/myPushButton.h"

#include <QLabel>

namespace {

// First output typed `type` other than i and not already paired, or -1.
int partnerOutput(int i, int type, int count)
{
    if (type < 0)
        return -1;
    for (int j = 0; j < count; ++j)
        if (j != i && !g_pairedOutputs.contains(j) && channelTypeOf(j) == type)
            return j;
    return -1;
}

// side 0: the type as a pair's left member gives its right one; side 1 the reverse.
int partnerType(int type, int side)
{
    const int from = side == 0 ? 0 : 1;
    for (const auto &pair : g_leftRightTypePairs)
        if (pair[from] == type)
            return pair[1 - from];
    return -1;
}

void updateFocusList()
{
    if (Zentor *w = mainWindow())
        w->updateFocusList();
}

} // namespace

// --- Bridge buttons ---------------------------------------------------------------

void EQForm::Slot_PBLT_Clicked()
{
    auto *button = qobject_cast<myPushButton *>(sender());
    if (!button)
        return;
    const int s = button->m_value.toInt();
    if (!bridgeBitOf(s, nullptr, nullptr))
        return;
    const bool on = !button->isSelected();
    // Only bridging needs speaker types: a pair whose type was emptied
    // afterwards must still come apart.
    if (on && (channelTypeOf(s) == 0 || channelTypeOf(s + 1) == 0)) {
        showMsgBox(tr("通道类型不能为空"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, kMsgBoxNoticeMs);
        return;
    }
    OutputChanges changes = setPairBridged(s, on);
    if (changes.has(s + 1, FieldRecord))
        m_outputStrips[s + 1]->updateFromImage();
    refreshBridgeButton(s);
    updateFocusList();
}

void EQForm::refreshBridgeButton(int pairStart)
{
    const int s = pairStart;
    bool bridged = pairBridged(s);
    const int i = bridgePairIndex(s);
    if (i >= 0)
        m_bridgeButtons[i]->setSelected(bridged);
    if (s + 1 < 1 || s + 1 >= kOutputCount)
        return;
    m_outputStrips[s + 1]->setBridgedOverlay(bridged);
    if (bridged && g_currentOutputChannel == s + 1)
        setCurrentChannel(s);
}

// The second strip of the button's pair, or null for a pair this model
// does not have.
CH_OutRoute *EQForm::partnerStrip(const myPushButton *b) const
{
    const int partner = b->m_value.toInt() + 1;
    return partner >= 1 && partner < kOutputCount ? m_outputStrips[partner] : nullptr;
}

void EQForm::moveBridgeButton(myPushButton *b)
{
    const QWidget *strip = partnerStrip(b);
    if (!strip)
        return;
    // Centred on the strip's edge; a caption wider than that room leaves the
    // strip's own channel button whole and stands further left.
    int x = strip->x() - b->width() / 2;
    if (const auto *channel = strip->findChild<QWidget *>(QStringLiteral("QButton_CH")))
        x = qMin(x, strip->x() + channel->mapTo(strip, QPoint()).x() - b->width() - 1);
    b->move(x, strip->y() + 13);
}

void EQForm::placeBridgeButtons()
{
    for (int i = 0; i < kBridgePairStartCount; ++i) {
        myPushButton *b = m_bridgeButtons[i];
        if (!partnerStrip(b))
            continue;
        b->raise();
        moveBridgeButton(b);
        b->setVisible(i < 2 || g_cascadePresent);
    }
    // An overlay left from another model's pairs comes off.
    for (int k = 1; k < kOutputCount; ++k) {
        auto *overlay = m_outputStrips[k]->findChild<QLabel *>(QStringLiteral("bridgedOverlay"));
        if (overlay && !overlay->isHidden() && !pairBridged(k - 1))
            m_outputStrips[k]->setBridgedOverlay(false);
    }
}

// --- Joint left/right tuning --------------------------------------------------------

bool EQForm::buildLinkGroups(int side)
{
    const int count = g_cascadePresent ? kOutputCount : kUnitOutputs;
    int nextPair = 1;
    int nextSingle = 100;
    for (int i = 0; i < count; ++i) {
        if (g_pairedOutputs.contains(i))
            continue;
        const int j = partnerOutput(i, partnerType(channelTypeOf(i), side), count);
        if (j < 0) {
            g_outputLinkGroup[i] = nextSingle++;
            continue;
        }
        g_outputLinkGroup[i] = g_outputLinkGroup[j] = nextPair++;
        g_pairedOutputs << i << j;
    }
    return true;
}

void EQForm::selectLinkedChannels()
{
    const int current = qBound(0, g_currentOutputChannel, kOutputCount - 1);
    QVector<int> linked = linkedOutputs(current);
    for (int o : linked)
        m_outputStrips[o]->setChannelSelected(true);
}

void EQForm::setLinkMode(bool on)
{
    for (CH_OutRoute *strip : m_outputStrips)
        strip->setTypeButtonLocked(on);
}

void EQForm::unlinkAllChannels(bool clearFlags)
{
    OutputChanges changes;
    if (clearFlags) {
        changes = clearSolo(); // what resetLinkGroups(true) ends, said for the refresh
        g_delayGroupMode = 3;
    }
    resetLinkGroups(clearFlags);
    for (CH_OutRoute *strip : m_outputStrips) {
        strip->setTypeButtonLocked(false);
        if (strip->channel() != g_currentOutputChannel)
            strip->setChannelSelected(false);
    }
    CH_OutRoute::refreshChanged(changes, changes.any());
    if (Zentor *w = mainWindow())
        w->setJointTuningChecked(false);
}

// --- Output map ---------------------------------------------------------------------

void EQForm::resetOutputMap()
{
    // The question waits with the lock given up (the box's own loop releases it).
    const int choice = showMsgBox(tr("输出配置清空或恢复默认"), MsgBoxKind::Tip,
                                  MsgBoxButtonMode::ConfirmClearCancel, 0);
    const bool clear = choice == 1;
    if (!clear && choice != 2)
        return;
    if (clear) {
        for (int o = 0; o < kOutputCount; ++o)
            setChannelType(o, 0);
    } else {
        assignDefaultChannelTypes();
    }
    clearBridgeBits();
    // The unit-wide equaliser records keep their mixer rows and crossovers.
    for (int o = 0; o < kOutputCount; ++o) {
        if (isLastChannelOfUnit(o))
            continue;
        applyDefaultMixForType(o);
        applyDefaultCrossoverForType(o);
    }
    resetLinkGroups(true);
    reloadFromRecord(false);
    setLinkMode(false);
    unlinkAllChannels(true);
    if (g_mixerForm)
        g_mixerForm->InitMixData();
    if (g_eqGlobalForm)
        g_eqGlobalForm->reloadFromRecord(false);
}
