// The mixer cells on the mixer page: edits from the number box, the slider
// and the on/off switch, the remembered level, the bridged partner copy, and
// what a refresh shows.
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "channels/MixLevels.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "pages/MixControl.h"
#include "pages/MixRouteWidget.h"
#include "pages/MixerForm.h"
#include "tests/TestSupport.h"
#include "tests/support/LampIcons.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/WidgetTest.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <cstring>

namespace {

// Edits single cells of a MixerForm and checks what reaches the working image, its mirror in
// g_bypassAllImage, the bridged partner and the scroll position. A test writes levels straight
// into the image, calls InitMixData() to show them, then works a cell's box, slider or switch. An
// accepted change goes to both images, selects the cell's column and may start a scroll. The page
// reads many globals that outlive it, so init() sets them back before building a new one.
enum Action { TypeBox, MoveSlider, SwitchClick, SwitchTwice };

// Hands out a reference, so tests can set a level without going through a cell. The page shows
// such a write only after a refresh.
quint8 &work(int n, int b)
{
    return g_workImage.outputs[n].mix[b];
}

// The second copy of a level, which a cell edit writes together with the working one.
quint8 &mirror(int n, int b)
{
    return g_bypassAllImage.outputs[n].mix[b];
}

} // namespace

// Lets the enum travel through the QVariant-based columns of the test table. It has to stand at
// file level, before the class that fetches it.
Q_DECLARE_METATYPE(Action)

class TestMixControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
        g_clipIcons = lampIcons();
        // Counts the reports and answers them at once. refreshShows sets the counter back just
        // before the refresh it measures.
        NumSpin::dataErrorPrompt = [this](const QString &, const QString &) {
            ++m_dataErrors;
            return NumSpin::IgnoreDataError;
        };
    }

    void init()
    {
        initParameterImage();
        g_secondUnitModel = 0;
        g_cascadePresent = false;
        g_showMasterUnit = 1;
        g_deviceLocked = 0;
        g_mixerSelectedColumn = 0;
        // Kept in step with the model set above, since the pairs that a bridge bit joins depend on
        // it.
        setBridgePairStartsForModel(0);
        g_systemBlocks[0][SystemByte::BridgeBits] = 0;
        // A remembered level of 0 stands for a cell not switched off before, which the 0 dB row of
        // cellEdits relies on.
        std::memset(g_mixRememberedLevel, 0, sizeof g_mixRememberedLevel);
        m_dataErrors = 0;
        m_page = new MixerForm;
        m_page->resize(1900, 700);
        m_page->show();
        m_page->updateChannelLayout();
    }

    void cleanup()
    {
        delete m_page;
        m_page = nullptr;
        // The page must clear its global pointer when destroyed, or code that uses it would reach
        // a deleted page.
        QVERIFY(!g_mixerForm);
    }

    void cellEdits_data()
    {
        QTest::addColumn<bool>("bridged");     // outputs 4 and 5 bridged
        QTest::addColumn<int>("output");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("stored");       // working level before
        QTest::addColumn<int>("remembered");   // g_mixRememberedLevel before
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("value");        // typed or slid
        QTest::addColumn<int>("level");        // working level after
        QTest::addColumn<int>("mirrored");     // mirror byte after (it starts at 7)
        QTest::addColumn<bool>("sounds");      // switch selected after
        QTest::addColumn<int>("partner");      // output 5's level after (it starts at 33)
        QTest::addColumn<bool>("scrolled");    // the cell selected its row: scrolled to it unless in view

        // In the unchanged rows the mirror keeps its 7 and no column is selected: an edit to the
        // value already held stops before it writes.
        QTest::newRow("box, unchanged: nothing") << false << 0 << 3 << 50 << 0 << TypeBox << 50 << 50 << 7 << true << 33 << false;
        QTest::newRow("slider, unchanged: nothing") << false << 2 << 9 << 40 << 0 << MoveSlider << 40 << 40 << 7 << true << 33 << false;
        QTest::newRow("bridged, unchanged: no partner copy") << true << 4 << 3 << 50 << 0 << TypeBox << 50 << 50 << 7 << true << 33 << false;
        QTest::newRow("box edit") << false << 1 << 0 << 50 << 0 << TypeBox << 80 << 80 << 80 << true << 33 << true;
        QTest::newRow("slider to 0 switches off") << false << 3 << 12 << 50 << 0 << MoveSlider << 0 << 0 << 0 << false << 33 << true;
        QTest::newRow("slider off 0 switches on") << false << 3 << 12 << 0 << 0 << MoveSlider << 1 << 1 << 1 << true << 33 << true;
        QTest::newRow("switch off remembers") << false << 6 << 8 << 70 << 0 << SwitchClick << 0 << 0 << 0 << false << 33 << true;
        QTest::newRow("off then on restores") << false << 6 << 8 << 70 << 0 << SwitchTwice << 0 << 70 << 70 << true << 33 << true;
        // With nothing remembered, switching on gives 96, which is 0 dB. The next row has 41
        // remembered and gets that instead.
        QTest::newRow("never switched off: 0 dB") << false << 7 << 13 << 0 << 0 << SwitchClick << 0 << 96 << 96 << true << 33 << true;
        QTest::newRow("remembered level comes back") << false << 7 << 13 << 0 << 41 << SwitchClick << 0 << 41 << 41 << true << 33 << true;
        // Output 4 is the first of the pair, so its new 60 also lands in output 5, which held 33.
        QTest::newRow("bridged box edit copies") << true << 4 << 3 << 50 << 0 << TypeBox << 60 << 60 << 60 << true << 60 << true;
        QTest::newRow("bridged slider copies") << true << 4 << 10 << 50 << 0 << MoveSlider << 20 << 20 << 20 << true << 20 << true;
        QTest::newRow("bridged switch copies") << true << 4 << 3 << 50 << 0 << SwitchClick << 0 << 0 << 0 << false << 0 << true;
        QTest::newRow("unbridged: no copy") << false << 4 << 3 << 50 << 0 << TypeBox << 60 << 60 << 60 << true << 33 << true;
        // Output 5 follows output 4 while bridged, so its own edits are turned away: level 33,
        // mirror 7 and the selected column stay as they were.
        QTest::newRow("bridged second: refused") << true << 5 << 3 << 33 << 0 << TypeBox << 90 << 33 << 7 << true << 33 << false;
        QTest::newRow("bridged second switch: refused") << true << 5 << 3 << 33 << 0 << SwitchClick << 0 << 33 << 7 << true << 33 << false;
    }

    // Runs one table row from start to end. For "bridged switch copies", output 4 starts at 50 and
    // output 5 at 33; one click takes both to 0 in the working image and in the mirror, clears the
    // switch and selects column 3.
    void cellEdits()
    {
        QFETCH(bool, bridged);
        QFETCH(int, output);
        QFETCH(int, column);
        QFETCH(int, stored);
        QFETCH(int, remembered);
        QFETCH(Action, action);
        QFETCH(int, value);
        QFETCH(int, level);
        QFETCH(int, mirrored);
        QFETCH(bool, sounds);
        QFETCH(int, partner);
        QFETCH(bool, scrolled);

        const int b = MixRouteWidget::kColumnInputByte[column];
        // This bit joins outputs 4 and 5. It is set before InitMixData(), so the refresh already
        // shows the pair as bridged.
        if (bridged)
            g_systemBlocks[0][SystemByte::BridgeBits] = 0x04;
        for (int n = 0; n < kOutputCount; ++n)
            mirror(n, b) = 7;
        // Comes before the tested output's level: in the rows for output 5 both lines write the
        // same byte, and the stored value must win.
        work(5, b) = 33;
        work(output, b) = quint8(stored);
        // One flat array holds the levels of all outputs, a stride apart; the place within a
        // stride is the input byte, not the column.
        g_mixRememberedLevel[output * kMixRememberedStride + b] = remembered;
        m_page->InitMixData();
        const QByteArray before = otherOutputs(output);
        // Starts on a column other than the tested one, so that a match afterwards proves the cell
        // selected itself.
        g_mixerSelectedColumn = column == 0 ? 1 : 0;

        MixControl *cell = m_page->strip(output)->cell(column);
        QWidget *viewport = m_page->scrollArea()->viewport();
        // Measured before the action, because the action may start a scroll that moves the box.
        const bool inView = viewport->rect().contains(
            QRect(cell->levelSpin()->mapTo(viewport, QPoint(0, 0)), cell->levelSpin()->size()));
        switch (action) {
        case TypeBox: typeInto(cell->levelSpin(), value); break;
        case MoveSlider: cell->levelSlider()->setValue(value, true); break;
        case SwitchClick: QTest::mouseClick(cell->onSwitch(), Qt::LeftButton); break;
        case SwitchTwice:
            QTest::mouseClick(cell->onSwitch(), Qt::LeftButton);
            // Proves that the first click really silenced the cell; otherwise two clicks without
            // effect would pass as a restore.
            QCOMPARE(int(work(output, b)), 0);
            QTest::mouseClick(cell->onSwitch(), Qt::LeftButton);
            break;
        }

        QCOMPARE(int(work(output, b)), level);
        QCOMPARE(int(mirror(output, b)), mirrored);
        QCOMPARE(cell->onSwitch()->isSelected(), sounds);
        QCOMPARE(cell->levelSpin()->value(), level);
        QCOMPARE(cell->levelSlider()->value(), level);
        // In the rows for output 5 the tested output is the partner itself, and the checks above
        // have covered it.
        if (output != 5) {
            QCOMPARE(int(work(5, b)), partner);
            // A partner still at 33 was not written, so its mirror keeps 7. After a copy of 60 the
            // mirror must hold 60 too.
            QCOMPARE(int(mirror(5, b)), partner == 33 ? 7 : partner);
            // The partner's strip shows the copy at once.
            QCOMPARE(m_page->strip(5)->cell(column)->levelSpin()->value(), partner);
        }
        // A scroll needs both: the cell selected its row, and its box was not wholly in view
        // before.
        QCOMPARE(m_page->scrollAnimation() != nullptr, scrolled && !inView);
        QCOMPARE(g_mixerSelectedColumn == column, scrolled);
        // No other output and no other input byte moved.
        QCOMPARE(otherOutputs(output), before);
    }

    // Level 0 reads as a word instead of a number. Nothing is remembered after init(), so the
    // click brings 96, shown as 0.0.
    void levelZeroShowsOff()
    {
        work(0, 0) = 0;
        m_page->InitMixData();
        MixControl *cell = m_page->strip(0)->cell(0);
        QCOMPARE(cell->levelSpin()->text(), QStringLiteral("关闭"));
        QVERIFY(!cell->onSwitch()->isSelected());
        QTest::mouseClick(cell->onSwitch(), Qt::LeftButton);
        QCOMPARE(cell->levelSpin()->text(), QStringLiteral("0.0"));
    }

    void refreshShows_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("slider");
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<int>("dataErrors");
        // The texts follow (level - 96) / 2 in dB: 108 gives +6.0 and 1 gives -47.5. The top is
        // 108, so 120 is shown as 108 and reported once.
        QTest::newRow("0 dB") << 96 << false << "0.0" << 96 << true << 0;
        QTest::newRow("+6 dB") << 108 << false << "+6.0" << 108 << true << 0;
        QTest::newRow("-47.5 dB") << 1 << false << "-47.5" << 1 << true << 0;
        QTest::newRow("120 shows as 108, reported") << 120 << false << "+6.0" << 108 << true << 1;
        QTest::newRow("locked") << 96 << true << "关闭" << 0 << false << 0;
        // The lock comes before the range check: 200 is out of range, yet nothing is reported, as
        // the cell shows off without looking at the level.
        QTest::newRow("locked over bad data") << 200 << true << "关闭" << 0 << false << 0;
    }

    void refreshShows()
    {
        QFETCH(int, stored);
        QFETCH(bool, locked);
        QFETCH(QString, text);
        QFETCH(int, slider);
        QFETCH(bool, sounds);
        QFETCH(int, dataErrors);
        work(2, 13) = quint8(stored);
        g_deviceLocked = locked ? 1 : 0;
        // A copy of the whole image. Showing 120 as 108 must not write the 108 back, nor may the
        // lock store its zeros.
        const QByteArray image(reinterpret_cast<const char *>(&g_workImage), sizeof g_workImage);
        m_dataErrors = 0;
        m_page->InitMixData();
        MixControl *cell = m_page->strip(2)->cell(11);
        // Column and input byte differ from column 8 on: cell 11 shows byte 13, the one set above.
        QCOMPARE(cell->inputByte(), 13);
        QCOMPARE(cell->levelSpin()->text(), text);
        QCOMPARE(cell->levelSlider()->value(), slider);
        QCOMPARE(cell->onSwitch()->isSelected(), sounds);
        QCOMPARE(m_dataErrors, dataErrors);
        if (locked) {
            // The lock blanks the page, not just the cell with a level set here, so the first and
            // the last strip are walked too.
            for (MixRouteWidget *s : {m_page->strip(0), m_page->strip(9)})
                for (int c = 0; c < MixRouteWidget::kCellCount; ++c) {
                    QCOMPARE(s->cell(c)->levelSpin()->text(), QStringLiteral("关闭"));
                    QVERIFY(!s->cell(c)->onSwitch()->isSelected());
                }
        }
        // Showing writes nothing.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g_workImage), sizeof g_workImage), image);
        g_deviceLocked = 0;
    }

    void focusingScrollsToTheInput_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("target"); // -1: the bar's maximum
        // Rows near the top scroll to 0, middle ones to 75 per column (8 * 75 = 600), the last
        // ones to the end. Column 6 would go to 450, but its box is in view, so the bar stays at
        // 300.
        QTest::newRow("column 2: top") << 2 << 0;
        QTest::newRow("column 6 in view: stays") << 6 << 300;
        QTest::newRow("column 8") << 8 << 600;
        QTest::newRow("column 12: end") << 12 << -1;
    }

    void focusingScrollsToTheInput()
    {
        QFETCH(int, column);
        QFETCH(int, target);
        m_page->resize(1900, 500);
        QScrollBar *bar = m_page->scrollArea()->verticalScrollBar();
        // The range has to go past 800, so that 600 is a real stop and not simply the end of the
        // bar.
        QTRY_VERIFY(bar->maximum() > 800);
        bar->setValue(300);
        // Keyboard focus is given only in an active window, and the focus is what starts the
        // scroll.
        QVERIFY(QTest::qWaitForWindowActive(m_page));
        NumSpin *box = m_page->strip(3)->cell(column)->levelSpin();
        QWidget *viewport = m_page->scrollArea()->viewport();
        const bool inView = viewport->rect().contains(QRect(box->mapTo(viewport, QPoint(0, 0)), box->size()));
        // Clicks the inner line edit, where a user's click lands; the box must still report the
        // focus as its own.
        QTest::mouseClick(box->findChild<QLineEdit *>(), Qt::LeftButton);
        QVERIFY(box->hasFocus());
        // A box already in view is left under the pointer.
        QCOMPARE(m_page->scrollAnimation() != nullptr, !inView);
        QCOMPARE(g_mixerSelectedColumn, column);
        QTRY_COMPARE(bar->value(), target < 0 ? bar->maximum() : qMin(target, bar->maximum()));
    }

    // A slider drag sends one step after another; each used to start an
    // animation of its own, and they fought over the bar.
    void oneScrollAnimationAtATime()
    {
        m_page->resize(1900, 500);
        QScrollBar *bar = m_page->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 800);
        PixmapSlider *slider = m_page->strip(1)->cell(12)->levelSlider();
        QPointer<QPropertyAnimation> first;
        // Ten different values make ten edits in a row without the event loop between them. The
        // guarded pointer keeps the animation that the first of them started.
        for (int v = 10; v < 20; ++v) {
            slider->setValue(v, true);
            if (!first)
                first = m_page->scrollAnimation();
        }
        QVERIFY(first);
        QCOMPARE(first->state(), QAbstractAnimation::Stopped);
        // The stopped animation is only marked for deletion, and that event waits for the event
        // loop. Sending it by hand clears the guarded pointer at once, so that the count below
        // sees the live animation alone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QCOMPARE(m_page->findChildren<QPropertyAnimation *>().size(), 1);
        QCOMPARE(m_page->scrollAnimation()->state(), QAbstractAnimation::Running);
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

private:
    // Every output's mixer bytes except those of `output` and its partner, and
    // the rest of that output's row.
    QByteArray otherOutputs(int output) const
    {
        QByteArray out;
        for (int n = 0; n < kOutputCount; ++n) {
            // Output 5 is left out in the unbridged rows too; cellEdits checks the tested byte of
            // it by itself.
            if (n == output || n == 5)
                continue;
            out += QByteArray(reinterpret_cast<const char *>(g_workImage.outputs[n].mix), 20);
            out += QByteArray(reinterpret_cast<const char *>(g_bypassAllImage.outputs[n].mix), 20);
        }
        return out;
    }

    TestSettingsDir m_settings;
    // Owned here: made in init(), deleted in cleanup() and null in between.
    MixerForm *m_page = nullptr;
    int m_dataErrors = 0;
};

QTEST_MAIN(TestMixControl)
#include "tst_MixControl.moc"
