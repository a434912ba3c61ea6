// The main window's page refreshes: every page from the image, the cascade
// display, the focus list for key navigation and the overlays.

#include "app/Zentor.h"
#include "ui_Zentor.h"

#include "app/ShellGlobals.h"
#include "app/SwichGuiForm.h"
#include "channels/CH_Map_Button.h"
#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "dialogs/AdvDlg.h"
#include "dialogs/SourcePresetDialog.h"
#include "eq/EQForm.h"
#include "eq/EQGlobalForm.h"
#include "eq/InputEQForm.h"
#include "pages/DelayForm.h"
#include "pages/MainGain_Dlg.h"
#include "pages/MixerForm.h"

#include <QMovie>
#include <QTimer>

// Brings the main window's pages and overlays into step with shared state: the working image, the
// lock, the cascade and the current page. A full refresh takes the lock from the image first,
// unless keepLock is set, then has the pages reload themselves. A cascade change rebuilds the
// names before the pages and ends in updateFocusList(), which works from m_currentPage and
// g_deviceLocked, so both must be set by then. The narrower refreshes pick their page from
// m_currentPage, and the two holds raise a flag that a timer lowers.
void Zentor::refreshAllPages(bool keepLock)
{
    if (!keepLock) {
        // With keepLock set, the lock flag, the copied code and the overlay all stay as they were.
        g_deviceLocked = isDeviceLocked() ? 1 : 0;
        const quint8 *record = g_workImage.outputBytes(0);
        for (int i = 0; i < 6; ++i)
            g_lockPassword[i] = char(record[OutputOffset::LockCode + i]);
        updateLockOverlay();
    }
    clearSolo(); // gives back the mutes a solo took; the pages re-read below
    m_outputEqPage->reloadFromRecord(keepLock);
    m_inputEqPage->reloadFromRecord();
    m_mixerPage->InitMixData();
    m_delayPage->refreshFromImage();
    m_wholeUnitEqPage->reloadFromRecord(false);
    m_ui->widget_inputsource->refreshFromData();
    m_ui->widget_PG->refreshSlotButtons();
    m_advancedDialog->refreshFromData();
    if (m_sourcePresetDialog) {
        // deleteLater() leaves the destruction to the event loop, so a call that came from the
        // dialog itself can still return into it. Clearing the pointer at once keeps the next
        // refresh off the old dialog.
        m_sourcePresetDialog->deleteLater();
        m_sourcePresetDialog = nullptr;
    }
}

// The reset runs first, so the pages read what it left. Its result decides about the mixer page
// alone; the equaliser and delay pages reload either way.
void Zentor::resetParameters(const QByteArray &ids)
{
    if (resetParameterGroups(ids))
        m_mixerPage->InitMixData();
    m_outputEqPage->reloadFromRecord(false);
    m_inputEqPage->reloadFromRecord();
    m_wholeUnitEqPage->reloadFromRecord(false);
    m_delayPage->refreshFromImage();
}

void Zentor::refreshCascadeDisplay()
{
    if (g_cascadePresent) {
        // Label and movie frame share one size, cut to whole pixels: a scale of 1.5 gives 36, and
        // 1.3 gives 31 from 31.2.
        const QSize icon(int(24 * g_uiScale), int(24 * g_uiScale));
        m_ui->label_bridge_ico->setFixedSize(icon);
        m_ui->label_bridge_ico->show();
        if (m_bridgeMovie) {
            m_bridgeMovie->setScaledSize(icon);
            m_bridgeMovie->start();
        }
        m_ui->widget_MACLink->show();
    } else {
        m_ui->label_bridge_ico->hide();
        if (m_bridgeMovie)
            m_bridgeMovie->stop();
        m_ui->widget_MACLink->hide();
        // Output indexes from 10 up go away with the second unit: 9 stays selected, 10 falls back
        // to 0.
        if (g_currentOutputChannel > 9)
            m_outputEqPage->setCurrentChannel(0);
        // With one unit left the view must be the master's, so the flag and both buttons are set
        // together.
        g_showMasterUnit = 1;
        m_ui->QBtn_MAC1->setSelected(true);
        m_ui->QBtn_MAC2->setSelected(false);
    }
    // Runs with and without a cascade. The pair starts and names come before the page refreshes,
    // so a page that reads them finds the new ones, and the focus list comes last because it
    // collects spin boxes from those pages.
    setBridgePairStartsForModel(g_secondUnitModel);
    buildSpeakerPositionNames();
    refreshRoutingPages(-1);
    updateFocusList();
}

