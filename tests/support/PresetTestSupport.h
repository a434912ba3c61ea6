#pragma once
// Shared by the preset tests: patterned parameter data, files written from it
// and the bytes a device or a file holds for a group.

#include "device/HID_UsbTool.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "presets/PresetFileCodec.h"
#include "presets/PresetSlotButtons.h"
#include "widgets/myPushButton.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>

namespace presettest {

inline void fill(void *memory, size_t size, int seed)
{
    auto *bytes = static_cast<quint8 *>(memory);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = quint8(i * 7 + size_t(seed) * 13 + 1);
}

inline void setName(quint8 *head, const QByteArray &name)
{
    std::memset(head, 0, kPresetNameSize);
    std::memcpy(head, name.constData(), size_t(qMin(name.size(), kPresetNameSize - 1)));
}

// What a file carries of the parameter data, captured from the globals.
struct Contents {
    ParameterImage live;
    SystemBlock system[2];
    ParameterImage store[2][kPresetSlots];

    static std::unique_ptr<Contents> capture()
    {
        LinkDataGuard guard;
        std::unique_ptr<Contents> c(new Contents);
        c->live = g_workImage;
        std::memcpy(c->system, g_systemBlocks, sizeof c->system);
        std::memcpy(c->store, g_presetStore, sizeof c->store);
        return c;
    }
};

// Patterns every record, name, system item and slot (seed makes them
// distinct), writes the file of the kind and hands back what it holds. The
// globals keep the pattern; callers reset them.
inline std::unique_ptr<Contents> writePatternFile(const QString &path, bool single, int seed,
                                                  const QByteArray &liveName = "FileScene")
{
    {
        LinkDataGuard guard;
        for (int i = 0; i < kInputCount; ++i)
            fill(g_workImage.inputBytes(i), kInputRecordSize, seed + i);
        for (int o = 0; o < kOutputCount; ++o)
            fill(g_workImage.outputBytes(o), kOutputRecordSize, seed + 50 + o);
        setName(g_workImage.head, liveName);
        for (int u = 0; u < 2; ++u) {
            fill(g_systemBlocks[u].bytes, SystemByte::ReadOnlyArea, seed + 90 + u);
            g_systemBlocks[u][SystemByte::MainOn] = 1;   // the link ends every download switched on
            std::memcpy(g_shadowSystemBlocks[u].bytes, g_systemBlocks[u].bytes, kSystemBlockSize);
            for (int s = 0; s < kPresetSlots; ++s) {
                ParameterImage &slot = g_presetStore[u][s];
                for (int i = 0; i < kUnitInputs; ++i)
                    fill(slot.inputBytes(i), kInputRecordSize, seed + 100 + u * 50 + s * 7 + i);
                for (int o = 0; o < kUnitOutputs; ++o)
                    fill(slot.outputBytes(o), kOutputRecordSize, seed + 200 + u * 50 + s * 7 + o);
                setName(slot.head, u == 0 ? QByteArray("Slot") + QByteArray::number(s + 1) : QByteArray());
            }
        }
        g_shadowImage = g_workImage;
        if (!PresetFileCodec().saveFile(path, single))
            return nullptr;
    }
    return Contents::capture();
}

inline QJsonObject readFileDocument(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(PresetFileCodec::scramble(file.readAll())).object();
}

inline QByteArray jsonBytes(const QJsonArray &array)
{
    QByteArray b;
    for (const QJsonValue &v : array)
        b.append(char(v.toInt()));
    return b;
}

// Types text one character at a time as key presses carrying it (QTest's
// key clicks take ASCII only).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// Runs action once the next modal dialog is up, from inside its own loop.
inline void whenModalDialogShows(const std::function<void(QDialog *)> &action)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            // Keys and shortcuts reach the active window only; on a busy
            // machine it becomes active some time after it shows.
            dialog->activateWindow();
            QTest::qWaitForWindowActive(dialog);
            action(dialog);
        }
    });
    poll->start(10);
}

// Types the name into the naming dialog once it shows and confirms it (or
// cancels); dropLink takes the link away while the dialog is open.
inline void answerNamingDialog(const QString &name, bool confirm = true, bool dropLink = false)
{
    whenModalDialogShows([=](QDialog *dialog) {
        if (dropLink)
            g_linkActive = 0;
        auto *edit = dialog->findChild<QLineEdit *>("QEdit_Name");
        edit->selectAll();
        QTest::keyClicks(edit, name);
        QTest::mouseClick(dialog->findChild<QPushButton *>(confirm ? "QB_next" : "QB_skip"), Qt::LeftButton);
    });
}

// The selected slot button's index: -1 none, -2 more than one.
inline int selectedIndex(const PresetSlotButtons &row)
{
    int found = -1;
    for (int i = 0; i < row.slotButtons().size(); ++i)
        if (row.slotButtons().at(i)->isSelected())
            found = found == -1 ? i : -2;
    return found;
}

} // namespace presettest
