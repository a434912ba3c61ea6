/*
 * Drives the modal message box through Qt Test: captions per button mode, answers, keyboard focus,
 * timeout, placement, size and colours. Fixed properties are read from a box built on the stack.
 * Answers go through showMsgBox, which blocks until the box closes, so the user's action must be
 * queued with whenBoxIsUp beforehand. The cases share global state (scale, language and the guard
 * byte), which init resets before each data row. The message hook that leads showMsgBox to this
 * box is installed once at the start and removed at the end.
 */
#include "dialogs/QMsgBox.h"
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/MessageHelper.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "tests/support/Contrast.h"
#include "tests/support/WidgetTest.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {

QPushButton *button(QWidget *box, const char *name)
{
    // Searches the whole child tree by object name and gives null when nothing matches.
    return box->findChild<QPushButton *>(QLatin1String(name));
}

// Runs `act` on the modal box once it is up; a guard closes that box if it is
// left open, so that a failing case cannot hang the run. The guard goes with
// its box: on a busy machine a later case's box outlives the 5 s.
void whenBoxIsUp(std::function<void(QMsgBox *)> act)
{
    // A zero timer fires at the next turn of an event loop, which is the one the modal box runs
    // inside showMsgBox. `act` is copied into the timer, but what it captures by reference belongs
    // to the caller and must live until showMsgBox returns.
    QTimer::singleShot(0, [act] {
        auto *box = qobject_cast<QMsgBox *>(QApplication::activeModalWidget());
        // With no message box up, `act` is not run; a caller that must know this keeps its own
        // flag, as answers() does.
        if (!box)
            return;
        QTimer::singleShot(5000, box, &QWidget::close);
        // Shortcuts only reach the active window.
        box->activateWindow();
        QTest::qWaitForWindowActive(box);
        act(box);
    });
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot it is named after, which then runs once per row.
class tst_QMsgBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void buttons_data();
    void buttons();
    void answers_data();
    void answers();
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void tweeterGuardToggles();
    void autoClose();
    void centredOnTheAreaAsked_data();
    void centredOnTheAreaAsked();
    void noTimeoutStaysOpen();
    void kindsAndScale_data();
    void kindsAndScale();
    void buttonsReadable_data();
    void buttonsReadable();
};

void tst_QMsgBox::initTestCase()
{
    startWidgetTests();
    // Without the hook, showMsgBox would not open the real QMsgBox that these cases look for as
    // the active modal widget.
    QMsgBox::installAsMessageHook();
}

void tst_QMsgBox::init()
{
    g_uiScale = 1.0f;
    // Most caption rows expect the texts of language 2; the rows for 1 and 3 differ from them in
    // details such as a trailing space.
    g_languageCode = 2;
    // Mode 8 picks its caption from this byte and flips it when QB_next is pressed, so a value
    // left by an earlier row would change the next one.
    g_systemBlocks[0][SystemByte::TweeterGuard] = 0;
}

void tst_QMsgBox::cleanupTestCase()
{
    setMsgBoxHook(nullptr);
}

void tst_QMsgBox::buttons_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("language");
    // Texts of skip, cancel, next; "-" = hidden.
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("0 ok") << 0 << 2 << QStringList{"-", "-", "确定"};
    QTest::newRow("1 ok cancel") << 1 << 2 << QStringList{"-", "取消", "确定"};
    // An empty text is not the same as "-": the button is visible but carries no caption. Modes 13
    // and 42 behave alike.
    QTest::newRow("2 empty") << 2 << 2 << QStringList{"", "", ""};
    QTest::newRow("3 ignore") << 3 << 2 << QStringList{"忽略", "取消", "确定"};
    QTest::newRow("4 yes no") << 4 << 2 << QStringList{"-", "否", "是"};
    QTest::newRow("5 chinese") << 5 << 2 << QStringList{"取消", "清空", "确认"};
    // The space after the caption belongs to the expected text, and QCOMPARE would fail without
    // it.
    QTest::newRow("5 other language") << 5 << 1 << QStringList{"取消 ", "清空", "确认"};
    QTest::newRow("6 quit") << 6 << 2 << QStringList{"退出", "-", "-"};
    QTest::newRow("7 none") << 7 << 2 << QStringList{"-", "-", "-"};
    // The caption belongs to a guard byte of 0, as set by init; a non-zero byte gives the other
    // one, see tweeterGuardToggles.
    QTest::newRow("8 guard off") << 8 << 2 << QStringList{"-", "取消", "解除"};
    QTest::newRow("9 slots") << 9 << 2 << QStringList{"删除", "保存", "调用"};
    QTest::newRow("10 mute") << 10 << 3 << QStringList{"取消 ", "一键静音", "解除静音"};
    QTest::newRow("13 empty") << 13 << 2 << QStringList{"", "", ""};
    QTest::newRow("16 chinese") << 16 << 2 << QStringList{"-", "取消", "确定"};
    QTest::newRow("16 english literal") << 16 << 1 << QStringList{"-", "取消", "OK"};
    QTest::newRow("unknown mode") << 42 << 2 << QStringList{"", "", ""};
}

