/*
 * Checks how the outcome of a message box becomes the integer that showMsgBox() returns. A
 * MsgBoxRecorder takes the place of the box while it lives: it hands out scripted answers and
 * keeps the arguments of the calls for inspection. The answers have to be scripted before the
 * call, because showMsgBox() returns its result directly.
 */
#include <QtTest>

#include "device/MessageHelper.h"
#include "tests/support/MsgBoxRecorder.h"

class TestMessageHelper : public QObject {
    Q_OBJECT
private slots:
    void returnCodes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("result");
        // In modes 0, 1 and 4 the result is accepted turned into 1 or 0; a choice of 2 does not
        // change it.
        QTest::newRow("0 ok") << 0 << true << 0 << 1;
        QTest::newRow("0 closed by timer") << 0 << false << 0 << 0;
        QTest::newRow("1 ok") << 1 << true << 0 << 1;
        QTest::newRow("1 cancel") << 1 << false << 0 << 0;
        QTest::newRow("1 choice ignored") << 1 << false << 2 << 0;
        QTest::newRow("4 yes") << 4 << true << 0 << 1;
        QTest::newRow("4 no") << 4 << false << 0 << 0;
        // In modes 5, 9 and 10 the choice is the result, so "5 clear" gives 1 although the box was
        // not accepted.
        QTest::newRow("5 confirm") << 5 << true << 2 << 2;
        QTest::newRow("5 clear") << 5 << false << 1 << 1;
        QTest::newRow("5 cancel") << 5 << false << 0 << 0;
        QTest::newRow("9 recall") << 9 << true << 2 << 2;
        QTest::newRow("9 save") << 9 << false << 1 << 1;
        QTest::newRow("9 delete") << 9 << false << 3 << 3;
        QTest::newRow("9 closed") << 9 << false << 0 << 0;
        QTest::newRow("10 unmute") << 10 << true << 2 << 2;
        QTest::newRow("10 mute") << 10 << false << 1 << 1;
        QTest::newRow("10 cancel") << 10 << false << 0 << 0;
    }
    void returnCodes()
    {
        QFETCH(int, mode);
        QFETCH(bool, accepted);
        QFETCH(int, choice);
        QFETCH(int, result);
        MsgBoxRecorder box;
        box.answer(accepted, choice);
        QCOMPARE(showMsgBox(QStringLiteral("确定删除？"), MsgBoxKind::Tip, mode, 2200), result);
        QCOMPARE(box.calls.size(), 1);
        QCOMPARE(box.last().text, QStringLiteral("确定删除？"));
        QCOMPARE(box.last().kind, int(MsgBoxKind::Tip));
        QCOMPARE(box.last().mode, mode);
        QCOMPARE(box.last().ms, 2200);
    }

    void scriptedAnswersInOrder()
    {
        MsgBoxRecorder box;
        box.answer(true);
        box.answerChoice(3);
        QCOMPARE(showMsgBox("a", MsgBoxKind::Warning, MsgBoxButtonMode::OkCancel, 0), 1);
        QCOMPARE(showMsgBox("b", MsgBoxKind::Warning, MsgBoxButtonMode::RecallSaveDelete, 0), 3);
        // Both scripted answers are used up by now, and a call without an answer counts as a
        // cancel.
        QCOMPARE(showMsgBox("c", MsgBoxKind::Warning, MsgBoxButtonMode::OkCancel, 0), 0);
        QCOMPARE(box.calls.size(), 3);
    }

    void noHookIsACancel()
    {
        setMsgBoxHook(nullptr);
        // The expected warning must be announced before the call that emits it; the test also
        // fails if it does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no box installed"));
        QCOMPARE(showMsgBox("x", MsgBoxKind::Error, MsgBoxButtonMode::Ok, 2200), 0);
        {
            MsgBoxRecorder box;
        }
        // The recorder removes itself again.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no box installed"));
        QCOMPARE(showMsgBox("x", MsgBoxKind::Error, MsgBoxButtonMode::Ok, 2200), 0);
    }
};

QTEST_APPLESS_MAIN(TestMessageHelper)
#include "tst_MessageHelper.moc"
