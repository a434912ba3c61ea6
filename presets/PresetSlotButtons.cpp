/*
 * Carries out recall, save and delete for the device preset slots and keeps the button captions
 * and selection in step. Nothing is sent from here: the methods edit the global images and the
 * preset store, then set request flags and group numbers for the link code to act on. A click goes
 * through onSlotButtonClicked, which asks for the operation and then passes the slot on.
 * buildSlotButtons has to run first, because m_buttons and the caption prefix are empty until
 * then. Slots count from 0 as button indexes and from 1 as device groups.
 */
#include "presets/PresetSlotButtons.h"

#include "app/ThemeManager.h"
#include "device/ChannelModel.h"
#include "device/DeviceText.h"
#include "device/HID_UsbTool.h"
#include "device/MessageHelper.h"
#include "device/ParameterImage.h"
#include "device/UndoHistory.h"
#include "presets/SaveDlg.h"
#include "widgets/DataErrorWarning.h"
#include "widgets/myPushButton.h"

#include <QObject>
#include <QWidget>

#include <cstring>

namespace {

// Results of the three-way choice box.
constexpr int kChoiceClosed = 0;
// Saving has no constant of its own: onSlotButtonClicked treats a result that is neither closed,
// recall nor delete as save.
constexpr int kChoiceRecall = 2;
constexpr int kChoiceDelete = 3;

// Protects the group - 1 indexing into the preset store; group 0 would give index -1.
bool validGroup(int group)
{
    return group >= 1 && group <= kPresetSlots;
}

// Reads the copy in unit 1's store. The group is not checked here, so the caller keeps it within
// 1..kPresetSlots.
const char *slotName(int group)
{
    return reinterpret_cast<const char *>(g_presetStore[0][group - 1].head);
}

} // namespace

void PresetSlotButtons::buildSlotButtons(QWidget *row, const QColor &normalTextColour)
{
    // Needed before refreshSlotButtons, which builds the numbered captions from this prefix.
    m_captionPrefix = slotText(Text::CaptionPrefix);
    m_buttons = row->findChildren<myPushButton *>();
    applySlotSkins(normalTextColour);
    refreshSlotButtons();
}

void PresetSlotButtons::applySlotSkins(const QColor &normalTextColour)
{
    const QString dir = g_themeButtonDir;
    for (int i = 0; i < m_buttons.size(); ++i) {
        // With six buttons, index 0 gets the left end, 5 the right end and 1 to 4 the middle
        // image.
        const QString base = i == 0 ? QStringLiteral("PG_Left") : i == m_buttons.size() - 1 ? QStringLiteral("PG_Right")
                                                                                           : QStringLiteral("PG_BG");
        myPushButton *b = m_buttons.at(i);
        b->setPixmaps(dir + base + QStringLiteral("_Normal"), dir + base + QStringLiteral("_Focus"),
                      dir + base + QStringLiteral("_Sel"), dir + base + QStringLiteral("_Sel"), QString(), QString());
        // Pins the button to its present size. An empty size is skipped, since fixing it would
        // hold the button at no area.
        if (!b->size().isEmpty())
            b->setFixedSize(b->size());
        b->setTextColors(normalTextColour, QColor("#fff"), QColor("#fff"), QColor());
        b->setFontPixelSize(14);
        // A name of up to 15 bytes can outgrow its slot.
        b->setElideCaption(true);
    }
}

QString PresetSlotButtons::numberedCaption(int group) const
{
    return m_captionPrefix + QString::number(group);
}

void PresetSlotButtons::refreshSlotButtons()
{
    // This branch leaves the selection as it was; the other one ends by selecting the current
    // group again.
    if (captionsFollowLink() && !g_linkActive) {
        for (int i = 0; i < m_buttons.size(); ++i)
            m_buttons.at(i)->setTexts(numberedCaption(i + 1), QString());
        return;
    }
    for (int i = 0; i < m_buttons.size() && i < kPresetSlots; ++i) {
        const QString name = textFromField(slotName(i + 1), kPresetNameSize);
        m_buttons.at(i)->setTexts(name.isEmpty() ? numberedCaption(i + 1) : name, QString());
    }
    selectCurrentGroup();
}

void PresetSlotButtons::selectSlotButton(int index)
{
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setSelected(i == index);
}

void PresetSlotButtons::selectCurrentGroup()
{
    // The byte counts from 1, so 3 selects index 2. A byte of 0 gives -1, which matches no button
    // and clears the selection.
    selectSlotButton(int(g_systemBlocks[0][SystemByte::CurrentPreset]) - 1);
}