void tst_QMsgBox::buttons()
{
    QFETCH(int, mode);
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    g_languageCode = language;
    QMsgBox box(nullptr, QStringLiteral("text"), MsgBoxKind::Tip, mode, 0);
    const char *names[] = {"QB_skip", "QB_cancel", "QB_next"};
    for (int i = 0; i < 3; ++i) {
        QPushButton *b = button(&box, names[i]);
        QVERIFY(b);
        if (texts[i] == "-") {
            // The box is never shown, so isVisible would be false for every button. isHidden is
            // true just for those hidden explicitly, which is what the mode decides.
            QVERIFY2(b->isHidden(), names[i]);
        } else {
            QVERIFY2(!b->isHidden(), names[i]);
            QCOMPARE(b->text(), texts[i]);
        }
    }
    // The box's own close button and title label stay hidden in each mode of the table; the title
    // is shown by the window frame instead.
    QVERIFY(button(&box, "QB_CloseDlg")->isHidden());
    QVERIFY(box.findChild<QLabel *>("QWidget_Title_Label")->isHidden());
    QCOMPARE(box.findChild<QLabel *>("QMSG_content")->text(), QStringLiteral("text"));
}

void tst_QMsgBox::answers_data()
{
    QTest::addColumn<int>("mode");
    // A button's object name, or "Return", "Enter", "Escape", "close".
    QTest::addColumn<QString>("action");
    // What showMsgBox gives back, while resultCode is the member of the box. They are separate
    // scales: in mode 1, OK gives 1 and code 0, cancel gives 0 and code 1. In modes 5, 9 and 10
    // the two numbers agree.
    QTest::addColumn<int>("returned");
    QTest::addColumn<int>("resultCode");

    QTest::newRow("0 ok") << 0 << "QB_next" << 1 << 0;
    // Escape returns 0 like a cancel button but leaves the code at 0, where a click on cancel in
    // mode 1 sets it to 1. In mode 0 the code alone therefore can't tell Escape from OK.
    QTest::newRow("0 escape") << 0 << "Escape" << 0 << 0;
    QTest::newRow("1 ok") << 1 << "QB_next" << 1 << 0;
    QTest::newRow("1 cancel") << 1 << "QB_cancel" << 0 << 1;
    QTest::newRow("1 return") << 1 << "Return" << 1 << 0;
    QTest::newRow("1 keypad enter") << 1 << "Enter" << 1 << 0;
    QTest::newRow("3 ignore") << 3 << "QB_skip" << 0 << 1;
    QTest::newRow("4 yes") << 4 << "QB_next" << 1 << 0;
    QTest::newRow("4 no") << 4 << "QB_cancel" << 0 << 1;
    // Three-way modes return the choice itself: next 2, cancel 1, skip 0. Escape shares 0 with
    // skip here.
    QTest::newRow("5 confirm") << 5 << "QB_next" << 2 << 2;
    QTest::newRow("5 clear") << 5 << "QB_cancel" << 1 << 1;
    QTest::newRow("5 cancel") << 5 << "QB_skip" << 0 << 0;
    QTest::newRow("5 escape") << 5 << "Escape" << 0 << 0;
    QTest::newRow("6 quit rejects") << 6 << "QB_skip" << 0 << 1;
    // Return accepts even when no button is visible, so a box of mode 7 can be dismissed from the
    // keyboard.
    QTest::newRow("7 return without buttons") << 7 << "Return" << 1 << 0;
    QTest::newRow("9 call") << 9 << "QB_next" << 2 << 2;
    QTest::newRow("9 save") << 9 << "QB_cancel" << 1 << 1;
    // Delete answers 3 and not 0, because 0 is what Escape and closing the window give in this
    // mode. A caller can thus tell a deletion from a box closed without a choice.
    QTest::newRow("9 delete") << 9 << "QB_skip" << 3 << 3;
    QTest::newRow("9 window close") << 9 << "close" << 0 << 0;
    QTest::newRow("9 escape") << 9 << "Escape" << 0 << 0;
    QTest::newRow("10 unmute") << 10 << "QB_next" << 2 << 2;
    QTest::newRow("10 mute") << 10 << "QB_cancel" << 1 << 1;
    QTest::newRow("10 cancel") << 10 << "QB_skip" << 0 << 0;
    QTest::newRow("16 ok") << 16 << "QB_next" << 1 << 0;
}

