// The delay row's edits, driven through its controls as a user would, with
// the spreading to bridge partners and delay link groups.
#include "app/ThemeManager.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "pages/DelayForm.h"
#include "pages/SingleDelayForm.h"
#include "tests/TestSupport.h"
#include "tests/support/WidgetTest.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

namespace {

OutputChannelRecord &rec(int o)
{
    return g_workImage.outputs[o];
}

// A field of an output by letter: D delay, G gain, O on, P phase, SD/SG the
// saved delay and gain of the reset button, X the distance, SX its backup.
int *intField(const QString &name, int o) // distance fields only
{
    if (name == QLatin1String("X"))
        return &g_outputDistance[o];
    if (name == QLatin1String("SX"))
        return &g_outputDistanceBackup[o];
    // Null tells field() and setField() that the name is no distance, so they go on to the record
    // fields.
    return nullptr;
}

// An unknown name gives -1. The token pattern accepts digits only, so an expected value can't be
// negative and a mistyped name in an expect column fails instead of passing.
int field(const QString &name, int o)
{
    if (int *p = intField(name, o))
        return *p;
    if (name == QLatin1String("D")) return rec(o).delay;
    if (name == QLatin1String("G")) return rec(o).gain;
    if (name == QLatin1String("O")) return rec(o).on;
    if (name == QLatin1String("P")) return rec(o).phase;
    if (name == QLatin1String("SD")) return g_bypassImage.outputs[o].delay;
    if (name == QLatin1String("SG")) return g_bypassImage.outputs[o].gain;
    return -1;
}

// Writes straight into the globals, without the rows learning of it, so the rows must be refreshed
// afterwards. Values are narrowed to the record's field width, and a name outside the list writes
// nothing.
void setField(const QString &name, int o, int v)
{
    if (int *p = intField(name, o)) { *p = v; return; }
    if (name == QLatin1String("D")) rec(o).delay = quint16(v);
    else if (name == QLatin1String("G")) rec(o).gain = quint16(v);
    else if (name == QLatin1String("O")) rec(o).on = quint8(v);
    else if (name == QLatin1String("P")) rec(o).phase = quint8(v);
    else if (name == QLatin1String("SD")) g_bypassImage.outputs[o].delay = quint16(v);
    else if (name == QLatin1String("SG")) g_bypassImage.outputs[o].gain = quint16(v);
}

// Splits a token into letters, output number and optional value: "SX1=300" gives SX, 1 and 300,
// and "A2" gives A, 2 and an empty third part. The empty part is how edits() tells a switch from a
// value.
const QRegularExpression kToken(QStringLiteral("^([A-Z]+)(\\d+)(?:=(\\d+))?$"));

// Takes the stored integer, not the displayed figure: textFromValue() turns it into the text the
// spin box itself would show. Setting the line edit's text is not yet an entry, so commitText()
// has to follow.
void typeInto(NumSpin *spin, int value)
{
    spin->findChild<QLineEdit *>()->setText(spin->textFromValue(value));
    spin->commitText();
}

} // namespace