void PresetSlotButtons::onSlotButtonClicked(QObject *sender)
{
    if (!g_linkActive) {
        showMsgBox(slotText(Text::NoDevice), MsgBoxKind::Warning, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return;
    }
    m_operation = showMsgBox(slotText(Text::ChooseOperation), MsgBoxKind::Tip, MsgBoxButtonMode::RecallSaveDelete, 0);
    // Closing the box changes no data; it just puts the selection back on the current group.
    if (m_operation == kChoiceClosed) {
        selectCurrentGroup();
        return;
    }
    // The sender is matched by object name, so with equal names the last match wins. A null sender
    // or an unknown name leaves -1 and the click has no effect.
    int index = -1;
    for (int i = 0; i < m_buttons.size() && i < kPresetSlots; ++i)
        if (sender && m_buttons.at(i)->objectName() == sender->objectName())
            index = i;
    if (index < 0)
        return;
    // Recall takes the index, the other two take the group: the third button leads to loadSlot(2),
    // but to saveSlot(3) or deleteSlot(3).
    if (m_operation == kChoiceRecall)
        loadSlot(index);
    else if (m_operation == kChoiceDelete)
        deleteSlot(index + 1);
    else
        saveSlot(index + 1);
}

// Recalls a slot by copying its name into the working image and making its group current. The
// parameter records are not copied here; with a link, the store upload requested at the end is
// what brings them in.
void PresetSlotButtons::loadSlot(int index)
{
    if (index < 0 || index >= kPresetSlots)
        return;
    const int group = index + 1;
    // The slot's records are a new image: a bad value in them warns once.
    DataErrorWarning::newImage();
    {
        // Read once, so that both request flags below follow the same answer even if the link
        // changes in between.
        const bool linked = g_linkActive != 0;
        if (linked)
            g_requestBulkPending = 1;
        std::memcpy(g_workImage.head, g_presetStore[0][index].head, kPresetNameSize);
        // The recalled slot replaces the live records of the units in use.
        forgetSoloMutesOfUnit(1);
        if (g_cascadePresent)
            forgetSoloMutesOfUnit(2);
        g_storeRequestGroup = group;
        g_systemBlocks[0][SystemByte::CurrentPreset] = quint8(group);
        // With the shadow set as well, the scan finds no changed group to send. saveSlot leaves
        // the shadow behind for the opposite effect.
        g_shadowSystemBlocks[0][SystemByte::CurrentPreset] = quint8(group);
        clearEditHistoriesForNewImage();
        if (linked)
            g_requestStoreUpload = 1;
    }
    selectSlotButton(index);
}

// Saves the live state under a name the user enters. Cancelling the dialog returns before the
// first global is touched, so slot, name and current group stay as they were.
void PresetSlotButtons::saveSlot(int group)
{
    if (!validGroup(group))
        return;
    {
        SaveDlg dialog;
        dialog.setSlot(group);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The link may have dropped while the dialog was open: the name is
        // still kept, but nothing is copied or requested for a gone device.
        const bool linked = g_linkActive != 0;
        if (linked)
            g_requestBulkPending = 1;
        // The accepted dialog has left the name in g_enteredPresetName. It goes to the working
        // image and to the slot, so the live name and the stored one agree.
        ParameterImage &unit1 = g_presetStore[0][group - 1];
        for (int i = 0; i < kPresetNameSize; ++i) {
            const quint8 byte = quint8(g_enteredPresetName[i]);
            g_workImage.head[i] = byte;
            unit1.head[i] = byte;
        }
        g_storeRequestGroup = group;
        // The shadow keeps the old group, so the scan sends the new one.
        g_systemBlocks[0][SystemByte::CurrentPreset] = quint8(group);
        if (linked) {
            // What the device holds, not edits still on their way.
            ParameterImage &unit2 = g_presetStore[1][group - 1];
            // Inputs and outputs are numbered across both units. The first kUnitInputs inputs go
            // to unit 1's slot, and input kUnitInputs itself becomes record 0 of unit 2's slot;
            // outputs are split the same way.
            for (int i = 0; i < kInputCount; ++i) {
                ParameterImage &slot = i < kUnitInputs ? unit1 : unit2;
                std::memcpy(slot.inputBytes(i % kUnitInputs), g_shadowImage.inputBytes(i), kInputRecordSize);
            }
            for (int o = 0; o < kOutputCount; ++o) {
                ParameterImage &slot = o < kUnitOutputs ? unit1 : unit2;
                std::memcpy(slot.outputBytes(o % kUnitOutputs), g_shadowImage.outputBytes(o), kOutputRecordSize);
            }
            // Raised after the name, the group and the records are in place, because the request
            // refers to them.
            g_requestStoreDownload = 1;
        }
        // value() gives a null pointer for an index past the end, so a row with fewer buttons is
        // harmless.
        if (myPushButton *b = m_buttons.value(group - 1))
            b->setTexts(dialog.acceptedName, QString());
    }
    selectSlotButton(group - 1);
}

// Asks for confirmation, then clears the slot's name and hands the group over for deletion. The
// slot's stored parameter records are left alone here.
void PresetSlotButtons::deleteSlot(int group)
{
    if (!validGroup(group))
        return;
    const QString text = slotText(Text::DeleteBefore) + QString::number(group) + slotText(Text::DeleteAfter);
    if (showMsgBox(text, MsgBoxKind::Warning, MsgBoxButtonMode::OkCancel, 0) != 1)
        return;
    // Tested after the confirmation box, since the link can drop while that box is open.
    if (!g_linkActive) {
        showMsgBox(slotText(Text::DeviceNotFound), MsgBoxKind::Warning, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return;
    }
    // The name first: the deletion sends that slot's (now empty) name.
    std::memset(g_presetStore[0][group - 1].head, 0, kPresetNameSize);
    g_groupToDelete = group;
    if (myPushButton *b = m_buttons.value(group - 1)) {
        b->setTexts(numberedCaption(group), QString());
        b->setSelected(false);
    }
}