// Kind 0 leaves the output page alone and kind 2 the input page; another value, such as the -1 of
// refreshCascadeDisplay(), updates both. The mixer, delay and whole-unit pages are updated for
// every kind.
void Zentor::refreshRoutingPages(int kind)
{
    if (kind != 2)
        m_inputEqPage->updateChannelButtons();
    if (kind != 0)
        m_outputEqPage->updateChannelButtons();
    m_mixerPage->updateChannelLayout();
    m_delayPage->updateChannelLayout();
    m_wholeUnitEqPage->updateChannelList();
}

void Zentor::refreshCurrentPage()
{
    switch (m_currentPage) {
    case PageOutputEq:
        m_outputEqPage->volumePanel()->updateMainVolume();
        break;
    case PageInputEq:
        m_inputEqPage->refreshMainGain();
        break;
    case PageWholeUnitEq:
        m_wholeUnitEqPage->refreshMainGain();
        break;
    default:
        break;
    }
}

// The whole-unit page counts as output side. When the page on show belongs to the other side, or
// is no equaliser page, nothing is redrawn.
void Zentor::refreshCurrentEqPage(bool outputSide)
{
    if (outputSide) {
        if (m_currentPage == PageOutputEq)
            m_outputEqPage->refreshBands();
        else if (m_currentPage == PageWholeUnitEq)
            m_wholeUnitEqPage->refreshBands();
    } else if (m_currentPage == PageInputEq) {
        m_inputEqPage->refreshBands();
    }
}

void Zentor::updateFocusList()
{
    // Cleared before the lock test, so a locked device, like a page without a case below, ends
    // with an empty list and no spin box to step to.
    m_focusList.clear();
    if (g_deviceLocked)
        return;
    switch (m_currentPage) {
    case PageOutputEq:
        m_focusList = m_outputEqPage->collectEditableSpins();
        break;
    case PageMixer:
        m_focusList = m_mixerPage->spinBoxes();
        break;
    case PageInputEq:
        m_focusList = m_inputEqPage->collectEditableSpins();
        break;
    case PageDelay:
        m_focusList = m_delayPage->spinBoxes();
        break;
    case PageWholeUnitEq:
        m_focusList = m_wholeUnitEqPage->collectEditableSpins();
        break;
    default:
        break;
    }
}

void Zentor::updateLockOverlay()
{
    if (g_deviceLocked) {
        // The geometry is copied at each call, so the label follows the tab widget's current size.
        // Geometry is relative to the parent, so the two line up as long as they share one.
        m_lockLabel->setGeometry(m_ui->mainTabWidget->geometry());
        m_lockLabel->raise();
        m_lockLabel->show();
    } else {
        m_lockLabel->hide();
    }
    m_ui->QBtn_Encry->setSelected(g_deviceLocked != 0);
}

void Zentor::updateMasterSlaveButtons()
{
    // Any nonzero flag selects the first button and zero the second, so exactly one of them is
    // selected.
    m_ui->QBtn_MAC1->setSelected(g_showMasterUnit != 0);
    m_ui->QBtn_MAC2->setSelected(g_showMasterUnit == 0);
}

void Zentor::setJointTuningChecked(bool checked)
{
    m_ui->QBtn_RL_Link->setSelected(checked);
}

void Zentor::holdStatusUpdates(int ms)
{
    g_statusHold = 1;
    // The flag falls from the event loop, not before control returns there. With the window as
    // context, Qt drops the callback once the window is gone.
    QTimer::singleShot(ms, this, [] { g_statusHold = 0; });
}

void Zentor::startFileOperationHold()
{
    m_fileOperationHold = 1;
    // The callback writes a member, so it needs the window as context: without it, the timer could
    // fire into a destroyed window.
    QTimer::singleShot(3000, this, [this] { m_fileOperationHold = 0; });
}

void Zentor::showThemeSwitchOverlay()
{
    // update() counts when the overlay is already visible; Qt ignores it on a hidden widget, which
    // show() gets painted anyway.
    m_themeSwitchOverlay->update();
    m_themeSwitchOverlay->raise();
    m_themeSwitchOverlay->show();
}

