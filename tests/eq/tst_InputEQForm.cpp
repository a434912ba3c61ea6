// The input EQ page driven as a user would, with the message box scripted;
// one run end to end through the real worker against the simulator.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "channels/CH_InRoute.h"
#include "channels/CH_Map_Button.h"
#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "device/UndoHistory.h"
#include "eq/CCFStatic.h"
#include "eq/EQFilter.h"
#include "eq/EQForm.h"
#include "pages/DelayForm.h"
#include "pages/MainGain_Dlg.h"
#include "eq/InEQControls.h"
#include "eq/InputEQForm.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/LampIcons.h"
#include "tests/support/LinkHarness.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TextChecks.h"
#include "tests/support/WidgetParts.h"
#include "tests/support/WidgetTest.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/NumLabel.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QLabel>
#include <QLayout>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// A reference into the live work image. Writing through it bypasses the page's own edit path, so a
// test that changes a record this way calls reloadFromRecord before it looks at widgets.
InputChannelRecord &rec(int i) { return g_workImage.inputs[i]; }

// The whole record as bytes, to tell "nothing changed".
QByteArray recordBytes(const ParameterImage &image, int input)
{
    // QByteArray copies the bytes, so a snapshot stays as it was while the live record changes.
    return QByteArray(reinterpret_cast<const char *>(&image.inputs[input]), kInputRecordSize);
}

// Low byte first. The quint8 casts keep bytes of 0x80 and above from turning negative: 0x76, 0x02
// gives 118 + 512 = 630. Both at and at + 1 must lie inside the array.
int u16At(const QByteArray &r, int at) { return int(quint8(r.at(at))) | int(quint8(r.at(at + 1))) << 8; }

} // namespace

