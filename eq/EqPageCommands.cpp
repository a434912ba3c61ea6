/*
 * Turns one channel's gain and history state into the look of the equaliser command row, and runs
 * its bypass and undo steps. checkBypass tells whether confirmBypassAll has anything to switch,
 * and the caller has to keep that answer because nothing here holds state between calls. Buttons
 * are not updated by stepHistory itself, so updateUndoButtons has to follow a step.
 */
#include "eq/EqPageCommands.h"

#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/MessageHelper.h"
#include "device/SettingsStore.h"
#include "device/ChannelModel.h"
#include "device/ParameterImage.h"
#include "device/UndoHistory.h"
#include "eq/CCFStatic.h"
#include "widgets/myPushButton.h"

#include <QColor>

void EqPageCommands::holdStatus()
{
    if (Zentor *w = mainWindow())
        w->holdStatusUpdates(1000);
}

quint8 EqPageCommands::checkBypass(int channel, int kind, CCFStatic *map, myPushButton *button)
{
    bool active, saved;
    active = hasEqGain(channel, kind);
    saved = hasSavedEqGain(channel, kind);
    map->setAllFlatShown(!active);
    button->setSelected(active);
    // Saved gain counts too: a bypassed channel is flat now, yet its bands can still be restored.
    return (active || saved) ? 1 : 0;
}

bool EqPageCommands::confirmBypassAll(myPushButton *button, bool possible, const QString &bypassText,
                                      const QString &restoreText, CCFStatic *map,
                                      const std::function<void()> &refreshStrips)
{
    if (!possible) {
        button->setSelected(false);
        return false;
    }
    const bool active = button->isSelected();
    button->setSelected(active);
    if (!showMsgBox(active ? bypassText : restoreText, MsgBoxKind::Tip, MsgBoxButtonMode::OkCancel, 0))
        return false;
    // The hold comes before the first band changes, and only after the user agreed, so a cancelled
    // dialog leaves polling alone.
    holdStatus();
    map->setBandsActive(!active);
    refreshStrips();
    map->refreshCurve(-1);
    button->setSelected(!active);
    return true;
}

bool EqPageCommands::stepHistory(bool isOutput, int channel, bool forward)
{
    if (isOutput) {
        // Recording first puts the edit on top of the history; the step back then lands on the
        // state just before it.
        if (!forward && outputHasUnrecordedEdit(channel))
            pushOutputHistory(channel);
        return stepOutputHistory(channel, forward);
    }
    if (!forward && inputHasUnrecordedEdit(channel))
        pushInputHistory(channel);
    return stepInputHistory(channel, forward);
}

void EqPageCommands::updateUndoButtons(bool isOutput, int channel, myPushButton *undo, myPushButton *redo)
{
    bool undoable = false, redoable = false;
    {
        const int count = isOutput ? kOutputCount : kInputCount;
        if (channel >= 0 && channel < count) {
            const ChannelHistory &h = isOutput ? g_outputHistory[channel] : g_inputHistory[channel];
            // An empty history fails this test, so neither button is enabled and the position is
            // never used as an index.
            const bool positioned = h.position >= 0 && h.position < h.snapshots.size();
            const bool unrecorded = isOutput ? outputHasUnrecordedEdit(channel) : inputHasUnrecordedEdit(channel);
            // With three snapshots, position 2 allows undo only, position 1 allows both and
            // position 0 redo only. An unrecorded edit at position 0 turns that round: undo only.
            undoable = positioned && (h.position > 0 || unrecorded);
            redoable = positioned && !unrecorded && h.position < h.snapshots.size() - 1;
        }
    }
    undo->setEnabled(undoable);
    redo->setEnabled(redoable);
}

void EqPageCommands::applyButtonImages(myPushButton *reset, myPushButton *bypass, myPushButton *geqPeq,
                                       myPushButton *undo, myPushButton *redo)
{
    const QColor t = g_themeIndex != 0 ? QColor("#000") : QColor("#fff");
    const QColor white("#fff");
    const QString b = g_themeButtonDir, o = g_themeOutputDir;
    reset->setPixmaps(b + "EQ_ALLBY_Normal", b + "EQ_ALLBY_Focus", b + "EQ_ALLBY_Sel", QString());
    reset->setTextColors(t, white, white, white);
    // Sel and Normal trade places compared with reset, and the text colours move with them:
    // checkBypass selects this button while gain is active, not while it is bypassed.
    bypass->setPixmaps(b + "EQ_ALLBY_Sel", b + "EQ_ALLBY_Sel", b + "EQ_ALLBY_Normal", b + "EQ_ALLBY_Focus");
    bypass->setTextColors(white, white, t, white);
    geqPeq->setPixmaps(b + "EQ_ALLBY_Normal", b + "EQ_ALLBY_Focus", b + "EQ_ALLBY_Sel", QString());
    geqPeq->setTextColors(t, white, white, white);
    undo->setPixmaps(o + "undo_normal", o + "undo_focus", o + "undo_normal", QString());
    undo->setTextColors(t, lightHoverCaption(), white, QColor());
    redo->setPixmaps(o + "redo_normal", o + "redo_focus", o + "redo_normal", QString());
    redo->setTextColors(t, lightHoverCaption(), white, QColor());
}