void tst_QMsgBox::answers()
{
    QFETCH(int, mode);
    QFETCH(QString, action);
    QFETCH(int, returned);
    QFETCH(int, resultCode);

    // No row expects -1, so a box that never emitted finished is told apart from one that ended
    // with code 0.
    int seenCode = -1;
    bool acted = false;
    whenBoxIsUp([&](QMsgBox *box) {
        acted = true;
        // showMsgBox hands back the answer but not the box, so the code is copied out while the
        // box still exists. The signal also comes for Escape and for closing the window, since
        // QDialog ends those through reject.
        QObject::connect(box, &QDialog::finished, [&seenCode, box] { seenCode = box->resultCode; });
        if (action == "Return")
            QTest::keyClick(box, Qt::Key_Return);
        else if (action == "Enter")
            QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        else if (action == "Escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (action == "close")
            box->close();
        else
            QTest::mouseClick(button(box, qPrintable(action)), Qt::LeftButton);
    });
    // Blocks until the queued action has closed the box, which keeps the locals captured by
    // reference above alive for as long as they are used.
    QCOMPARE(showMsgBox(QStringLiteral("question"), MsgBoxKind::Tip, mode, 0), returned);
    // Rows expecting 0 could otherwise pass although no box had ever been up.
    QVERIFY(acted);
    QCOMPARE(seenCode, resultCode);
}

// The focus ring sits where Return and Enter act: right after opening the
// focused button is QB_next, and Space on it answers as Return does.
void tst_QMsgBox::keysPressTheFocusedButton_data()
{
    // Modes 6 and 7 have no row, because QB_next is hidden there and cannot take the focus.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("returned");
    QTest::addColumn<int>("resultCode");
    QTest::newRow("0 ok") << 0 << 1 << 0;
    QTest::newRow("1 ok cancel") << 1 << 1 << 0;
    QTest::newRow("2 empty") << 2 << 1 << 0;
    QTest::newRow("3 ignore") << 3 << 1 << 0;
    QTest::newRow("4 yes no") << 4 << 1 << 0;
    QTest::newRow("5 confirm clear cancel") << 5 << 2 << 2;
    QTest::newRow("8 guard") << 8 << 1 << 0;
    QTest::newRow("9 delete save call") << 9 << 2 << 2;
    QTest::newRow("10 mute choice") << 10 << 2 << 2;
    QTest::newRow("13 empty") << 13 << 1 << 0;
    QTest::newRow("16 ok cancel") << 16 << 1 << 0;
}

void tst_QMsgBox::keysPressTheFocusedButton()
{
    QFETCH(int, mode);
    QFETCH(int, returned);
    QFETCH(int, resultCode);
    // Each key in a fresh box.
    for (const char *key : {"Return", "Enter", "Space"}) {
        // In mode 8 each answer flips the byte. Without this reset the second key would turn 1
        // back into 0 and the check for 1 below would fail.
        g_systemBlocks[0][SystemByte::TweeterGuard] = 0;
        QString focused;
        int seenCode = -1;
        whenBoxIsUp([&](QMsgBox *box) {
            // The key goes to the widget that holds the focus, not to the box as in answers(), so
            // the button's own key handling is covered too.
            QWidget *f = QApplication::focusWidget();
            focused = f ? f->objectName() : QStringLiteral("nothing");
            QObject::connect(box, &QDialog::finished, [&seenCode, box] { seenCode = box->resultCode; });
            if (qstrcmp(key, "Return") == 0)
                QTest::keyClick(f, Qt::Key_Return);
            else if (qstrcmp(key, "Enter") == 0)
                QTest::keyClick(f, Qt::Key_Enter, Qt::KeypadModifier);
            else
                QTest::keyClick(f, Qt::Key_Space);
        });
        const int answer = showMsgBox(QStringLiteral("question"), MsgBoxKind::Tip, mode, 0);
        QCOMPARE(focused, QStringLiteral("QB_next"));
        // The three keys share one data row, so the message has to name the key that gave the
        // wrong answer.
        QVERIFY2(answer == returned && seenCode == resultCode,
                 qPrintable(QStringLiteral("%1 answered %2 (code %3)").arg(QLatin1String(key)).arg(answer).arg(seenCode)));
        // A key handled by both the button and the box would flip the byte twice, 0 to 1 to 0, and
        // end at 0. Reading 1 shows that the press counted once.
        if (mode == MsgBoxButtonMode::TweeterGuard)
            QCOMPARE(int(g_systemBlocks[0][SystemByte::TweeterGuard]), 1);
    }
}

void tst_QMsgBox::tweeterGuardToggles()
{
    // Starts from the 0 set by init: the first click turns the byte to 1, the second back to 0.
    // The return value is 1 both times, so it doesn't tell which way the guard went.
    for (int expected : {1, 0}) {
        whenBoxIsUp([](QMsgBox *box) { QTest::mouseClick(button(box, "QB_next"), Qt::LeftButton); });
        QCOMPARE(showMsgBox(QStringLiteral("guard"), MsgBoxKind::Tip, MsgBoxButtonMode::TweeterGuard, 0), 1);
        QCOMPARE(int(g_systemBlocks[0][SystemByte::TweeterGuard]), expected);
        // The box changes the working block alone; the shadow block has to keep its 0 after both
        // clicks.
        QCOMPARE(int(g_shadowSystemBlocks[0][SystemByte::TweeterGuard]), 0);
    }
    // The next box names the other action.
    QMsgBox box(nullptr, QString(), MsgBoxKind::Tip, MsgBoxButtonMode::TweeterGuard, 0);
    QCOMPARE(button(&box, "QB_next")->text(), QStringLiteral("解除"));
    // The toggle itself writes 1 and 0, so 5 shows that the caption also changes for a non-zero
    // value other than 1.
    g_systemBlocks[0][SystemByte::TweeterGuard] = 5;
    QMsgBox other(nullptr, QString(), MsgBoxKind::Tip, MsgBoxButtonMode::TweeterGuard, 0);
    QCOMPARE(button(&other, "QB_next")->text(), QStringLiteral("保护"));
    QCOMPARE(other.windowTitle(), QStringLiteral("DSP高音保护"));
}

void tst_QMsgBox::autoClose()
{
    QElapsedTimer clock;
    clock.start();
    // No action is queued, so nothing but the timeout of 300 ms can end this box; a box that ends
    // that way answers 0.
    QCOMPARE(showMsgBox(QStringLiteral("notice"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, 300), 0);
    // The 10 ms of slack allow for a timer that fires a little early. There is no upper limit, so
    // a slow machine does not fail the case.
    QVERIFY(clock.elapsed() >= 290);
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_QMsgBox::centredOnTheAreaAsked_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("centre");
    // These monitors need not exist, as the areas are plain coordinates. The first has its centre
    // at 2602,383, since QRect counts the right edge as 1920 + 1366 - 1 = 3285. The second checks
    // negative coordinates.
    const QRect right(1920, 0, 1366, 768), aboveLeft(-1920, -1080, 1920, 1080);
    QTest::newRow("a monitor right of the primary") << right << right.center();
    QTest::newRow("one above and left of it") << aboveLeft << aboveLeft.center();
    // The platform's own place: the middle of the screen under the pointer.
    QTest::newRow("no area") << QRect() << QGuiApplication::primaryScreen()->availableGeometry().center();
}

void tst_QMsgBox::centredOnTheAreaAsked()
{
    QFETCH(QRect, area);
    QFETCH(QPoint, centre);
    QRect shown;
    whenBoxIsUp([&shown](QMsgBox *box) {
        // Read before the click, because the click closes the box and ends its life on screen.
        shown = box->frameGeometry();
        QTest::mouseClick(button(box, "QB_cancel"), Qt::LeftButton);
    });
    // The box is cancelled, hence 0. The area is passed along with this one call and must not
    // affect a later box.
    QCOMPARE(showMsgBoxOn(area, QStringLiteral("question"), MsgBoxKind::Tip, MsgBoxButtonMode::OkCancel, 0), 0);
    // Placed before its frame is known: off by half the frame at most.
    const QPoint off = shown.center() - centre;
    QVERIFY2(qAbs(off.x()) <= 4 && qAbs(off.y()) <= 4,
             qPrintable(QString("centre %1,%2").arg(shown.center().x()).arg(shown.center().y())));
    // The area went with the box.
    QVERIFY(msgBoxArea().isNull());
}

void tst_QMsgBox::noTimeoutStaysOpen()
{
    // A timeout of 0 means none. This box is shown without blocking, so the test can watch it
    // directly instead of through whenBoxIsUp.
    QMsgBox box(nullptr, QStringLiteral("stays"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, 0);
    box.show();
    // Longer than the 300 ms used in autoClose, so a timer wrongly started with a short delay
    // would have a chance to show.
    QTest::qWait(400);
    QVERIFY(box.isVisible());
    QTest::keyClick(&box, Qt::Key_Return);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

void tst_QMsgBox::kindsAndScale_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("warning") << 1 << "警告";
    QTest::newRow("tip") << 2 << "提示";
    QTest::newRow("error") << 3 << "错误";
    QTest::newRow("upgrade failed") << 4 << "固件更新失败";
    QTest::newRow("upgrade done") << 5 << "固件更新成功";
    QTest::newRow("usb lost") << 6 << "USB连接已断开";
    QTest::newRow("connect failed") << 7 << "连接失败";
    // A kind without a title of its own falls back to the one for warnings.
    QTest::newRow("unknown") << 99 << "警告";
}

void tst_QMsgBox::kindsAndScale()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    // Set before the box is built, because the sizes below are checked on a box that has not been
    // shown. init puts the scale back to 1 for the next row.
    g_uiScale = 1.5f;
    QMsgBox box(nullptr, QString(), kind, MsgBoxButtonMode::Ok, 0);
    QCOMPARE(box.windowTitle(), title);
    QCOMPARE(box.findChild<QLabel *>("QWidget_Title_Label")->text(), title);
    // Checked for the unknown kind as well, so the fallback must come with an icon and not just a
    // title.
    QVERIFY(!box.findChild<QLabel *>("QMsg_ICON")->pixmap()->isNull());
    // 480 x 280 at scale 1.5. The button below follows the same factor: 98 x 36 becomes 147 x 54.
    QCOMPARE(box.size(), QSize(720, 420));
    QCOMPARE(box.findChild<QLabel *>("QMSG_content")->geometry(), QRect(180, 75, 511, 150));
    QCOMPARE(button(&box, "QB_next")->size(), QSize(147, 54));
    QVERIFY(box.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(box.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    QVERIFY(!box.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
}

// The theme's rules give every button state a caption that reads (4.5:1)
// and the focused button a border unlike the others'.
void tst_QMsgBox::buttonsReadable_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("state");
    // Two themes times five states give ten rows, named like "dark hover".
    for (int theme : {0, 1})
        for (const char *state : {"normal", "hover", "pressed", "focus", "disabled"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(theme == 0 ? "dark" : "gray", state)))
                << theme << QString::fromLatin1(state);
}

void tst_QMsgBox::buttonsReadable()
{
    QFETCH(int, theme);
    QFETCH(QString, state);
    // The index and the applied style are separate, so both are set here and both are put back at
    // the end; init does not touch the theme.
    g_themeIndex = theme;
    applyTheme(theme);
    // This mode shows three buttons, which leaves an unfocused neighbour to compare with.
    QMsgBox box(nullptr, QStringLiteral("请选择操作方式"), 2, MsgBoxButtonMode::RecallSaveDelete, 0);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // QB_next takes the focus when the box opens, so QB_cancel starts out in the plain state and
    // can be put into each of the others.
    QPushButton *b = button(&box, "QB_cancel");
    QPushButton *plain = button(&box, "QB_skip");
    // The states are set on the widget itself and no pointer is moved. Styles take the hover state
    // from this attribute.
    if (state == QLatin1String("hover"))
        b->setAttribute(Qt::WA_UnderMouse);
    else if (state == QLatin1String("pressed"))
        b->setDown(true);
    else if (state == QLatin1String("disabled"))
        b->setEnabled(false);
    else if (state == QLatin1String("focus")) {
        // A button in an inactive window does not get the keyboard focus, so the window has to be
        // active before setFocus can show its effect.
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        b->setFocus();
        QTRY_VERIFY(b->hasFocus());
    }
    const QImage face = b->grab().toImage();
    // The 4 pixels cut off on each side keep the border out of the measurement, leaving the
    // caption and its background.
    const double r = textContrast(face, face.rect().adjusted(4, 4, -4, -4));
    QVERIFY2(r >= 4.5, qPrintable(QStringLiteral("the caption reads %1:1").arg(r, 0, 'f', 2)));
    if (state == QLatin1String("focus")) {
        const QImage other = plain->grab().toImage();
        // A point in the middle of the top edge, one pixel down, where the border runs and no
        // caption reaches. The same point is read on both buttons.
        const QPoint edge(face.width() / 2, 1);
        QVERIFY2(contrastRatio(face.pixel(edge), other.pixel(edge)) > 1.5, "the focused button shows no focus mark");
    }
    g_themeIndex = 0;
    applyTheme(0);
}

// Supplies main with a QApplication, which widgets need. The moc file is included after it because
// a Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(tst_QMsgBox)
#include "tst_QMsgBox.moc"