// Drives the rows of a real DelayForm and compares the shared parameter image with what the edit
// should have left there. Most cases are rows of one table, written in a small token language that
// edits() interprets: setup writes the globals, actions work the controls, and expect reads the
// globals back. The remaining tests cover button states, highlighting and limits. Because all
// state is global, init() resets it before building the page, and cleanup() deletes the page after
// each test.
class TestSingleDelayForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        startWidgetTests();
    }

    void init()
    {
        initParameterImage();
        g_secondUnitModel = 0;
        g_cascadePresent = false;
        g_showMasterUnit = 1;
        // The pair starts are set before the page is built and laid out, and edits() later walks
        // the same list to update the bridge buttons.
        setBridgePairStartsForModel(0);
        g_systemBlocks[0][SystemByte::BridgeBits] = 0;
        // With every link kind off, gain, mute and phase stay on the edited output and its bridge
        // partner until a K token enables them.
        std::fill(std::begin(g_linkKindEnabled), std::end(g_linkKindEnabled), 0);
        m_page = new DelayForm;
        m_page->updateChannelLayout();
    }

    void cleanup()
    {
        delete m_page;
        m_page = nullptr;
    }

    // setup: D0=100 (field, output, value), A0..D0 (delay link group), K4
    // (link kind on), B4 (bridge pair 4 on), M (distance mode).
    // actions: delay0=150, gain0=630, mute0, phase0, reset0.
    // expect: field tokens as in setup; R0=1 the reset button's state.
    void edits_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("expect");

        // The +50 step would take output 2 from 1900 to 1950, but it stops at 1920. The following
        // -150 step starts from there and gives 1770, not 1750: the 30 that were cut off don't
        // come back.
        QTest::newRow("group clamp, remainder lost")
            << "D0=100 D2=1900 A0 A2" << "delay0=150 delay0=0" << "D0=0 D2=1770";
        // Members keep their distance from each other: 100 to 40 is -60, so 300 becomes 240 and
        // does not become 40.
        QTest::newRow("group moves by the difference")
            << "D0=100 D2=300 B2 B0" << "delay0=40" << "D0=40 D2=240";
        QTest::newRow("other groups stay") << "D0=100 D2=300 A0 B2" << "delay0=40" << "D2=300";
        // No K token is given and output 3 still moves from 10 to 106, so delay linking does not
        // depend on the link kinds.
        QTest::newRow("delay spreads with every kind off")
            << "D0=0 D3=10 C0 C3" << "delay0=96" << "D3=106";
        // A bridge partner takes the value itself, unlike a group member, which takes the
        // difference: 900 becomes 20.
        QTest::newRow("bridge partner takes the delay") << "BR4 D4=10 D5=900" << "delay4=20" << "D5=20";
        // Output 5 is in the group and output 4 is reached only through the bridge. Both go from
        // 200 to 250; applying the +50 once for the group and again for the partner would give
        // 300.
        QTest::newRow("a group holding a bridged second moves the pair once")
            << "BR4 A0 A5 D0=100 D4=200 D5=200" << "delay0=150" << "D4=250 D5=250";
        // Typing the value already held is a difference of 0. It must not count as an edit,
        // because a real gain edit switches muted outputs on.
        QTest::newRow("unchanged gain spreads and unmutes nothing")
            << "K4 A0 A2 G0=600 O0=0 G2=600 O2=0" << "gain0=600" << "O0=0 O2=0 G2=600";
        QTest::newRow("gain kind off: only the partner follows")
            << "BR4 A4 A0 G4=600 G0=600 O0=0" << "gain4=630" << "G5=630 G0=600 O0=0";
        // The step is +30. Partner 5 copies 630, while member 0 would reach 730 and is held at
        // 720; the move also switches it on.
        QTest::newRow("gain kind on: members move and switch on")
            << "K4 A4 A0 BR4 G4=600 G0=700 O0=0" << "gain4=630" << "G5=630 G0=720 O0=1";
        QTest::newRow("gain edit of a muted output switches it and its partner on")
            << "BR4 O4=0 O5=0" << "gain4=500" << "O4=1 O5=1 G5=500";
        // Members invert their own state and don't copy the clicked one, so outputs that start
        // opposite end opposite.
        QTest::newRow("mute kind on: members toggle")
            << "K2 A0 A1 O0=1 O1=0" << "mute0" << "O0=0 O1=1";
        QTest::newRow("mute kind off") << "A0 A1 O0=1 O1=0" << "mute0" << "O0=0 O1=0";
        QTest::newRow("mute partner copies") << "BR4 O4=1 O5=1" << "mute4" << "O4=0 O5=0";
        QTest::newRow("phase kind on: members toggle")
            << "K3 A0 A2 P0=0 P2=1" << "phase0" << "P0=1 P2=0";
        QTest::newRow("phase kind off") << "A0 A2 P0=0 P2=1" << "phase0" << "P0=1 P2=1";
        // Rest is delay 0 and gain 600. A reset first saves 96/550 to the bypass image and then
        // writes the rest values; saving afterwards would lose them.
        QTest::newRow("reset 96/550")
            << "D0=96 G0=550" << "reset0" << "D0=0 G0=600 R0=0 SD0=96 SG0=550";
        QTest::newRow("restore after reset")
            << "D0=96 G0=550" << "reset0 reset0" << "D0=96 G0=550 R0=1";
        // On a row already at rest, the same button works as restore, with no earlier reset needed
        // in this session.
        QTest::newRow("restore on a row at rest brings back whatever was saved")
            << "SD0=30 SG0=610" << "reset0" << "D0=30 G0=610 R0=1";
        // Member 2 is already at rest. Saving it again would overwrite 300/650 with 0/600, and a
        // later restore would have nothing to bring back.
        QTest::newRow("reset leaves a member at rest and its saved values alone")
            << "A0 A2 D0=96 G0=550 SD2=300 SG2=650" << "reset0" << "D2=0 G2=600 SD2=300 SG2=650";
        QTest::newRow("reset of a member holding a value")
            << "A0 A2 D0=96 D2=40 G2=610" << "reset0" << "D2=0 G2=600 SD2=40 SG2=610";
        // A restore must not overwrite a member that is in use: output 2 keeps 200/610 and its
        // saved 5/5 goes unused.
        QTest::newRow("restore leaves a member holding values alone")
            << "A0 A2 SD0=96 SG0=550 D2=200 G2=610 SD2=5 SG2=5" << "reset0" << "D0=96 G0=550 D2=200 G2=610";
        // Each member comes back from its own saved pair, so output 2 gets 7/590 and not the
        // 96/550 of output 0.
        QTest::newRow("restore of a member at rest")
            << "A0 A2 SD0=96 SG0=550 SD2=7 SG2=590" << "reset0" << "D2=7 G2=590";
        QTest::newRow("reset copies to the partner") << "BR4 D4=96 D5=96" << "reset4" << "D5=0 G5=600";
        // The same clamp as for delays, applied to distances: 1900 goes to 1920, and then down by
        // 150 to 1770.
        QTest::newRow("distance edit spreads on distances")
            << "M A0 A2 X0=100 X2=1900" << "delay0=150 delay0=0" << "X0=0 X2=1770";
        // Delay is the gap to the farthest output. After the reset the distances are 100 and 0, so
        // output 0 waits 100 - 100 = 0 and output 1 waits 100 - 0 = 100.
        QTest::newRow("distance reset makes the output the nearest")
            << "M X0=100 X1=300" << "reset1" << "X1=0 SX1=300 D1=100 D0=0";
    }

    void edits()
    {
        QFETCH(QString, setup);
        QFETCH(QString, actions);
        QFETCH(QString, expect);
        for (const QString &t : setup.split(' ', Qt::SkipEmptyParts)) {
            // "M" carries no output number and would fail the pattern, so it is taken out before
            // the match.
            if (t == QLatin1String("M")) {
                g_delayDistanceMode = 1;
                continue;
            }
            const QRegularExpressionMatch m = kToken.match(t);
            QVERIFY2(m.hasMatch(), qPrintable(t));
            const QString name = m.captured(1);
            const int o = m.captured(2).toInt();
            // The order of the tests matters: a token with a value is always a field, then K and
            // BR are picked out, and any other letter is a delay link group, with A as 1 and C as
            // 3. BR4 sets bit 2 of the bridge bits; a BR token with another number sets bit 3.
            if (!m.captured(3).isEmpty())
                setField(name, o, m.captured(3).toInt());
            else if (name == QLatin1String("K"))
                g_linkKindEnabled[o] = 1;
            else if (name == QLatin1String("BR"))
                g_systemBlocks[0][SystemByte::BridgeBits] |= quint8(1 << (o == 4 ? 2 : 3));
            else
                g_outputDelayLinkGroup[o] = name.at(0).unicode() - 'A' + 1;
        }
        // Setup went past the controls. Without this refresh a spin box would still hold its old
        // value, and the difference spread to the group would be computed from the wrong start.
        for (int o = 0; o < kOutputCount; ++o)
            m_page->row(o)->refreshAll();
        for (int k : g_bridgePairStarts)
            m_page->updateBridgeButton(k);

        for (const QString &a : actions.split(' ', Qt::SkipEmptyParts)) {
            // Actions use lower-case names, so a field token put in the wrong column fails the
            // match. For clicks the value is absent, and the resulting 0 is not used.
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("^([a-z]+)(\\d+)(?:=(\\d+))?$")).match(a);
            QVERIFY2(m.hasMatch(), qPrintable(a));
            SingleDelayForm *row = m_page->row(m.captured(2).toInt());
            QVERIFY(row);
            const QString what = m.captured(1);
            const int v = m.captured(3).toInt();
            if (what == QLatin1String("delay"))
                typeInto(row->delaySpin(), v);
            else if (what == QLatin1String("gain"))
                typeInto(row->gainSpin(), v);
            else if (what == QLatin1String("mute"))
                QTest::mouseClick(row->muteButton(), Qt::LeftButton);
            else if (what == QLatin1String("phase"))
                QTest::mouseClick(row->phaseButton(), Qt::LeftButton);
            else if (what == QLatin1String("reset"))
                QTest::mouseClick(row->resetButton(), Qt::LeftButton);
            else
                QFAIL(qPrintable(a));
        }

        for (const QString &t : expect.split(' ', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = kToken.match(t);
            QVERIFY2(m.hasMatch(), qPrintable(t));
            const int o = m.captured(2).toInt();
            const int want = m.captured(3).toInt();
            // R is the state of a button and not stored data, so it is read from the widget; all
            // other names go through field().
            const int got = m.captured(1) == QLatin1String("R") ? int(m_page->row(o)->resetButton()->isSelected())
                                                               : field(m.captured(1), o);
            QVERIFY2(got == want, qPrintable(QStringLiteral("%1: got %2").arg(t).arg(got)));
        }
        // Every row shows what the image holds.
        for (int o = 0; o < kOutputCount; ++o) {
            SingleDelayForm *row = m_page->row(o);
            // In distance mode the delay spin box and slider show the distance, while the record's
            // delay is a derived value.
            const int shown = g_delayDistanceMode ? g_outputDistance[o] : rec(o).delay;
            QCOMPARE(row->delaySpin()->value(), shown);
            QCOMPARE(row->delaySlider()->value(), shown);
            QCOMPARE(row->gainSpin()->value(), int(rec(o).gain));
            // The mute button is the inverse of the stored flag: it is selected when on is 0.
            QCOMPARE(row->muteButton()->isSelected(), rec(o).on == 0);
            QCOMPARE(row->phaseButton()->isSelected(), rec(o).phase != 0);
        }
    }

    void resetButtonTexts()
    {
        SingleDelayForm *row = m_page->row(0);
        rec(0).delay = 96;
        rec(0).gain = 550;
        // The button's state follows from the values: a row away from rest offers a reset and is
        // selected, a row at rest offers a restore and is not.
        row->refreshAll();
        QVERIFY(row->resetButton()->isSelected()); // shows "重置"
        QTest::mouseClick(row->resetButton(), Qt::LeftButton);
        QVERIFY(!row->resetButton()->isSelected()); // shows "恢复"
        QTest::mouseClick(row->resetButton(), Qt::LeftButton);
        QVERIFY(row->resetButton()->isSelected());
    }

    // Button index i stands for group i + 1, and 0 means no group: clicking index 2 stores 3. The
    // output holds a single number, so choosing a group leaves the previous one.
    void groupButtonsAreExclusive()
    {
        SingleDelayForm *row = m_page->row(3);
        const QList<myPushButton *> &groups = row->groupButtons();
        QCOMPARE(groups.size(), 4);
        QCOMPARE(groups[0]->text().isEmpty(), true); // texts are drawn, not set as QPushButton text
        QTest::mouseClick(groups[0], Qt::LeftButton);
        QCOMPARE(g_outputDelayLinkGroup[3], 1);
        QTest::mouseClick(groups[2], Qt::LeftButton);
        QCOMPARE(g_outputDelayLinkGroup[3], 3);
        QVERIFY(!groups[0]->isSelected());
        QVERIFY(groups[2]->isSelected());
        // Clicking the group the row is in takes it out of every group.
        QTest::mouseClick(groups[2], Qt::LeftButton);
        QCOMPARE(g_outputDelayLinkGroup[3], 0);
        for (myPushButton *b : groups)
            QVERIFY(!b->isSelected());
    }

    void linkedRowsAreHighlighted()
    {
        // Output 0 is the reference. Rows 0 and 2 share group 2, so row 2 lights up; row 3 is in
        // group 1 and row 1 in none, so both stay dark.
        g_currentOutputChannel = 0;
        QTest::mouseClick(m_page->row(0)->groupButtons()[1], Qt::LeftButton);
        QTest::mouseClick(m_page->row(2)->groupButtons()[1], Qt::LeftButton);
        QTest::mouseClick(m_page->row(3)->groupButtons()[0], Qt::LeftButton);
        QVERIFY(m_page->row(2)->channelButton()->isSelected());
        QVERIFY(!m_page->row(3)->channelButton()->isSelected());
        QVERIFY(!m_page->row(1)->channelButton()->isSelected());
        m_page->clearDelayLinks();
        QVERIFY(!m_page->row(2)->channelButton()->isSelected());
        QVERIFY(!m_page->row(2)->groupButtons()[1]->isSelected());
    }

    // One step is one stored unit, whatever the display shows: delay 0 becomes 1, shown as 0.010,
    // and gain goes from 600 to 599.
    void sliderAndButtonsStepOneCode()
    {
        SingleDelayForm *row = m_page->row(1);
        row->delaySlider()->stepUp();
        QCOMPARE(int(rec(1).delay), 1);
        QCOMPARE(row->delaySpin()->text(), QStringLiteral("0.010"));
        row->gainSlider()->stepDown();
        QCOMPARE(int(rec(1).gain), 599);
        QCOMPARE(row->gainSpin()->value(), 599);
    }

    void gainZeroShowsOff()
    {
        SingleDelayForm *row = m_page->row(1);
        typeInto(row->gainSpin(), 0);
        QCOMPARE(int(rec(1).gain), 0);
        QCOMPARE(row->gainSpin()->text(), QString::fromUtf8("关闭"));
    }

    void outOfRangeValuesWarnAndWriteNothing()
    {
        int prompts = 0;
        NumSpin::dataErrorPrompt = [&prompts](const QString &, const QString &) {
            ++prompts;
            return NumSpin::IgnoreDataError;
        };
        rec(2).delay = 5000;
        // The copy is taken after 5000 is planted and before the refresh, so it covers the whole
        // image. If a control quietly stored a clamped value while being refreshed, the bytes
        // would differ.
        const QByteArray before(reinterpret_cast<const char *>(&g_workImage), sizeof g_workImage);
        m_page->row(2)->refreshAll();
        QVERIFY(prompts >= 1);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g_workImage), sizeof g_workImage), before);
        // The prompt hook is static and outlives this test, while the one above refers to the
        // local counter; it is replaced by one that captures nothing.
        NumSpin::dataErrorPrompt = [](const QString &, const QString &) { return NumSpin::IgnoreDataError; };
    }

    // Veil presence must match the channel test in both directions: an output that can be the
    // second of a pair has one, any other returns null.
    void veilOnlyOnPossibleSeconds()
    {
        for (int o = 0; o < kOutputCount; ++o)
            QCOMPARE(m_page->row(o)->veil() != nullptr, isBridgePairChannel(o, true));
    }

private:
    DelayForm *m_page = nullptr;
};

QTEST_MAIN(TestSingleDelayForm)
#include "tst_SingleDelayForm.moc"
