// The output page's bridge buttons, joint left/right tuning and output-map
// reset, driven through the page's own buttons and the main window's.

#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/CH_Map_Button.h"
#include "channels/CH_OutRoute.h"
#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "eq/EQForm.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/LoopLockProbe.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/WidgetParts.h"
#include "tests/support/WidgetTest.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QLabel>
#include <QtTest>

#include <cstring>

namespace {

using IntList = QList<int>;

// Drives a real EQForm over the shared device globals and then compares those globals, and the
// strips' widgets, with what a click should have done. A case first writes its starting state
// under LinkDataGuard, then calls openPage(), which loads the page from that state, and only then
// acts, so the order within a case matters. Snapshot catches unwanted changes across the whole
// image, while recordBytes() compares single output records byte for byte. QtTest runs init() and
// cleanup() around each data row, so rows share nothing but the settings directory and the
// language. The joint-tuning case uses the main window's own page instead of m_page.
OutputChannelRecord &rec(int o) { return g_workImage.outputs[o]; }

// The QByteArray constructor copies the bytes, so a result kept from before a click still holds
// the old record after the image has changed.
QByteArray recordBytes(int o)
{
    return QByteArray(reinterpret_cast<const char *>(g_workImage.outputBytes(o)), kOutputRecordSize);
}

// Everything a refused or cancelled action must leave as it was.
struct Snapshot {
    // The current output and the link kind switches are not held here; a case that cares about
    // them has to compare them itself.
    QByteArray image, blocks, groups, paired, delayGroups, solo;

    static Snapshot take()
    {
        Snapshot s;
        s.image = QByteArray(reinterpret_cast<const char *>(&g_workImage), sizeof g_workImage);
        s.blocks = QByteArray(reinterpret_cast<const char *>(&g_systemBlocks), sizeof g_systemBlocks);
        s.groups = QByteArray(reinterpret_cast<const char *>(g_outputLinkGroup), sizeof g_outputLinkGroup);
        // One byte per entry, in list order, so the same outputs paired in another order count as
        // a change.
        for (int o : g_pairedOutputs)
            s.paired += char(o);
        s.delayGroups = QByteArray(reinterpret_cast<const char *>(g_outputDelayLinkGroup), sizeof g_outputDelayLinkGroup);
        s.solo = QByteArray(reinterpret_cast<const char *>(g_outputSolo), sizeof g_outputSolo);
        return s;
    }
    bool operator==(const Snapshot &o) const
    {
        return image == o.image && blocks == o.blocks && groups == o.groups && paired == o.paired
            && delayGroups == o.delayGroups && solo == o.solo;
    }
};

// A record unlike the defaults, so a copy shows.
void markRecord(int o, int seed)
{
    // Gain and frequency shift with the seed: band 0 gets 507 and 107 for seed 7, but 590 and 190
    // for seed 90. Two records marked with different seeds therefore differ, and a copy in either
    // direction can be told from no copy.
    for (int b = 0; b < kOutputEqBands; ++b) {
        rec(o).bands[b].gain = quint16(500 + seed + b);
        rec(o).bands[b].frequency = quint16(100 * (b + 1) + seed);
    }
    rec(o).gain = quint16(300 + seed);
    rec(o).delay = quint16(seed);
    rec(o).phase = 1;
}

// Reads the overlay's own hidden flag. isVisible() would also be false when the strip or the page
// is hidden, and would then hide an overlay wrongly laid on a strip that is not shown. A strip
// without the label counts as not overlaid.
bool overlayShown(CH_OutRoute *strip)
{
    auto *overlay = strip->findChild<QLabel *>(QStringLiteral("bridgedOverlay"));
    return overlay && !overlay->isHidden();
}

} // namespace