namespace {
// Source names of the speaker positions by ChannelType; 36 and 37 have none.
const char *const kChannelTypeSources[kChannelTypeCount] = {
    QT_TRANSLATE_NOOP("Zentor", "空"), QT_TRANSLATE_NOOP("Zentor", "前左高频"),
    QT_TRANSLATE_NOOP("Zentor", "前左中频"), QT_TRANSLATE_NOOP("Zentor", "前左低频(3w)"),
    QT_TRANSLATE_NOOP("Zentor", "前左中高"), QT_TRANSLATE_NOOP("Zentor", "前左中低"),
    QT_TRANSLATE_NOOP("Zentor", "前左全频"), QT_TRANSLATE_NOOP("Zentor", "前右高频"),
    QT_TRANSLATE_NOOP("Zentor", "前右中频"), QT_TRANSLATE_NOOP("Zentor", "前右低频(3w)"),
    QT_TRANSLATE_NOOP("Zentor", "前右中高"), QT_TRANSLATE_NOOP("Zentor", "前右中低"),
    QT_TRANSLATE_NOOP("Zentor", "前右全频"), QT_TRANSLATE_NOOP("Zentor", "后左高频"),
    QT_TRANSLATE_NOOP("Zentor", "后左低频(3w)"), QT_TRANSLATE_NOOP("Zentor", "后左全频"),
    QT_TRANSLATE_NOOP("Zentor", "后右高频"), QT_TRANSLATE_NOOP("Zentor", "后右低频(3w)"),
    QT_TRANSLATE_NOOP("Zentor", "后右全频"), QT_TRANSLATE_NOOP("Zentor", "前中置高频"),
    QT_TRANSLATE_NOOP("Zentor", "前中置中频"), QT_TRANSLATE_NOOP("Zentor", "后中置高频"),
    QT_TRANSLATE_NOOP("Zentor", "左超低频"), QT_TRANSLATE_NOOP("Zentor", "右超低频"),
    QT_TRANSLATE_NOOP("Zentor", "超低频"), QT_TRANSLATE_NOOP("Zentor", "后左中频"),
    QT_TRANSLATE_NOOP("Zentor", "后右中频"), QT_TRANSLATE_NOOP("Zentor", "左环绕"),
    QT_TRANSLATE_NOOP("Zentor", "右环绕"), QT_TRANSLATE_NOOP("Zentor", "后中置中频"),
    QT_TRANSLATE_NOOP("Zentor", "后左中低"), QT_TRANSLATE_NOOP("Zentor", "后右中低"),
    QT_TRANSLATE_NOOP("Zentor", "前左顶置"), QT_TRANSLATE_NOOP("Zentor", "前右顶置"),
    QT_TRANSLATE_NOOP("Zentor", "后左顶置"), QT_TRANSLATE_NOOP("Zentor", "后右顶置"),
    nullptr, nullptr,
    QT_TRANSLATE_NOOP("Zentor", "左环绕高音"), QT_TRANSLATE_NOOP("Zentor", "右环绕高音"),
    QT_TRANSLATE_NOOP("Zentor", "左环绕中音"), QT_TRANSLATE_NOOP("Zentor", "右环绕中音"),
    QT_TRANSLATE_NOOP("Zentor", "前中置全频"), QT_TRANSLATE_NOOP("Zentor", "后中置全频"),
    QT_TRANSLATE_NOOP("Zentor", "前左低频(2w)"), QT_TRANSLATE_NOOP("Zentor", "前右低频(2w)"),
    QT_TRANSLATE_NOOP("Zentor", "后左低频(2w)"), QT_TRANSLATE_NOOP("Zentor", "后右低频(2w)"),
};
// Inputs 12..17 of a unit; 0..11 are numbered high-level inputs.
const char *const kFixedInputSources[6] = {
    QT_TRANSLATE_NOOP("Zentor", "光纤左"), QT_TRANSLATE_NOOP("Zentor", "光纤右"),
    QT_TRANSLATE_NOOP("Zentor", "蓝牙/USBDAC左"), QT_TRANSLATE_NOOP("Zentor", "蓝牙/USBDAC右"),
    QT_TRANSLATE_NOOP("Zentor", "低电平左"), QT_TRANSLATE_NOOP("Zentor", "低电平右"),
};
} // namespace

// tr() looks the names up in the language installed at the time of the call, so a language change
// needs another call. Codes with a null source keep whatever name they had.
void Zentor::buildSpeakerPositionNames()
{
    for (int code = 0; code < kChannelTypeCount; ++code)
        if (kChannelTypeSources[code])
            g_channelTypeNames[code] = tr(kChannelTypeSources[code]);
    // Input 0 becomes number 1 and input 11 number 12; input 12 takes entry 0 of the fixed names
    // and 17 the last, so kUnitInputs must not exceed 18.
    for (int i = 0; i < kUnitInputs; ++i)
        g_inputChannelNames[i] = i >= 12 ? tr(kFixedInputSources[i - 12]) : tr("高电平") + QString::number(i + 1);
}
