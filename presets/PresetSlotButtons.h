#pragma once
// The six device preset slot buttons and what a click on one does: recall,
// save under a name or delete that group. The top bar's row (PGForm) and the
// stand-alone slot dialog (MCUPreset_Load_Save_Dlg) share this one
// implementation; they differ in texts, the normal text colour and whether
// the captions follow the link.
//
// Nothing here consults the device data lock: slots are recalled, saved and
// deleted while the lock is on, as the device allows it.

#include <QColor>
#include <QList>
#include <QString>

class QObject;
class QWidget;
class myPushButton;

class PresetSlotButtons
{
public:
    virtual ~PresetSlotButtons() = default;

    void refreshSlotButtons();
    // Selects the button at index, unselects the others; an index outside
    // 0..5 leaves all six unselected.
    void selectSlotButton(int index);
    // The button of the current group (byte 40 of unit 1's system block).
    void selectCurrentGroup();
    void loadSlot(int index);   // 0..5
    void saveSlot(int group);   // 1..6
    void deleteSlot(int group); // 1..6

    int operation() const { return m_operation; }
    const QList<myPushButton *> &slotButtons() const { return m_buttons; }
    QString captionPrefix() const { return m_captionPrefix; }

protected:
    enum class Text { NoDevice, ChooseOperation, DeleteBefore, DeleteAfter, DeviceNotFound, CaptionPrefix };
    // The text in the translation context of the concrete class.
    virtual QString slotText(Text text) const = 0;
    // The row shows numbered captions while unlinked; the dialog never does.
    virtual bool captionsFollowLink() const = 0;

    // Collects the myPushButton children of row in creation order and skins
    // them; the concrete class connects their clicks to its OnClickPresetBtn.
    void buildSlotButtons(QWidget *row, const QColor &normalTextColour);
    // The images of the current theme and the text colours on the buttons.
    void applySlotSkins(const QColor &normalTextColour);
    void onSlotButtonClicked(QObject *sender);
    QString numberedCaption(int group) const;

    int m_operation = 0;
    QList<myPushButton *> m_buttons;
    QString m_captionPrefix;
};