class TestEQFormBridges : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the cases; a failed check here keeps them from running. The language is set
    // before any page exists because the cases compare the Chinese message texts.
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
        g_languageCode = 2;
    }

    // Every data row starts here: one unit, model 0, output 0 current, no links, no types and no
    // bridges. A case that needs anything else sets it before it opens the page.
    void init()
    {
        LinkDataGuard guard;
        initParameterImage();
        g_secondUnitModel = 0;
        g_cascadePresent = false;
        g_showMasterUnit = 1;
        g_currentOutputChannel = 0;
        // The pair list has to agree with g_secondUnitModel, so wherever a case changes the model
        // it calls this too.
        setBridgePairStartsForModel(0);
        resetLinkGroups(true);
        // With every kind off an edit stays on its own output; the case that expects a spread gain
        // turns that kind on.
        std::fill(std::begin(g_linkKindEnabled), std::end(g_linkKindEnabled), 0);
        for (int o = 0; o < kOutputCount; ++o)
            setChannelType(o, 0); // each case types what it needs
        // The system blocks are separate from the parameter image, so a bridge left by the row
        // before is cleared by hand.
        g_systemBlocks[0][SystemByte::BridgeBits] = 0;
        g_systemBlocks[1][SystemByte::BridgeBits] = 0;
    }

    // QtTest calls this after a failed check as well, so the page does not outlive its row. The
    // pointer may be null, as in the case that uses the main window's page, and deleting null does
    // nothing.
    void cleanup()
    {
        delete m_page;
        m_page = nullptr;
    }

    // Pair start x model x second unit: the button with that value bridges
    // the pair in the right bit, copies the whole record, lays the overlay on
    // s + 1 only and moves the current output to s; a second click unbridges
    // and keeps the current output. Values the configuration has no pair
    // for do nothing at all.
    void bridgeButton_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("value"); // the button's pair start
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("cascade");
        QTest::addColumn<int>("unit");  // -1: the click does nothing
        // The expected value of the unit's whole bridge byte, so a stray bit fails too. The bit
        // follows the pair's place and not its output number: 12 on model 1 and 16 on model 0 both
        // give 0x04 in the second unit's block.
        QTest::addColumn<int>("bits");
        QTest::newRow("4, first unit") << 0 << 4 << 0 << false << 0 << 0x04;
        QTest::newRow("6, first unit") << 1 << 6 << 0 << false << 0 << 0x08;
        QTest::newRow("4 with a second unit") << 0 << 4 << 1 << true << 0 << 0x04;
        QTest::newRow("12, model 1") << 2 << 12 << 1 << true << 1 << 0x04;
        QTest::newRow("14, model 1") << 3 << 14 << 1 << true << 1 << 0x08;
        QTest::newRow("16, model 0") << 2 << 16 << 0 << true << 1 << 0x04;
        QTest::newRow("18, model 3") << 3 << 18 << 3 << true << 1 << 0x08;
        // From here on the click must be ignored: the second unit is absent, the pair belongs to
        // another model, or the value starts no pair at all.
        QTest::newRow("16 without a second unit") << 2 << 16 << 0 << false << -1 << 0;
        QTest::newRow("12 on model 0") << 2 << 12 << 0 << true << -1 << 0;
        QTest::newRow("14 on model 3") << 3 << 14 << 3 << true << -1 << 0;
        QTest::newRow("16 on model 1") << 2 << 16 << 1 << true << -1 << 0;
        QTest::newRow("5, no pair start") << 0 << 5 << 0 << false << -1 << 0;
    }
    void bridgeButton()
    {
        QFETCH(int, button);
        QFETCH(int, value);
        QFETCH(int, model);
        QFETCH(bool, cascade);
        QFETCH(int, unit);
        QFETCH(int, bits);
        {
            LinkDataGuard guard;
            g_secondUnitModel = model;
            g_cascadePresent = cascade;
            setBridgePairStartsForModel(model);
            // Gives types 1 to 20 and then starts again at 1 (output 19 gets 20, output 20 gets
            // 1). No output is left with the empty type 0, which would have the bridge refused for
            // another reason.
            for (int o = 0; o < kOutputCount; ++o)
                setChannelType(o, 1 + o % 20);
            markRecord(value, 7);
            markRecord(value + 1, 90);
            // Starting on the pair's second output makes the move to the first one visible.
            g_currentOutputChannel = value + 1;
        }
        openPage();
        myPushButton *b = m_page->bridgeButton(button);
        // Overwritten after the page has opened, so a row can give a button a value its
        // configuration does not use, such as 12 on model 0.
        b->m_value = value;
        MsgBoxRecorder box;
        // Taken once the page is open, so whatever opening writes is not blamed on the click.
        const Snapshot before = Snapshot::take();
        const QByteArray first = recordBytes(value);

        b->click();
        // These rows must return here, since a unit of -1 would index outside g_systemBlocks
        // below.
        if (unit < 0) {
            QVERIFY(Snapshot::take() == before);
            QVERIFY(!b->isSelected());
            QVERIFY(box.calls.isEmpty());
            for (int k = 0; k < kOutputCount; ++k)
                QVERIFY2(!overlayShown(m_page->m_outputStrips[k]), qPrintable(QString::number(k)));
            return;
        }
        QCOMPARE(int(g_systemBlocks[unit][SystemByte::BridgeBits]), bits);
        QCOMPARE(int(g_systemBlocks[1 - unit][SystemByte::BridgeBits]), 0);
        // Both records are held against the first output's bytes from before the click. Comparing
        // them only with each other would also pass if the second had been copied over the first.
        QCOMPARE(recordBytes(value + 1), first);
        QCOMPARE(recordBytes(value), first);
        QVERIFY(b->isSelected());
        for (int k = 0; k < kOutputCount; ++k)
            QCOMPARE(overlayShown(m_page->m_outputStrips[k]), k == value + 1);
        QCOMPARE(g_currentOutputChannel, value);
        QVERIFY(box.calls.isEmpty());

        b->click();
        QCOMPARE(int(g_systemBlocks[unit][SystemByte::BridgeBits]), 0);
        QVERIFY(!b->isSelected());
        QVERIFY(!overlayShown(m_page->m_outputStrips[value + 1]));
        QCOMPARE(g_currentOutputChannel, value);
        QCOMPARE(recordBytes(value + 1), first); // unbridging copies nothing back
    }

    // Only bridging needs both types; a bridged pair whose first output was
    // typed empty later can still be taken apart.
    void emptyTypes_data()
    {
        // The output, 4 or 5, whose type is set to 0 before the click.
        QTest::addColumn<int>("emptied");
        QTest::addColumn<bool>("bridgedBefore");
        QTest::addColumn<bool>("refused");
        QTest::newRow("bridge, first empty") << 4 << false << true;
        QTest::newRow("bridge, second empty") << 5 << false << true;
        QTest::newRow("unbridge, first emptied") << 4 << true << false;
        QTest::newRow("unbridge, second emptied") << 5 << true << false;
    }
    void emptyTypes()
    {
        QFETCH(int, emptied);
        QFETCH(bool, bridgedBefore);
        QFETCH(bool, refused);
        {
            LinkDataGuard guard;
            setChannelType(4, 3);
            setChannelType(5, 9);
            // The bit is set directly rather than by a click, because the state wanted here, a
            // bridged pair with an empty type, cannot be reached by bridging.
            g_systemBlocks[0][SystemByte::BridgeBits] = bridgedBefore ? 0x04 : 0;
            // Comes last, since it overwrites one of the two types given above.
            setChannelType(emptied, 0);
        }
        openPage();
        MsgBoxRecorder box;
        const Snapshot before = Snapshot::take();
        m_page->bridgeButton(0)->click();
        if (refused) {
            // A refusal shows exactly one notice and leaves the snapshot untouched, the bridge bit
            // included.
            QCOMPARE(box.calls.size(), 1);
            QCOMPARE(box.last().text, QStringLiteral("通道类型不能为空"));
            QCOMPARE(box.last().kind, MsgBoxKind::Tip);
            QCOMPARE(box.last().mode, MsgBoxButtonMode::NoButtons);
            QCOMPARE(box.last().ms, 2200);
            QVERIFY(Snapshot::take() == before);
        } else {
            QVERIFY(box.calls.isEmpty());
            QCOMPARE(int(g_systemBlocks[0][SystemByte::BridgeBits]), 0);
            QVERIFY(!m_page->bridgeButton(0)->isSelected());
        }
    }

    // The bridge buttons stand over the left edge of each pair's second strip
    // as soon as the row's layout has moved the strips, and show the second
    // unit's pairs only while it is there.
    void placement()
    {
        // Opens with one unit so that the second unit's strips arrive on a page already laid out.
        openPage();
        {
            LinkDataGuard guard;
            g_cascadePresent = true;
            g_secondUnitModel = 1;
            setBridgePairStartsForModel(1);
        }
        // The second unit's strips come in: the layout moves them later.
        m_page->updateChannelButtons();
        // The layout moves the strips from the event loop, so the check is repeated while events
        // run. Comparing at once would read the old positions.
        QTRY_VERIFY(m_page->m_outputStrips[13]->x() > m_page->m_outputStrips[12]->x());
        for (int i = 0; i < kBridgePairStartCount; ++i) {
            myPushButton *b = m_page->bridgeButton(i);
            const QWidget *strip = m_page->m_outputStrips[g_bridgePairStarts[i] + 1];
            // The button's middle lies on the strip's left edge: one 40 wide over a strip at x 500
            // stands at 480.
            QCOMPARE(b->x(), strip->x() - b->width() / 2);
            QCOMPARE(b->y(), strip->y() + 13);
            QVERIFY(!b->isHidden());
        }
        {
            LinkDataGuard guard;
            g_cascadePresent = false;
        }
        m_page->placeBridgeButtons();
        // One unit's strips fill the row: a wider window moves them.
        m_page->updateChannelButtons();
        // Kept before the resize, so the wait below ends only when the wider window has really
        // moved the strip.
        const int before = m_page->m_outputStrips[5]->x();
        m_page->resize(3000, 700);
        QTRY_VERIFY(m_page->m_outputStrips[5]->x() != before);
        // Only the first unit's two pairs; the second unit's buttons are checked for being hidden
        // below.
        for (int i = 0; i < 2; ++i) {
            myPushButton *b = m_page->bridgeButton(i);
            QCOMPARE(b->x(), m_page->m_outputStrips[g_bridgePairStarts[i] + 1]->x() - b->width() / 2);
        }
        QVERIFY(!m_page->bridgeButton(0)->isHidden());
        QVERIFY(!m_page->bridgeButton(1)->isHidden());
        QVERIFY(m_page->bridgeButton(2)->isHidden());
        QVERIFY(m_page->bridgeButton(3)->isHidden());
    }

    // One pair list by model: unit 2's bits lay no overlay on 13/15 for
    // models other than 1, nor on 17/19 for model 1, and a change of model
    // takes the old model's overlay off.
    void overlaysFollowTheModel()
    {
        {
            LinkDataGuard guard;
            g_cascadePresent = true;
            g_secondUnitModel = 1;
            setBridgePairStartsForModel(1);
            // 0x04 and 0x08 together: both second-unit pairs are bridged, which for model 1 are
            // 12/13 and 14/15.
            g_systemBlocks[1][SystemByte::BridgeBits] = 0x0C;
        }
        openPage();
        m_page->updateChannelButtons();
        m_page->reloadFromRecord(false);
        QVERIFY(overlayShown(m_page->m_outputStrips[13]));
        QVERIFY(overlayShown(m_page->m_outputStrips[15]));
        QVERIFY(!overlayShown(m_page->m_outputStrips[17]));
        QVERIFY(!overlayShown(m_page->m_outputStrips[19]));

        {
            LinkDataGuard guard;
            // The bridge bits stay at 0x0C. Only the model and its pair list change, so the same
            // bits now stand for 16/17 and 18/19.
            g_secondUnitModel = 0;
            setBridgePairStartsForModel(0);
        }
        m_page->updateChannelButtons();
        m_page->reloadFromRecord(false);
        QVERIFY(!overlayShown(m_page->m_outputStrips[13]));
        QVERIFY(!overlayShown(m_page->m_outputStrips[15]));
        QVERIFY(overlayShown(m_page->m_outputStrips[17]));
        QVERIFY(overlayShown(m_page->m_outputStrips[19]));
        QVERIFY(m_page->bridgeButton(2)->isSelected());
    }

    void buildLinkGroups_data()
    {
        // A flat list read two at a time: {0, 7, 2, 1} gives output 0 type 7 and output 2 type 1.
        // Outputs not listed keep the empty type from init().
        QTest::addColumn<IntList>("types");   // output, type, ...
        QTest::addColumn<bool>("cascade");
        QTest::addColumn<IntList>("groups");  // expected groups of outputs 0..n-1
        QTest::addColumn<IntList>("paired");
        // Output 0 carries the right member, output 2 the left: output 0 is
        // first given 100, then the pair number replaces it.
        QTest::newRow("right member first") << IntList{0, 7, 2, 1} << false
                                            << IntList{1, 101, 1, 102, 103} << IntList{2, 0};
        // Types 2 and 8 make a couple, and the first left output takes the only right one. Outputs
        // 1 and 5 share group 1, while output 3 is left single and is numbered with the other
        // singles, which count up from 100: outputs 0, 2, 3 and 4 get 100 to 103.
        QTest::newRow("two lefts, one right") << IntList{1, 2, 3, 2, 5, 8} << false
                                              << IntList{100, 1, 101, 102, 103, 1} << IntList{1, 5};
        // Couples count up from 1 and singles from 100, so the two ranges stay apart here: outputs
        // 0 and 1 are group 1, 2 and 3 are group 2, and output 4 is the first single.
        QTest::newRow("two couples") << IntList{0, 1, 1, 7, 2, 22, 3, 23} << false
                                     << IntList{1, 1, 2, 2, 100} << IntList{0, 1, 2, 3};
        QTest::newRow("empty types never pair") << IntList{} << false
                                                << IntList{100, 101, 102} << IntList{};
        QTest::newRow("across the units") << IntList{3, 44, 20, 45} << true
                                          << IntList{100, 101, 102, 1} << IntList{3, 20};
        // The same types as the row above, but without the second unit output 3 has no partner and
        // becomes the fourth single, 103.
        QTest::newRow("unit 2 ignored alone") << IntList{3, 44, 20, 45} << false
                                              << IntList{100, 101, 102, 103} << IntList{};
    }
    void buildLinkGroups()
    {
        QFETCH(IntList, types);
        QFETCH(bool, cascade);
        QFETCH(IntList, groups);
        QFETCH(IntList, paired);
        {
            LinkDataGuard guard;
            g_cascadePresent = cascade;
            for (int i = 0; i + 1 < types.size(); i += 2)
                setChannelType(types[i], types[i + 1]);
            for (int o = 0; o < kOutputCount; ++o)
                g_outputLinkGroup[o] = 500 + o; // stale numbers
        }
        openPage();
        // True is expected in every row, also where no couple exists, so the result does not tell
        // whether anything was paired.
        QVERIFY(m_page->buildLinkGroups(0));
        // Only the outputs a row lists are compared; the lists stop once the interesting ones are
        // covered.
        for (int o = 0; o < groups.size(); ++o)
            QCOMPARE(g_outputLinkGroup[o], groups[o]);
        QCOMPARE(g_pairedOutputs, paired);
        // With one unit the second unit's entries must not be written at all: output 12 still
        // holds its stale 512.
        if (!cascade)
            for (int o = kUnitOutputs; o < kOutputCount; ++o)
                QCOMPARE(g_outputLinkGroup[o], 500 + o);
    }

    // The main window's joint-tuning button builds the groups, selects the
    // linked strips and locks the type buttons; the button again (through
    // unlinkAllChannels(true)) resets groups, paired list, delay groups and
    // solo, unlocks the pickers and unchecks the button.
    void jointTuningAndUnlink()
    {
        MsgBoxRecorder box;
        // The window brings its own output page, reached through g_outputEqPage, so openPage() is
        // not used and m_page stays null.
        Zentor window;
        window.show();
        EQForm *page = g_outputEqPage;
        QVERIFY(page);
        auto *link = window.findChild<myPushButton *>(QStringLiteral("QBtn_RL_Link"));
        QVERIFY(link);
        {
            LinkDataGuard guard;
            for (int o = 0; o < kOutputCount; ++o)
                setChannelType(o, 0);
            setChannelType(0, 1);
            setChannelType(3, 7);
            // A group other than 0 on every output, so the reset to 0 by the unlink can be seen.
            for (int o = 0; o < kOutputCount; ++o)
                g_outputDelayLinkGroup[o] = 2;
        }
        page->setCurrentChannel(0);
        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(box.calls.isEmpty());
        QVERIFY(link->isSelected());
        QCOMPARE(g_outputLinkGroup[0], 1);
        QCOMPARE(g_outputLinkGroup[3], 1);
        // Output 0 is the current one; strip 3 is selected only because it shares the group.
        QVERIFY(part<myPushButton>(page->m_outputStrips[3], "QButton_CH")->isSelected());
        for (CH_OutRoute *strip : page->m_outputStrips)
            QVERIFY(part<CH_Map_Button>(strip, "QB_CH_TypeName")->isLocked());

        // a solo running meanwhile ends with the unlink
        const int on2 = rec(2).on;
        QTest::mouseClick(part<myPushButton>(page->m_outputStrips[1], "QBtn_Solo"), Qt::LeftButton);
        QCOMPARE(g_outputSolo[1], 1);
        QCOMPARE(int(rec(2).on), 0);

        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(!link->isSelected());
        for (int o = 0; o < kOutputCount; ++o) {
            // An unlinked output's group is its own number, so no two outputs share one. Zero here
            // would put them all in one group.
            QCOMPARE(g_outputLinkGroup[o], o);
            QCOMPARE(g_outputDelayLinkGroup[o], 0);
            QCOMPARE(g_outputSolo[o], 0);
        }
        QVERIFY(g_pairedOutputs.isEmpty());
        QCOMPARE(int(rec(2).on), on2); // the solo's mute given back
        QVERIFY(!part<myPushButton>(page->m_outputStrips[3], "QButton_CH")->isSelected());
        QVERIFY(part<myPushButton>(page->m_outputStrips[0], "QButton_CH")->isSelected());
        for (CH_OutRoute *strip : page->m_outputStrips)
            QVERIFY(!part<CH_Map_Button>(strip, "QB_CH_TypeName")->isLocked());
        QVERIFY(!part<myPushButton>(page->m_outputStrips[1], "QBtn_Solo")->isSelected());

        // without a left/right couple the button only warns
        {
            LinkDataGuard guard;
            // Takes away the right member, leaving output 0 a left one without a partner.
            setChannelType(3, 0);
        }
        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(!link->isSelected());
        QCOMPARE(box.last().text, QStringLiteral("没有左右通道可以联调!"));
        QCOMPARE(box.last().kind, MsgBoxKind::Warning);
    }

    // Joint tuning may group a bridged pair's second output: the edit moves
    // the pair through its first output and the pair stays byte-equal.
    void jointTuningOverABridgedPartner()
    {
        {
            LinkDataGuard guard;
            setChannelType(2, 1); // left
            setChannelType(4, 3);
            setChannelType(5, 7); // right partner of output 2
            g_systemBlocks[0][SystemByte::BridgeBits] = 0x04;
            // The pair must be byte-equal before the edit, since the end of the case checks that
            // it still is. The gain is therefore set on output 4 and the whole record copied to 5.
            rec(4).gain = 500;
            copyToBridgePartner(4);
            g_linkKindEnabled[LinkKindGain] = 1;
        }
        openPage();
        m_page->reloadFromRecord(false);
        QVERIFY(m_page->buildLinkGroups(0));
        QCOMPARE(g_outputLinkGroup[2], g_outputLinkGroup[5]);
        m_page->setCurrentChannel(2);

        auto *spin = part<NumSpin>(m_page->m_outputStrips[2], "QSpin_CH_Gain");
        // Needs the active window openPage() waits for. Selecting all makes the typed digit
        // replace the old number instead of joining it.
        spin->setFocus();
        spin->selectAll();
        const int before2 = rec(2).gain;
        QTest::keyClicks(spin, QStringLiteral("3"));
        part<QWidget>(m_page->m_outputStrips[0], "QSpin_CH_Delay")->setFocus(); // leaving the field commits it
        // The partner moves by the same difference and does not take the value itself. Typing 3
        // gives 630, so if output 2 stood at 600 the difference is 30 and outputs 4 and 5 go from
        // 500 to 530.
        const int diff = rec(2).gain - before2;
        QCOMPARE(diff, 630 - before2);
        QVERIFY(diff != 0);
        QCOMPARE(int(rec(4).gain), 500 + diff);
        QCOMPARE(int(rec(5).gain), 500 + diff);
        QCOMPARE(recordBytes(5), recordBytes(4));
    }

    void outputMap_data()
    {
        // The number the box returns. Only 1 and 2 act; any other, negative ones included, must
        // count as a cancel.
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("effect"); // 0 nothing, 1 cleared, 2 defaults
        QTest::newRow("cancel") << 0 << 0;
        QTest::newRow("clear") << 1 << 1;
        QTest::newRow("confirm") << 2 << 2;
        QTest::newRow("closed otherwise") << 3 << 0;
        QTest::newRow("negative") << -1 << 0;
    }
    void outputMap()
    {
        QFETCH(int, choice);
        QFETCH(int, effect);
        QByteArray defaultTypes[2];
        {
            LinkDataGuard guard;
            g_cascadePresent = true;
            assignDefaultChannelTypes();
            // The defaults are copied out before the loop below overwrites the types, as the
            // confirm row has nothing else to compare with.
            for (int u = 0; u < 2; ++u)
                defaultTypes[u] = QByteArray(reinterpret_cast<const char *>(g_systemBlocks[u].bytes
                                                                            + SystemByte::ChannelTypes), 12);
            for (int o = 0; o < kOutputCount; ++o) {
                // Types 30 to 39, mixer bytes of 0x33 and a high-pass of 777 are markers: where
                // one is still found after the reset, that field was left alone.
                setChannelType(o, 30 + o % 10);
                std::memset(rec(o).mix, 0x33, sizeof rec(o).mix);
                rec(o).crossover.highPassFrequency = 777;
            }
            // More than the pair bits are set, to show which survive: 0x0F must become 0x03 and
            // 0x0D must become 0x01, so bits 2 and 3 go and bits 0 and 1 stay.
            g_systemBlocks[0][SystemByte::BridgeBits] = 0x0F;
            g_systemBlocks[1][SystemByte::BridgeBits] = 0x0D;
            g_outputLinkGroup[4] = 1;
            g_outputLinkGroup[9] = 1;
            g_pairedOutputs << 4 << 9;
            g_outputDelayLinkGroup[3] = 2;
        }
        openPage();
        MsgBoxRecorder box;
        box.answerChoice(choice);
        const Snapshot before = Snapshot::take();
        // Outputs 11 and 23 are the last records of the two units, and the reset must leave them
        // byte for byte as they were.
        const QByteArray last1 = recordBytes(11), last2 = recordBytes(23);
        m_page->resetOutputMap();
        QCOMPARE(box.calls.size(), 1);
        QCOMPARE(box.last().text, QStringLiteral("输出配置清空或恢复默认"));
        QCOMPARE(box.last().kind, MsgBoxKind::Tip);
        QCOMPARE(box.last().mode, MsgBoxButtonMode::ConfirmClearCancel);
        if (effect == 0) {
            QVERIFY(Snapshot::take() == before);
            return;
        }
        for (int o = 0; o < kOutputCount; ++o) {
            // Output 14, for example, is byte 2 of the second unit's list. The cast to quint8
            // keeps a type above 127 from turning negative where char is signed.
            const int expected = effect == 1 ? 0 : quint8(defaultTypes[o / 12].at(o % 12));
            QCOMPARE(int(channelTypeOf(o)), expected);
        }
        QCOMPARE(int(g_systemBlocks[0][SystemByte::BridgeBits]), 0x03);
        QCOMPARE(int(g_systemBlocks[1][SystemByte::BridgeBits]), 0x01);
        // the unit-wide records keep their mixer rows and crossovers
        QCOMPARE(recordBytes(11), last1);
        QCOMPARE(recordBytes(23), last2);
        QVERIFY(rec(0).crossover.highPassFrequency != 777);
        QVERIFY(rec(0).mix[0] != 0x33 || rec(0).mix[1] != 0x33);
        for (int o = 0; o < kOutputCount; ++o) {
            QCOMPARE(g_outputLinkGroup[o], o);
            QCOMPARE(g_outputDelayLinkGroup[o], 0);
        }
        QVERIFY(g_pairedOutputs.isEmpty());
        for (int k = 0; k < kOutputCount; ++k) {
            QVERIFY(!overlayShown(m_page->m_outputStrips[k]));
            QVERIFY(!part<CH_Map_Button>(m_page->m_outputStrips[k], "QB_CH_TypeName")->isLocked());
        }
    }

    // The bridge notice and the output-map question wait with the link data
    // lock given up: a second thread takes it while the box's loop runs.
    void boxesWaitWithoutTheLock()
    {
        {
            LinkDataGuard guard;
            // An empty type makes the bridge click below end in its notice, so both actions raise
            // a box.
            setChannelType(4, 0);
        }
        openPage();
        int taken = 0;
        // Answers each box at once with choice 0, which is the cancel of the output-map question,
        // and counts the boxes during which another thread could take the lock.
        setMsgBoxHook([&](const QString &, int, int, int) {
            taken += lockFreeWhileALoopSleeps() ? 1 : 0;
            return MsgBoxOutcome{false, 0};
        });
        {
            LinkDataGuard guard; // as the application holds around the click
            m_page->bridgeButton(0)->click();
            m_page->resetOutputMap();
        }
        // The hook refers to a local of this function, so it has to be gone before the case
        // returns.
        setMsgBoxHook(nullptr);
        QCOMPARE(taken, 2);
    }

private:
    // Called after a case has set the globals, because the strips and buttons are filled from them
    // here. The page has no parent; cleanup() deletes it. A failed check in here ends only this
    // helper, not the case that called it.
    void openPage()
    {
        m_page = new EQForm;
        m_page->resize(2400, 700);
        m_page->show();
        QApplication::setActiveWindow(m_page);
        // Focus and typed keys reach a spin box only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(m_page));
        m_page->updateChannelButtons();
        m_page->reloadFromRecord(false);
    }

    // Built with the test object, so it exists before the first page or window and lasts until all
    // cases have run.
    TestSettingsDir m_settings;
    EQForm *m_page = nullptr;
};

HARLO_APP_TEST_MAIN(TestEQFormBridges)

#include "tst_EQFormBridges.moc"
