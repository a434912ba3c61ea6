// The reserve painted link button: twelve groups, their letters and look.
#include "app/ThemeManager.h"
#include "channels/FreeLinkButton.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "tests/support/WidgetTest.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QWidgetAction>
#include <QtTest>

// Drives a link button through its menu actions and compares the outcome with the global parameter
// image, the per-channel group arrays and the theme images. QtTest calls init before each test and
// each data row, so the image is set up again before a button is built. Choosing an entry leads
// from the action to the stored group, the shown letter and one mouseClicked signal. Actions are
// triggered directly, so no menu has to be open.
class TestFreeLinkButton : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        startWidgetTests();
    }
    void init() { initParameterImage(); }

    void menuAndSize()
    {
        FreeLinkButton button;
        const QList<QAction *> actions = button.menu()->actions();
        QCOMPARE(actions.size(), 13);
        // Groups 7 to 12 have no letter, so their text is the prefix with its trailing space.
        const QString letters[] = {"A", "B", "C", "D", "E", "F", "", "", "", "", "", ""};
        for (int k = 1; k <= 13; ++k) {
            auto *label = qobject_cast<QLabel *>(static_cast<QWidgetAction *>(actions[k - 1])->defaultWidget());
            QVERIFY(label);
            QCOMPARE(label->size(), QSize(100, 30));
            QCOMPARE(actions[k - 1]->data().toInt(), k == 13 ? 0 : k);
            // Entry 13 cancels and carries 0. The condition also keeps letters[12], one past the
            // array, from being read.
            QCOMPARE(label->text(), k == 13 ? QString::fromUtf8("取消联调")
                                            : QString::fromUtf8("联调 ") + letters[k - 1]);
        }
        // The button takes the size of its theme image.
        const QPixmap normal(g_themePublicDir + QStringLiteral("FreeLink_Normal"));
        // An image that fails to load gives a null pixmap, whose 0x0 size would make the
        // comparison meaningless.
        QVERIFY(!normal.isNull());
        QCOMPARE(button.size(), normal.size());
        QCOMPARE(button.minimumSize(), button.maximumSize());
    }

    // entry is the zero-based menu position and group the number it stores: position 5 gives group
    // 6, while position 12 is cancel and gives 0.
    void choosingAGroup_data()
    {
        QTest::addColumn<bool>("output");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("letter");
        QTest::newRow("output A") << true << 0 << 1 << "A";
        QTest::newRow("output F") << true << 5 << 6 << "F";
        QTest::newRow("output 7, no letter") << true << 6 << 7 << "";
        QTest::newRow("output 12, the last") << true << 11 << 12 << "";
        QTest::newRow("output cancel") << true << 12 << 0 << "";
        QTest::newRow("input 12") << false << 11 << 12 << "";
        QTest::newRow("input B") << false << 1 << 2 << "B";
    }

    void choosingAGroup()
    {
        QFETCH(bool, output);
        QFETCH(int, entry);
        QFETCH(int, group);
        QFETCH(QString, letter);
        const int channel = 17; // an output and an input of that number: only one of them moves
        // 0x53 fills both halves of the byte, so the outcome shows what a choice keeps: group 12
        // turns an output's byte into 0x5C, but an input's into 0x0C.
        g_workImage.outputs[channel].reserved255 = 0x53;
        g_workImage.inputs[channel].reserved87 = 0x53;
        FreeLinkButton button;
        button.setChannel(channel);
        // A button left at its initial kind works on outputs; kind 2 selects inputs.
        if (!output)
            button.setChannelKind(2);
        QSignalSpy clicked(&button, &FreeLinkButton::mouseClicked);
        button.menu()->actions()[entry]->trigger();
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(button.isLinked(), group != 0);
        QCOMPARE(button.shownLetter(), letter);
        if (output) {
            QCOMPARE(g_outputLinkGroup[channel], group);
            QCOMPARE(int(g_workImage.outputs[channel].reserved255), 0x50 | group);
            QCOMPARE(int(g_workImage.inputs[channel].reserved87), 0x53);
        } else {
            QCOMPARE(g_inputEqLinkGroup[channel], group);
            QCOMPARE(int(g_workImage.inputs[channel].reserved87), group);
            QCOMPARE(int(g_workImage.outputs[channel].reserved255), 0x53);
        }
    }

    // A group the menu does not offer changes nothing.
    void aForeignGroupIsRefused()
    {
        FreeLinkButton button;
        button.setChannel(3);
        const int before = g_outputLinkGroup[3];
        QAction stray(nullptr);
        // 13 is one above the highest group in the menu. The slot is called directly because no
        // menu entry carries this number.
        stray.setData(13);
        QSignalSpy clicked(&button, &FreeLinkButton::mouseClicked);
        button.SLOT_Link_Changed(&stray);
        button.SLOT_Link_Changed(nullptr);
        QCOMPARE(clicked.size(), 0);
        QCOMPARE(g_outputLinkGroup[3], before);
        QVERIFY(!button.isLinked());
    }

    // Linked, the button shows the linked image under the letter.
    void linkedLook()
    {
        FreeLinkButton button;
        button.setChannel(2);
        const QImage plain = button.grab().toImage();
        button.menu()->actions()[0]->trigger();
        const QImage linked = button.grab().toImage();
        const QImage sel = QPixmap(g_themePublicDir + QStringLiteral("FreeLink_Sel")).toImage();
        // The sample lies near the left edge, because comparing with the bare theme image only
        // works where the letter is not painted.
        const QPoint corner(3, button.height() / 2);
        QCOMPARE(linked.pixelColor(corner), sel.pixelColor(corner));
        // Without this the test would also pass if the button looked linked from the start.
        QVERIFY(plain.pixelColor(corner) != linked.pixelColor(corner));
    }
};

QTEST_MAIN(TestFreeLinkButton)
#include "tst_FreeLinkButton.moc"
