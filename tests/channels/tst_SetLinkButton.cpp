// The reserve EQ link button: its menu, the group it stores and its clicks.
#include "channels/SetLinkButton.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "tests/support/WidgetTest.h"

#include <QLabel>
#include <cstring>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QWidgetAction>
#include <QtTest>

// Follows a menu choice from the triggered action into two places, the channel's entry in a global
// group array and one byte of the parameter image, and then to the button's text and a
// mouseClicked signal. The image is set up again before each test and data row. The kind and
// channel given to the button decide where it writes, so they are set before an action is
// triggered. The mouse tests need an exposed window and real waiting, because a press opens the
// menu only when a timer runs out.
class TestSetLinkButton : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { startWidgetTests(); }
    void init() { initParameterImage(); }

    void menuHoldsFourGroupsAndCancel()
    {
        SetLinkButton button;
        QCOMPARE(button.menu()->objectName(), QStringLiteral("QMenu_LinkBtn"));
        const QList<QAction *> actions = button.menu()->actions();
        QCOMPARE(actions.size(), 5);
        for (int k = 1; k <= 5; ++k) {
            auto *label = qobject_cast<QLabel *>(static_cast<QWidgetAction *>(actions[k - 1])->defaultWidget());
            QVERIFY(label);
            QCOMPARE(label->objectName(), QStringLiteral("LinkActLabel%1").arg(k));
            QCOMPARE(label->size(), QSize(80, 30));
            QCOMPARE(label->text(), k == 5 ? QString::fromUtf8("取消联调") : QString::fromUtf8("联调 %1").arg(k));
            QCOMPARE(actions[k - 1]->data().toInt(), k == 5 ? 0 : k);
            // The line is drawn above each entry but the first, so it only separates entries.
            QCOMPARE(label->styleSheet().contains(QStringLiteral("border-top:1px solid #8b969d")), k > 1);
        }
        // QPointer turns null when its menu is destroyed. No event loop runs before the check, so
        // rebuildMenu has to delete the old menu at once; a deferred delete would fail here.
        QPointer<QMenu> old = button.menu();
        button.rebuildMenu();
        QVERIFY(!old);
        QCOMPARE(button.menu()->actions().size(), 5);
    }

    // Positions 0 to 3 store groups 1 to 4 and position 4 stores 0. Channels 23 and 35 are the
    // last valid output and input, and kinds 0 and 1 both select inputs.
    void choosingAGroup_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("text");
        QTest::newRow("output link 3") << int(SetLinkButton::kOutputKind) << 5 << 2 << 3 << "3";
        QTest::newRow("output cancel") << int(SetLinkButton::kOutputKind) << 23 << 4 << 0 << "";
        QTest::newRow("input link 1") << 1 << 7 << 0 << 1 << "1";
        QTest::newRow("input cancel") << 0 << 35 << 4 << 0 << "";
    }

    // Outputs keep the group in the low four bits of byte 255 beside what the
    // high four bits hold; inputs keep it in byte 87.
    void choosingAGroup()
    {
        QFETCH(int, kind);
        QFETCH(int, channel);
        QFETCH(int, entry);
        QFETCH(int, group);
        QFETCH(QString, text);
        const bool output = kind == SetLinkButton::kOutputKind;
        if (output) {
            // 9 is no group of this menu, so a choice that failed to write would be noticed. In
            // the image byte, 0xA9 with group 3 becomes 0xA3 on an output, while an input's byte
            // is replaced whole and group 1 gives 0x01.
            g_outputLinkGroup[channel] = 9;
            g_workImage.outputs[channel].reserved255 = 0xA9;
        } else {
            g_inputEqLinkGroup[channel] = 9;
            g_workImage.inputs[channel].reserved87 = 0xA9;
        }
        // Taken before the button exists, so building it and setting its kind and channel must not
        // touch the image either.
        const ParameterImage before = g_workImage;
        SetLinkButton button;
        button.setChannelKind(kind);
        button.setChannel(channel);
        button.setText(QStringLiteral("9"));
        QSignalSpy clicked(&button, &SetLinkButton::mouseClicked);
        button.menu()->actions()[entry]->trigger();
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(button.text(), text);
        ParameterImage expected = before;
        if (output) {
            QCOMPARE(g_outputLinkGroup[channel], group);
            expected.outputs[channel].reserved255 = quint8(0xA0 | group);
        } else {
            QCOMPARE(g_inputEqLinkGroup[channel], group);
            expected.inputs[channel].reserved87 = quint8(group);
        }
        // The whole image is compared, so a stray write to a neighbouring byte or channel fails
        // too.
        QVERIFY(std::memcmp(&g_workImage, &expected, sizeof expected) == 0);
    }

    // 24 and 36 are the first numbers past the end of the outputs and inputs; -1 tests the lower
    // bound.
    void aChannelOutOfRangeWritesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("channel");
        QTest::newRow("output 24") << int(SetLinkButton::kOutputKind) << 24;
        QTest::newRow("output -1") << int(SetLinkButton::kOutputKind) << -1;
        QTest::newRow("input 36") << 1 << 36;
    }

    void aChannelOutOfRangeWritesNothing()
    {
        QFETCH(int, kind);
        QFETCH(int, channel);
        const ParameterImage before = g_workImage;
        // The group arrays lie outside the image and need their own copies.
        int groups[kOutputCount], inputGroups[kInputCount];
        std::memcpy(groups, g_outputLinkGroup, sizeof groups);
        std::memcpy(inputGroups, g_inputEqLinkGroup, sizeof inputGroups);
        SetLinkButton button;
        button.setChannelKind(kind);
        button.setChannel(channel);
        QSignalSpy clicked(&button, &SetLinkButton::mouseClicked);
        button.menu()->actions()[1]->trigger();
        QCOMPARE(clicked.size(), 0);
        QVERIFY(std::memcmp(&g_workImage, &before, sizeof before) == 0);
        QVERIFY(std::memcmp(groups, g_outputLinkGroup, sizeof groups) == 0);
        QVERIFY(std::memcmp(inputGroups, g_inputEqLinkGroup, sizeof inputGroups) == 0);
    }

    void singleClickOpensTheMenuAtTheTopRight()
    {
        SetLinkButton button;
        button.resize(40, 20);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mousePress(&button, Qt::LeftButton);
        QVERIFY(!button.isChecked()); // the press does not toggle the button
        QVERIFY(button.clickTimer()->isActive());
        QCOMPARE(button.clickTimer()->interval(), 220);
        // The menu waits for the timer, so that a second press can still make this a double click.
        QVERIFY(!button.menu()->isVisible());
        QTRY_VERIFY(button.menu()->isVisible());
        QVERIFY(!button.clickTimer()->isActive());
        QCOMPARE(button.menu()->pos(), button.mapToGlobal(button.rect().topRight()));
        button.menu()->hide();
    }

    void doubleClickAndRightRelease()
    {
        SetLinkButton button;
        button.resize(40, 20);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QSignalSpy doubled(&button, &SetLinkButton::doubleClicked);
        QSignalSpy right(&button, &SetLinkButton::rightButtonClicked);
        QTest::mousePress(&button, Qt::LeftButton);
        QTest::mouseDClick(&button, Qt::LeftButton);
        QCOMPARE(doubled.size(), 1);
        QVERIFY(!button.clickTimer()->isActive());
        QTest::mouseRelease(&button, Qt::RightButton, Qt::NoModifier, QPoint(4, 5));
        QCOMPARE(right.size(), 1);
        QCOMPARE(right.at(0).at(0).toPoint(), button.mapToGlobal(QPoint(4, 5)));
        // Longer than the 220 ms interval, so a timer left running would have opened the menu by
        // now.
        QTest::qWait(300);
        QVERIFY(!button.menu()->isVisible());
    }
};

QTEST_MAIN(TestSetLinkButton)
#include "tst_SetLinkButton.moc"
