// The naming dialog as a user types into it: the 13-byte cut, the two
// messages, Return and keypad Enter, and what it leaves in the name buffer.

#include <QtTest>

#include "device/DeviceText.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "presets/SaveDlg.h"
#include "tests/support/PresetTestSupport.h"
#include "tests/support/MsgBoxRecorder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The explicit length keeps zero bytes in the copy, so the comparisons below see the whole field
// and not just the text before the first zero.
QByteArray enteredName()
{
    return QByteArray(g_enteredPresetName, kPresetNameSize);
}

void setSlotName(int group, const QByteArray &bytes)
{
    // Groups count from 1 here while the store counts from 0: group 4 is index 3, and group 0
    // would reach in front of the array.
    quint8 *head = g_presetStore[0][group - 1].head;
    // Clearing comes first so that a short name leaves no tail of a longer one. The copy is capped
    // at the field size, so a name that fills the field has no zero after it.
    std::memset(head, 0, kPresetNameSize);
    std::memcpy(head, bytes.constData(), size_t(qMin(bytes.size(), kPresetNameSize)));
}

} // namespace

// The tests share the scale, the parameter image and the name buffer, all globals. Qt Test runs
// init before each test function and each data row, so a scale of 1.5 or a written name does not
// reach the next one.
class TestSaveDlg : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        g_uiScale = 1.0f;
        initParameterImage();
        std::memset(g_enteredPresetName, 0, sizeof g_enteredPresetName);
    }

    void formAndPrefill()
    {
        // The name has to be in the store before setSlot, because the prefilled text is compared
        // with it.
        setSlotName(4, "Stage");
        SaveDlg dialog;
        dialog.setSlot(4);
        auto *edit = dialog.findChild<QLineEdit *>("QEdit_Name");
        QCOMPARE(edit->text(), QStringLiteral("Stage"));
        QCOMPARE(dialog.findChild<QLabel *>("QLabel_Name")->text(), QStringLiteral("序号:4"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("序号:4"));
        // The dialog is not shown in this test, so isVisible would be false for any child.
        // isHidden is true just for children that were hidden explicitly.
        QVERIFY(dialog.findChild<QLabel *>("QWidget_Title_Label")->isHidden());
        QVERIFY(dialog.findChild<QPushButton *>("QB_CloseDlg")->isHidden());
        QCOMPARE(edit->height(), 40);
        QCOMPARE(dialog.size(), QSize(450, 240));
        QCOMPARE(edit->contextMenuPolicy(), Qt::NoContextMenu);
    }

    void scaledLayout()
    {
        // Set ahead of the constructor: setSlot is not called here, so construction alone has to
        // give the scaled layout.
        g_uiScale = 1.5f;
        SaveDlg dialog;
        QCOMPARE(dialog.size(), QSize(675, 360));
        // At scale 1 this is 250, 160, 110, 40; times 1.5 it gives 375, 240, 165, 60.
        QCOMPARE(dialog.findChild<QPushButton *>("QB_next")->geometry(), QRect(375, 240, 165, 60));
    }

    // Typing past 13 GBK bytes cuts the text back at once.
    void cutWhileTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << "abcdefghijklmnop" << "abcdefghijklm";
        // A Chinese character takes two bytes in GBK, so six of them and the letter make 6 x 2 + 1
        // = 13. The seventh would make 15 and is dropped whole, not split.
        QTest::newRow("six Chinese and one ASCII") << "一二三四五六a七" << "一二三四五六a";
        QTest::newRow("within the limit") << "低音 12" << "低音 12";
    }

    void cutWhileTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        SaveDlg dialog;
        dialog.setSlot(1);
        auto *edit = dialog.findChild<QLineEdit *>("QEdit_Name");
        // The text that setSlot put in would count towards the 13 bytes, so it is removed before
        // typing.
        edit->clear();
        presettest::typeText(edit, typed);
        QCOMPARE(edit->text(), shown);
        QVERIFY(toGbk(edit->text()).size() <= 13);
    }

    // A 15-byte name from a file is shown whole, cannot be confirmed as it
    // is, and the first edit cuts it to 13 bytes.
    void longStoredNameShownWholeButRefused()
    {
        setSlotName(2, "ABCDEFGHIJKLMNO");
        SaveDlg dialog;
        dialog.setSlot(2);
        auto *edit = dialog.findChild<QLineEdit *>("QEdit_Name");
        QCOMPARE(edit->text(), QStringLiteral("ABCDEFGHIJKLMNO"));
        MsgBoxRecorder box;
        dialog.on_QB_next_clicked();
        QCOMPARE(box.calls.size(), 1);
        QCOMPARE(box.last().text, QStringLiteral("字符长度错误！"));
        QCOMPARE(box.last().kind, MsgBoxKind::Error);
        QCOMPARE(box.last().mode, MsgBoxButtonMode::Ok);
        // Rejected is also what result() gives before a dialog has finished, so this shows that
        // the click did not accept.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(enteredName(), QByteArray(kPresetNameSize, '\0'));
        // With the cursor at the end and nothing selected, Backspace removes the O. That leaves 14
        // bytes, still over the limit, so the cut takes the N as well and one key press shortens
        // the name by two.
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("ABCDEFGHIJKLM"));
    }

    // A name with characters the unit's GBK lacks is refused naming them, not
    // as a length error; a long one is cut with them kept, never turned into
    // question marks that would be stored.
    void unstorableCharactersNamed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("named");
        QTest::newRow("short") << "Straße" << "Straße" << "ß";
        // Thirteen characters remain, so the ß counts as one byte towards the limit, like the
        // ASCII letters.
        QTest::newRow("cut to 13 bytes") << "Straßenbahnhofs" << "Straßenbahnho" << "ß";
        // Æ and ø occur twice each but are named once, in order of first appearance with a space
        // between; the r and the blank are not named.
        QTest::newRow("two kinds, each once") << "Ærø Ærø" << "Ærø Ærø" << "Æ ø";
    }

    void unstorableCharactersNamed()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, named);
        SaveDlg dialog;
        dialog.setSlot(1);
        auto *edit = dialog.findChild<QLineEdit *>("QEdit_Name");
        edit->clear();
        presettest::typeText(edit, typed);
        QCOMPARE(edit->text(), shown);
        MsgBoxRecorder box;
        dialog.on_QB_next_clicked();
        QCOMPARE(box.calls.size(), 1);
        QCOMPARE(box.last().text, QStringLiteral("设备无法存储名称中的字符：%1，请修改名称！").arg(named));
        QCOMPARE(box.last().kind, MsgBoxKind::Error);
        QCOMPARE(box.last().mode, MsgBoxButtonMode::Ok);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // A refusal leaves the text as typed, so the user can correct it, and the name buffer
        // stays zero.
        QCOMPARE(edit->text(), shown);
        QCOMPARE(enteredName(), QByteArray(kPresetNameSize, '\0'));
    }

    void blanksCountAsEmpty()
    {
        SaveDlg dialog;
        dialog.setSlot(1);
        auto *edit = dialog.findChild<QLineEdit *>("QEdit_Name");
        // Four blanks are not an empty string, so a plain isEmpty check on the field's text would
        // let them through.
        edit->setText(QStringLiteral("    "));
        MsgBoxRecorder box;
        dialog.on_QB_next_clicked();
        QCOMPARE(box.calls.size(), 1);
        QCOMPARE(box.last().text, QStringLiteral("名称不能为空！"));
        QCOMPARE(box.last().kind, MsgBoxKind::Warning);
        QCOMPARE(box.last().ms, kMsgBoxNoticeMs);
        QVERIFY(dialog.acceptedName.isEmpty());
        QCOMPARE(enteredName(), QByteArray(kPresetNameSize, '\0'));
    }

    // Return, keypad Enter and the button confirm; the name is 13 bytes at
    // most, zero-filled over bytes 0..13; bytes 14 and 15 are never touched.
    void confirmWritesTheName_data()
    {
        QTest::addColumn<int>("how");   // 0 button, 1 Return, 2 keypad Enter, 3 cancel, 4 Escape
        QTest::newRow("button") << 0;
        QTest::newRow("Return") << 1;
        QTest::newRow("keypad Enter") << 2;
        QTest::newRow("cancel") << 3;
        QTest::newRow("Escape") << 4;
    }

    void confirmWritesTheName()
    {
        QFETCH(int, how);
        // The filler is not zero, so missing zero fill after a short name shows up, and so does a
        // write on the cancel and Escape paths.
        std::memset(g_enteredPresetName, 0x55, 14);
        const QByteArray before = enteredName();
        setSlotName(5, "Old slot name");
        SaveDlg dialog;
        dialog.setSlot(5);
        auto *edit = dialog.findChild<QLineEdit *>("QEdit_Name");
        // Selecting everything makes the first key replace the old name, which already fills the
        // 13 bytes. The blanks typed around abc are expected to be gone from the accepted name.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("  abc "));
        int result = -1;
        // The actions are registered before exec, which does not return until the dialog closes.
        presettest::whenModalDialogShows([&](QDialog *shown) {
            QCOMPARE(shown, static_cast<QDialog *>(&dialog));
            switch (how) {
            case 0: QTest::mouseClick(dialog.findChild<QPushButton *>("QB_next"), Qt::LeftButton); break;
            case 1: QTest::keyClick(edit, Qt::Key_Return); break;
            case 2: QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier); break;
            case 3: QTest::mouseClick(dialog.findChild<QPushButton *>("QB_skip"), Qt::LeftButton); break;
            default: QTest::keyClick(edit, Qt::Key_Escape); break;
            }
            // A button's own shortcut clicks after a short animation.
            QTest::qWaitFor([&] { return !dialog.isVisible(); }, 2000);
            // 99 is neither Accepted nor Rejected, so a dialog that had to be closed here fails
            // the result check in both branches below.
            if (dialog.isVisible())
                dialog.done(99);   // never leave the loop running
        });
        result = dialog.exec();
        if (how <= 2) {
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(dialog.acceptedName, QStringLiteral("abc"));
            // Three letters and 13 zeros make 16 bytes, of which the first 14 are compared: the
            // name and its zero fill.
            QByteArray expected("abc");
            expected.append(13, '\0');
            QCOMPARE(enteredName().left(14), expected.left(14));
            QCOMPARE(enteredName().mid(14), before.mid(14));
        } else {
            QCOMPARE(result, int(QDialog::Rejected));
            QCOMPARE(enteredName(), before);
        }
    }
};

// Widgets need a full application object, which this macro creates before it runs the tests.
QTEST_MAIN(TestSaveDlg)
#include "tst_SaveDlg.moc"