// Each test gets a freshly built, shown and active InputEQForm over a reset parameter image. Tests
// change records directly or send the widgets' own signals, then compare the record, the widgets
// and the shared globals. Question boxes are answered in advance by a MsgBoxRecorder or a hook, so
// no test waits for a person.
class TestInputEQForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A failure here in initTestCase makes Qt Test skip all the test functions, so none runs
        // without its settings directory.
        QVERIFY(m_settings.isValid());
        startWidgetTests();
        // Set before any page is built, because bypassAllAndRestore and
        // geqSwitchTouchesOnlyTheCurrentInput compare the question texts word for word.
        g_languageCode = 2;
        g_clipIcons = lampIcons();
        for (int i = 0; i < kUnitInputs; ++i)
            g_inputChannelNames[i] = QStringLiteral("IN%1").arg(i);
    }

    // Qt Test calls this before every test function and again for every data row. The globals
    // outlive the page, so whatever one test leaves in them has to be put back here.
    void init()
    {
        {
            // The guard covers only the image reset. Its scope ends before the page is built and
            // the event loop runs.
            LinkDataGuard guard;
            initParameterImage();
        }
        g_secondUnitModel = 0;
        g_cascadePresent = false;
        g_showMasterUnit = 1;
        g_currentInputChannel = 0;
        g_selectedEqBand = 0;
        g_deviceLocked = 0;
        std::fill(std::begin(g_linkKindEnabled), std::end(g_linkKindEnabled), 0);
        std::fill(std::begin(g_lampStatus), std::end(g_lampStatus), 0);
        // geqSwitchTouchesOnlyTheCurrentInput counts snapshots from an empty history.
        clearInputHistory();
        m_page = new InputEQForm;
        // The constructor itself enters the page in the global pointer.
        QCOMPARE(g_inputEqPage, m_page);
        m_page->resize(1800, 900);
        m_page->show();
        QApplication::setActiveWindow(m_page);
        // Qt gives keyboard focus only inside an active window, and the focus checks in the resort
        // and wheel tests rely on it.
        QVERIFY(QTest::qWaitForWindowActive(m_page));
        m_page->reloadFromRecord();
    }

    // Runs after a failed test too. A test that has already deleted the page must leave m_page
    // null, which makes this delete do nothing.
    void cleanup()
    {
        delete m_page;
        m_page = nullptr;
    }

    void builtAsTheFormSays()
    {
        QCOMPARE(m_page->volumePanel()->objectName(), QStringLiteral("widget_maingain"));
        QCOMPARE(m_page->curve()->mode(), int(CCFStatic::kInputMode));
        QCOMPARE(m_page->curve()->channel(), 0);
        // m_inputStrips is indexed by input number, whatever the strip's place on screen.
        for (int n = 0; n < kInputCount; ++n)
            QCOMPARE(m_page->m_inputStrips[n]->channel(), n);
        // strips stand in display order along the row
        auto *row = m_page->stripScrollArea()->widget()->layout();
        // Place i in the row holds the strip of input mapInputDisplayIndex(i), so place and input
        // number must not be mixed up.
        for (int i = 0; i < kInputCount; ++i)
            QCOMPARE(row->itemAt(i)->widget(), static_cast<QWidget *>(m_page->m_inputStrips[mapInputDisplayIndex(i)]));
        // With the default frequencies the bands are already in ascending order, so strip p starts
        // out showing band p.
        for (int p = 0; p < 6; ++p)
            QCOMPARE(m_page->bandStrip(p)->band(), p);
    }

    // Inputs 8 to 11 stay hidden in both states. A second unit adds 18 inputs, so its matching
    // four are 18 + 8 = 26 to 18 + 11 = 29, while input 20 comes and goes with the unit.
    void hiddenInputs()
    {
        for (int n : {8, 9, 10, 11})
            QVERIFY(m_page->m_inputStrips[n]->isHidden());
        QVERIFY(m_page->m_inputStrips[20]->isHidden());
        g_cascadePresent = true;
        m_page->updateChannelButtons();
        for (int n : {8, 9, 10, 11, 26, 27, 28, 29})
            QVERIFY(m_page->m_inputStrips[n]->isHidden());
        QVERIFY(!m_page->m_inputStrips[20]->isHidden());
    }

    // A second unit found before the page was ever shown: the page's row has
    // no real width yet, so it takes its place when the page first shows.
    void rowPlacedWhenFirstShown_data()
    {
        QTest::addColumn<int>("master");
        // The input whose strip the row is expected to centre. For the master row, centring strip
        // 0 would need a negative scroll position, so the expected value is clamped to 0 and the
        // first strip stands at the left edge.
        QTest::addColumn<int>("centred");
        QTest::newRow("master unit: the first strip whole") << 1 << 0;
        QTest::newRow("slave unit: its last input in the middle") << 0 << 35;
    }

    void rowPlacedWhenFirstShown()
    {
        QFETCH(int, master);
        QFETCH(int, centred);
        // The page from init has already been shown, so a new one is needed to have
        // updateChannelButtons run before the first show.
        delete m_page;
        m_page = new InputEQForm;
        g_cascadePresent = true;
        g_showMasterUnit = master;
        m_page->updateChannelButtons();
        m_page->resize(1800, 900);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page));
        QScrollArea *row = m_page->stripScrollArea();
        QWidget *strip = m_page->m_inputStrips[centred];
        // Worked out only after the window is exposed, when strip positions and viewport width are
        // real. The strip's middle minus half the viewport puts it in the centre, and qBound keeps
        // the result within the bar's range.
        const int target = qBound(0, strip->x() + strip->width() / 2 - row->viewport()->width() / 2,
                                  row->horizontalScrollBar()->maximum());
        QTRY_COMPARE(row->horizontalScrollBar()->value(), target);
        // Settled there, not on the way through.
        QTRY_VERIFY(m_page->findChildren<QPropertyAnimation *>().isEmpty());
        // The first comparison could succeed while an animation merely passes the target. With no
        // animation left, the value must still be the same.
        QCOMPARE(row->horizontalScrollBar()->value(), target);
        if (master)
            QCOMPARE(LayoutChecks::firstStripWhole(row), QStringList());
    }

    void currentInputFallsBackWhenTheUnitGoes()
    {
        g_cascadePresent = true;
        m_page->updateChannelButtons();
        // One input of each unit shares group 2, so the test can tell clearing the second unit's
        // groups from clearing them all.
        g_inputLinkGroup[20] = g_inputLinkGroup[2] = 2;
        // The current input lies on the second unit, so removing that unit has to move both the
        // global and the curve back to input 0.
        m_page->setCurrentChannel(20);
        QCOMPARE(m_page->curve()->channel(), 20);
        g_cascadePresent = false;
        m_page->updateChannelButtons();
        QCOMPARE(g_currentInputChannel, 0);
        QCOMPARE(m_page->curve()->channel(), 0);
        QVERIFY(m_page->m_inputStrips[20]->isHidden());
        QCOMPARE(g_inputLinkGroup[20], 0); // the gone unit's groups are cleared
        QCOMPARE(g_inputLinkGroup[2], 2);
        // Clearing the group must also reach the strip's button, although the strip is hidden by
        // then.
        QVERIFY(!part<myPushButton>(m_page->m_inputStrips[20], "QBtn_Groud_2")->isSelected());
    }

    // Strips are ordered by frequency and a band may move to another strip. Raising band 2 to 2000
    // carries it past band 3, so strip 2 then shows band 3 and strip 3 shows band 2.
    void resortKeepsHighlightAndFocus()
    {
        InEQControls *strip2 = m_page->bandStrip(2);
        QTest::mouseClick(part<NumSpin>(strip2, "QSpin_Freq"), Qt::LeftButton);
        // Emitting the spin's signal takes the same route as a committed value without simulating
        // the typing.
        emit part<NumSpin>(strip2, "QSpin_Freq")->spinValue_Changed(2000);
        QCOMPARE(int(rec(0).bands[2].frequency), 2000);
        // The record changes at once but the strips are reordered later by this timer, which is
        // why the next check polls.
        QVERIFY(m_page->resortTimer()->isActive());
        QTRY_COMPARE(m_page->bandStrip(3)->band(), 2);
        QCOMPARE(m_page->bandStrip(2)->band(), 3);
        for (int p = 0; p < 6; ++p)
            QCOMPARE(part<NumLabel>(m_page->bandStrip(p), "QLabel_EQ_Number")->text(), QString::number(p + 1));
        // This global holds the strip's position, not the band's number: band 2 is selected, yet
        // the value is 3.
        QCOMPARE(g_selectedEqBand, 3);
        // The numbers as painted: the highlight moved with the band.
        const auto ink = [this](int strip) {
            return TextChecks::paintedTextColour(part<NumLabel>(m_page->bandStrip(strip), "QLabel_EQ_Number"));
        };
        QCOMPARE(ink(3), QColor(QStringLiteral("#ffbe00")));
        // If no ink were found, two invalid colours would compare equal and the next check would
        // prove nothing.
        QVERIFY(ink(0).isValid());
        QCOMPARE(ink(2), ink(0));
        QVERIFY(ink(2) != QColor(QStringLiteral("#ffbe00")));
        QTRY_VERIFY(part<NumSpin>(m_page->bandStrip(3), "QSpin_Freq")->hasFocus());

        // a gain edit afterwards highlights the strip that shows the band
        emit part<NumSpin>(m_page->bandStrip(3), "QSpin_EQDB")->spinValue_Changed(650);
        // Strip 3 must write to band 2, the band it shows, and not to band 3.
        QCOMPARE(int(rec(0).bands[2].gain), 650);
        QCOMPARE(g_selectedEqBand, 3);
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("reset") << "QBtn_EQ_Reset";
        QTest::newRow("bypass all") << "QBtn_EQ_Bypass";
        QTest::newRow("GEQ/PEQ") << "QBtn_GEQPEQ";
    }

    void cancelChangesNothing()
    {
        QFETCH(QString, button);
        // A gain away from 600 gives bypass all something to ask about; with flat bands the click
        // brings up no question, as bypassAllAndRestore shows.
        rec(0).bands[1].gain = 660;
        rec(0).bands[1].frequency = 333;
        m_page->reloadFromRecord();
        MsgBoxRecorder box;
        box.answer(false);
        // Both snapshots are taken after the reload, so only the click can account for a
        // difference.
        const QByteArray before = recordBytes(g_workImage, 0);
        const QByteArray savedBefore = recordBytes(g_bypassAllImage, 0);
        auto *b = part<myPushButton>(m_page, qPrintable(button));
        const bool selected = b->isSelected();
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(box.calls.size(), 1);
        QCOMPARE(box.last().mode, int(MsgBoxButtonMode::OkCancel));
        QCOMPARE(recordBytes(g_workImage, 0), before);
        // The saved gains matter as much as the live ones: a save written before the answer would
        // spoil a later restore.
        QCOMPARE(recordBytes(g_bypassAllImage, 0), savedBefore);
        QCOMPARE(b->isSelected(), selected);
        QCOMPARE(m_page->geqMode(), 0);
    }

    // The same button bypasses while some band is away from 600, the 0 dB value, and restores once
    // all are flat and saves exist. Here 660 and 540 are +6 and -6 dB.
    void bypassAllAndRestore()
    {
        rec(0).bands[1].gain = 660;
        rec(0).bands[4].gain = 540;
        m_page->reloadFromRecord();
        MsgBoxRecorder box;
        // Two answers are queued because each of the first two clicks asks one question.
        box.answer(true);
        box.answer(true);
        auto *b = part<myPushButton>(m_page, "QBtn_EQ_Bypass");
        QVERIFY(b->isSelected());
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(box.calls.at(0).text, QStringLiteral("确定直通所有均衡?"));
        QCOMPARE(int(rec(0).bands[1].gain), 600);
        QCOMPARE(part<NumSpin>(m_page->bandStrip(1), "QSpin_EQDB")->value(), 600);
        QVERIFY(!b->isSelected());
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(box.calls.at(1).text, QStringLiteral("确定恢复所有均衡?"));
        QCOMPARE(int(rec(0).bands[1].gain), 660);
        QCOMPARE(int(rec(0).bands[4].gain), 540);
        // nothing to bypass and nothing saved: only the button is unselected
        {
            // The reset takes away the boosted gains and the saved ones together, so neither
            // direction has anything to do.
            LinkDataGuard guard;
            initParameterImage();
        }
        m_page->reloadFromRecord();
        QVERIFY(!m_page->bypassPossible());
        QTest::mouseClick(b, Qt::LeftButton);
        // Still two calls: the third click asked nothing.
        QCOMPARE(box.calls.size(), 2);
        QVERIFY(!b->isSelected());
    }

    void geqSwitchTouchesOnlyTheCurrentInput()
    {
        // Both inputs share an EQ link group, so a mode switch that wrongly followed links would
        // show up in input 1.
        g_inputEqLinkGroup[0] = g_inputEqLinkGroup[1] = 5;
        rec(0).bands[3].type = 3;
        rec(1).bands[3].type = 3;
        // Saved bypass gains are planted on both inputs. The switch must set input 0's save back
        // to 600 and leave input 1's at 650.
        g_bypassImage.inputs[0].bands[2].gain = 650;
        g_bypassImage.inputs[1].bands[2].gain = 650;
        m_page->reloadFromRecord();
        const QByteArray other = recordBytes(g_workImage, 1);
        MsgBoxRecorder box;
        box.answer(true);
        QTest::mouseClick(part<myPushButton>(m_page, "QBtn_GEQPEQ"), Qt::LeftButton);
        QCOMPARE(box.last().text, QStringLiteral("确定转为图示均衡？\n（所有设置将会丢失）"));
        QCOMPARE(int(rec(0).eqMode), 1);
        QCOMPARE(int(rec(0).bands[3].type), 0);
        QCOMPARE(int(g_bypassImage.inputs[0].bands[2].gain), 600);
        QCOMPARE(recordBytes(g_workImage, 1), other);
        QCOMPARE(int(g_bypassImage.inputs[1].bands[2].gain), 650);
        QVERIFY(part<myPushButton>(m_page, "QBtn_GEQPEQ")->isSelected());
        QVERIFY(!part<NumSpin>(m_page->bandStrip(0), "QSpin_Freq")->isEnabled());
        // One confirmed switch stores exactly one undo snapshot for the input.
        QCOMPARE(g_inputHistory[0].snapshots.size(), 1);
    }

    void keyboardList()
    {
        // Strip 0 shows band 3 (all-pass), strip 1 shows band 0: each strip's
        // gain spin is judged by the band it shows.
        rec(0).bands[3].type = 3;
        // 30 Hz sorts below the other bands, which moves band 3 to the first strip.
        rec(0).bands[3].frequency = 30;
        m_page->reloadFromRecord();
        QCOMPARE(m_page->bandStrip(0)->band(), 3);
        auto gainOf = [this](int p) { return part<NumSpin>(m_page->bandStrip(p), "QSpin_EQDB"); };
        QList<NumSpin *> spins = m_page->collectEditableSpins();
        // An all-pass band has no gain to edit, so its spin must be left out of the list while its
        // frequency spin stays in.
        QVERIFY(!spins.contains(gainOf(0)));
        for (int p = 1; p < 6; ++p)
            QVERIFY(spins.contains(gainOf(p)));
        QVERIFY(spins.contains(part<NumSpin>(m_page->bandStrip(0), "QSpin_Freq")));
        QVERIFY(spins.contains(part<NumSpin>(m_page->bandStrip(5), "QSpin_EQBW")));
        // A count and not contains, because a spin listed twice would also be wrong.
        QCOMPARE(spins.count(part<NumSpin>(m_page->m_inputStrips[0], "QSpin_CH_Delay")), 1);
        QVERIFY(!spins.contains(part<NumSpin>(m_page->m_inputStrips[9], "QSpin_CH_Delay")));
        // strips in display order: input 16 stands where 10 would
        const int at16 = spins.indexOf(part<NumSpin>(m_page->m_inputStrips[16], "QSpin_CH_Delay"));
        const int at12 = spins.indexOf(part<NumSpin>(m_page->m_inputStrips[12], "QSpin_CH_Delay"));
        // Requiring at16 >= 0 matters: indexOf returns -1 for a missing spin, which would also be
        // smaller than at12.
        QVERIFY(at16 >= 0 && at16 < at12);

        // In graphic EQ mode the frequencies and bandwidths are fixed, so none of those spins may
        // be reached from the keyboard.
        rec(0).eqMode = 1;
        m_page->reloadFromRecord();
        spins = m_page->collectEditableSpins();
        for (const char *name : {"QSpin_Freq", "QSpin_EQBW"})
            for (int p = 0; p < 6; ++p)
                QVERIFY(!spins.contains(part<NumSpin>(m_page->bandStrip(p), name)));
    }

    // Each unit has 12 bytes: the output words from byte 0, the first input bits from byte 4 and
    // the second from byte 8. Input n uses bit n % 8 of byte n / 8 in its group, so input 17 is
    // bit 1 of bytes 6 and 10. Input 20 is the second unit's input 2: byte 12 + 4 = 16, mask 0x04.
    void clipLamps_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<QByteArray>("lampBytes"); // 24 bytes: unit 1 then unit 2
        QTest::addColumn<bool>("cascade");
        QTest::addColumn<QString>("colour");
        auto bytes = [](std::initializer_list<std::pair<int, int>> set) {
            QByteArray b(24, '\0');
            for (auto [at, v] : set)
                b[at] = char(v);
            return b;
        };
        QTest::newRow("both bits") << 3 << bytes({{4, 0x08}, {8, 0x08}}) << false << "#ff0000";
        QTest::newRow("first bit") << 3 << bytes({{4, 0x08}}) << false << "#ffff00";
        // The second bit counts only together with the first; alone it gives the same green as no
        // bit at all.
        QTest::newRow("second bit only") << 3 << bytes({{8, 0x08}}) << false << "#00ff00";
        QTest::newRow("bit 17 in the third byte") << 17 << bytes({{6, 0x02}, {10, 0x02}}) << false << "#ff0000";
        QTest::newRow("output words do not count") << 3 << bytes({{0, 0x08}, {2, 0x08}}) << false << "#00ff00";
        QTest::newRow("second unit") << 20 << bytes({{16, 0x04}}) << true << "#ffff00";
        // Lamp bytes for a unit that is not present must not light its strips.
        QTest::newRow("second unit absent") << 20 << bytes({{16, 0x04}}) << false << "#00ff00";
    }

    void clipLamps()
    {
        QFETCH(int, input);
        QFETCH(QByteArray, lampBytes);
        QFETCH(bool, cascade);
        QFETCH(QString, colour);
        g_cascadePresent = cascade;
        // Copies exactly 24 bytes, so every row has to supply an array of that length.
        std::memcpy(g_lampStatus, lampBytes.constData(), 24);
        m_page->updateClipLamps();
        const QPixmap *shown = part<QLabel>(m_page->m_inputStrips[input], "label_CLIP_ICO")->pixmap();
        // One pixel inside the icon is enough to tell the three lamp colours apart.
        QCOMPARE(QColor(shown->toImage().pixel(5, 5)).name(), colour);
    }

    void wheelOnlyWithFocus()
    {
        // At 900 pixels the strips no longer fit, which gives the bar a range to scroll through.
        m_page->resize(900, 900);
        QScrollBar *bar = m_page->stripScrollArea()->horizontalScrollBar();
        QTRY_VERIFY(bar->maximum() > 100);
        bar->setValue(0);
        QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        // Without focus on the row the call returns false and leaves the event for others.
        QVERIFY(!m_page->wheelScrollChannels(&down));
        QCOMPARE(bar->value(), 0);
        m_page->stripScrollArea()->setFocus();
        QTRY_VERIFY(m_page->stripScrollArea()->hasFocus());
        QVERIFY(m_page->wheelScrollChannels(&down));
        // One wheel notch, an angle delta of 120, moves the row by 50.
        QCOMPARE(bar->value(), 50);
        QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QVERIFY(m_page->wheelScrollChannels(&up));
        // The first notch up went from 50 to 0. The second finds the bar at its limit, yet still
        // counts as handled.
        QVERIFY(m_page->wheelScrollChannels(&up));
        QCOMPARE(bar->value(), 0);
    }

    void undoAndRedo()
    {
        InEQControls *strip = m_page->bandStrip(1);
        NumSpin *gain = part<NumSpin>(strip, "QSpin_EQDB");
        emit gain->spinValue_Changed(650);
        // ClearBGCol(true) closes the edit and stores the snapshot. Without it the edits to 650
        // and 700 would not be separate undo steps.
        strip->ClearBGCol(true);
        emit gain->spinValue_Changed(700);
        strip->ClearBGCol(true);
        QTest::mouseClick(part<myPushButton>(m_page, "QBtn_undo"), Qt::LeftButton);
        QCOMPARE(int(rec(0).bands[1].gain), 650);
        QCOMPARE(gain->value(), 650);
        // a new snapshot after the undo drops the undone one
        emit gain->spinValue_Changed(610);
        strip->ClearBGCol(true);
        QTest::mouseClick(part<myPushButton>(m_page, "QBtn_redo"), Qt::LeftButton);
        // Redo finds nothing ahead of 610, since storing that snapshot dropped 700.
        QCOMPARE(int(rec(0).bands[1].gain), 610);
        QTest::mouseClick(part<myPushButton>(m_page, "QBtn_undo"), Qt::LeftButton);
        QCOMPARE(int(rec(0).bands[1].gain), 650);
        // a new image forgets every input history
        clearEditHistoriesForNewImage();
        QTest::mouseClick(part<myPushButton>(m_page, "QBtn_undo"), Qt::LeftButton);
        // The value stays because the history is empty, not because undo led back to 650.
        QCOMPARE(int(rec(0).bands[1].gain), 650);
    }

    void confirmationGivesTheLockUp()
    {
        // While the question waits, another thread must get the link data
        // lock although the click runs under the application's guard.
        std::atomic<bool> taken{false};
        // The hook stands in for the message box and runs in the middle of the click, at the
        // moment a real question would be waiting.
        setMsgBoxHook([&](const QString &, int, int, int) {
            std::thread other([&] {
                g_linkDataLock.lock();
                taken = true;
                g_linkDataLock.unlock();
            });
            QEventLoop loop;
            // The flag is set on another thread, so the main thread polls it every 5 ms and leaves
            // the loop from its own timer.
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
                if (taken)
                    loop.quit();
            });
            tick.start(5);
            // Ends the loop after 5 seconds even if the lock was not obtained.
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            loop.exec();
            // A std::thread that is still joinable when destroyed terminates the program.
            other.join();
            return MsgBoxOutcome{false, 0};
        });
        {
            LinkDataGuard guard; // as the application holds around every event
            QTest::mouseClick(part<myPushButton>(m_page, "QBtn_EQ_Reset"), Qt::LeftButton);
        }
        // The hook holds references to this function's locals, so it must be gone before they are.
        setMsgBoxHook(nullptr);
        QVERIFY(taken);
    }

    // --- Delay unit ---------------------------------------------------------------

    void delayUnitFromEitherSelector_data()
    {
        QTest::addColumn<bool>("fromDelayPage");   // else the output page's volume panel
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");         // input 3's delay of 96 steps (1 ms)
        QTest::addColumn<QString>("unit");
        QTest::newRow("delay page, cm") << true << 1 << "34.6" << "cm";
        QTest::newRow("delay page, inch") << true << 2 << "13.6" << "inch";
        QTest::newRow("volume panel, cm") << false << 1 << "34.6" << "cm";
        QTest::newRow("volume panel, inch") << false << 2 << "13.6" << "inch";
    }

    // Either selector reaches the input strips and the other selector.
    void delayUnitFromEitherSelector()
    {
        QFETCH(bool, fromDelayPage);
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QString, unit);
        // Unit value 4 is milliseconds. The selectors count from 0, so index 1 becomes unit 5 (cm)
        // and index 2 unit 6 (inch).
        g_delayUnit = 4;
        EQForm outputPage;
        DelayForm delayPage;
        rec(3).delay = 96;
        m_page->reloadFromRecord();
        NumSpin *delay = part<NumSpin>(m_page->m_inputStrips[3], "QSpin_CH_Delay");
        QCOMPARE(delay->text(), QStringLiteral("1.000"));
        auto *pageBox = part<ComBoxBtn>(&delayPage, "QCombox_DelayUint");
        auto *panelBox = part<ComBoxBtn>(outputPage.volumePanel(), "QCombox_DelayUint");

        (fromDelayPage ? pageBox : panelBox)->setCurrentIndex(index);
        QCOMPARE(g_delayUnit, index + 4);
        QCOMPARE(delay->mode(), index + 4);
        QCOMPARE(delay->text(), text);
        QCOMPARE(part<QLabel>(m_page->m_inputStrips[3], "label_Db")->text(), unit);
        QCOMPARE((fromDelayPage ? panelBox : pageBox)->currentIndex(), index);
        // The unit changes only what is shown; the record keeps its 96 steps.
        QCOMPARE(int(rec(3).delay), 96);
        // init does not reset the unit, so it is put back here for the tests that follow.
        g_delayUnit = 4;
    }

    // --- End to end ---------------------------------------------------------------

    void endToEnd()
    {
        // The page enters itself in g_inputEqPage, so the fixture's page goes before the local one
        // is built.
        delete m_page;
        m_page = nullptr;
        LinkHarness link;
        // The device holds a boosted band and a delay on input 4.
        QByteArray held = link.sim->inputRecord(1, 0, 4);
        // Band entries are 8 bytes each with the gain at offset 2, low byte first. Band 1's gain
        // is therefore at bytes 10 and 11, and 690 is stored as 0xB2, 0x02.
        held[1 * 8 + 2] = char(690 & 0xFF);
        held[1 * 8 + 3] = char(690 >> 8);
        held[InputOffset::Delay] = char(120);
        link.sim->setInputRecord(1, 0, 4, held);

        InputEQForm page;
        page.resize(1800, 900);
        page.show();
        QVERIFY(link.connectAndRead(15000));
        {
            // the main window's part after a read-all
            LinkDataGuard guard;
            // The worker thread is running by now, so shared data is touched under the guard, here
            // and in the edits below.
            clearEditHistoriesForNewImage();
            page.reloadFromRecord();
        }
        QCOMPARE(part<NumSpin>(page.m_inputStrips[4], "QSpin_CH_Delay")->value(), 120);
        {
            LinkDataGuard guard;
            page.setCurrentChannel(4);
        }
        QCOMPARE(part<NumSpin>(page.bandStrip(1), "QSpin_EQDB")->value(), 690);
        // The strip and the curve keep their own copies of the band, so both are checked.
        QCOMPARE(page.curve()->mainFilter()->band(1).gain, 690);

        // Inputs 4 and 6 in group A; a delay step reaches both records.
        QTest::mouseClick(part<myPushButton>(page.m_inputStrips[4], "QBtn_Groud_1"), Qt::LeftButton);
        QTest::mouseClick(part<myPushButton>(page.m_inputStrips[6], "QBtn_Groud_1"), Qt::LeftButton);
        {
            LinkDataGuard guard;
            // Input 21 carries the same group value as the two inputs just linked, but its unit is
            // absent, so the edit must pass it by.
            g_inputLinkGroup[21] = 1; // left over from a second unit
        }
        {
            LinkDataGuard guard;
            emit part<NumSpin>(page.m_inputStrips[4], "QSpin_CH_Delay")->spinValue_Changed(130);
        }
        // Linked delays move by the same step instead of taking the same value: 120 to 130 is +10,
        // which takes input 6 from 0 to 10.
        QCOMPARE(int(rec(6).delay), 10);
        QCOMPARE(int(rec(21).delay), 0);
        auto simDelay = [&](int ch) { return u16At(link.sim->inputRecord(1, 0, ch), InputOffset::Delay); };
        // The edit changes the records at once, but the worker sends them later, so the simulator
        // has to be polled.
        QVERIFY(link.waitFor([&] { return simDelay(4) == 130 && simDelay(6) == 10; }, 10000));

        // A band gain edit reaches the record of the current input.
        {
            LinkDataGuard guard;
            emit part<NumSpin>(page.bandStrip(1), "QSpin_EQDB")->spinValue_Changed(630);
        }
        QVERIFY(link.waitFor([&] { return u16At(link.sim->inputRecord(1, 0, 4), 1 * 8 + 2) == 630; }, 10000));
        // The queue must be empty and the link idle first, or a late frame could escape the check
        // below.
        QVERIFY(link.waitFor([&] { return link.queueSize() == 0; }) && link.idle(2));
        // No second unit is connected, so no frame may be addressed to one.
        for (const QString &f : link.framesWithoutPolls())
            QVERIFY2(!f.contains(QLatin1String(" u2 ")), qPrintable(f));
        // Locals are destroyed in reverse order, the page before the link, so the link is stopped
        // while the page still exists.
        link.stopLink();
    }

private:
    TestSettingsDir m_settings;
    InputEQForm *m_page = nullptr;
};

HARLO_APP_TEST_MAIN(TestInputEQForm)

#include "tst_InputEQForm.moc"
