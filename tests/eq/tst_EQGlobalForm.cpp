// The whole-unit equaliser page on its own, driven through its buttons,
// strips and curve; and one run end to end through the real main window and
// worker against the simulated amplifier (bridges, output map, whole-unit
// band edit, a sensitivity click and a read-all).

#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/HidTransport.h"
#include "device/LinkDataLock.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "device/UndoHistory.h"
#include "eq/CCFStatic.h"
#include "eq/ClipForm.h"
#include "eq/EQForm.h"
#include "eq/EQGlobalForm.h"
#include "eq/OutEQControls.h"
#include "eq/SenForm.h"
#include "pages/MainGain_Dlg.h"
#include "sim/SimulatedAmplifier.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/LampIcons.h"
#include "tests/support/LinkHarness.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/WidgetTest.h"
#include "ui_EQGlobalForm.h"
#include "widgets/CircularButton.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QLineEdit>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Upper limit in milliseconds for each wait in endToEnd. qWaitFor returns as soon as its condition
// holds, so only a failing run spends the full 20 seconds.
constexpr int kLinkWaitMs = 20000;

// Gives a reference into the shared working image, not a copy, so a write through it changes what
// the page loads next. The index is not checked; callers pass 0 to 23.
OutputChannelRecord &rec(int o) { return g_workImage.outputs[o]; }

// Turns the indicator's pixmap back into a lamp level by its colour at pixel (4, 4). It works only
// with the icons initTestCase puts in g_clipIcons, which are painted in kLampColours. The result
// is 0 to 2, or -1 for any other colour. An indicator without a pixmap also gives -1, because an
// invalid QColor equals none of the three, so an unlit lamp must really show colour 0.
int shownLamp(ClipForm *f)
{
    const QPixmap p = f->lamp()->pixmap(Qt::ReturnByValue);
    const QColor c = p.isNull() ? QColor() : p.toImage().pixelColor(4, 4);
    for (int i = 0; i < 3; ++i)
        if (c == QColor(kLampColours[i]))
            return i;
    return -1;
}

NumSpin *gainSpin(OutEQControls *strip)
{
    return strip->findChild<NumSpin *>(QStringLiteral("QSpin_EQDB"));
}

// Takes a deep copy of one raw output record, so a test can hold it across an edit and compare
// byte for byte. That also catches changes to fields the test does not name.
QByteArray recordBytes(int o)
{
    return QByteArray(reinterpret_cast<const char *>(g_workImage.outputBytes(o)), kOutputRecordSize);
}

// Reads a little-endian 16-bit value. The quint8 casts matter where char is signed: 432 is stored
// as B0 01, and B0 would otherwise be sign-extended and spoil the high byte.
quint16 u16(const QByteArray &b, int at)
{
    return quint16(quint8(b.at(at)) | quint8(b.at(at + 1)) << 8);
}

} // namespace

// The page, the worker and these tests share global state: the working image, the histories, the
// lamp bytes and the unit flags. init resets it before each test and each data row, the test then
// adjusts it and usually calls openPage, and cleanup deletes the page. endToEnd uses the main
// window's own page instead and leaves m_page null.
class TestEQGlobalForm : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test. The lamp icons have to be in place before a page draws its
    // indicators, or shownLamp finds no known colour. The debug category has to be on because
    // ignoreMessage fails a test whose expected message does not arrive.
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
        g_languageCode = 2;
        g_clipIcons = lampIcons();
        // The end of the history shows only in the page's diagnostic line.
        QLoggingCategory::setFilterRules(QStringLiteral("harlo.debug=true"));
    }

    // Sets the common starting point: default image, empty histories, one unit, first unit shown.
    // Tests that need a second unit switch g_cascadePresent on themselves.
    void init()
    {
        LinkDataGuard guard;
        initParameterImage();
        clearOutputHistory();
        clearInputHistory();
        g_secondUnitModel = 0;
        g_cascadePresent = false;
        g_showMasterUnit = 1;
        setBridgePairStartsForModel(0);
        resetLinkGroups(true);
        // clipBits only ORs bits in, so bits left from an earlier row would light further
        // indicators.
        std::fill(std::begin(g_lampStatus), std::end(g_lampStatus), 0);
    }

    // QtTest calls this after a failed test as well, so a page cannot leak into the next one.
    // Deleting null is harmless, which covers endToEnd and construction.
    void cleanup()
    {
        delete m_page;
        m_page = nullptr;
    }

    void construction()
    {
        openPage();
        // The page registers itself in the global pointer while it exists; the end of this test
        // checks that deleting it clears the pointer again.
        QCOMPARE(g_eqGlobalForm, m_page);
        const Ui::EQGlobalForm *ui = m_page->form();
        QVERIFY(ui->QBtn_GEQPEQ->isHidden());
        QCOMPARE(ui->EQ_Allpass_Title->styleSheet(), QStringLiteral("background: transparent; color: transparent;"));
        QVERIFY(ui->QOutputEQ_Map->wholeUnitMode());
        QCOMPARE(ui->QOutputEQ_Map->channel(), 11);
        for (int i = 0; i < EQGlobalForm::kBandCount; ++i) {
            OutEQControls *strip = m_page->bandStrip(i);
            QCOMPARE(strip->channel(), 11);
            QCOMPARE(strip->band(), i);
            QVERIFY(strip->findChild<QWidget *>(QStringLiteral("QB_allpass"))->isHidden());
        }
        // isHidden reports the widget's own hide flag. Straight after construction only 11 and 23
        // carry it; the other indicators of a missing second unit are hidden later, by
        // updateChannelList.
        for (int o = 0; o < kOutputCount; ++o)
            QCOMPARE(m_page->clipForm(o)->isHidden(), o == 11 || o == 23);
        QCOMPARE(m_page->clipForm(4)->findChild<QLabel *>(QStringLiteral("label_RouteID"))->text(),
                 QStringLiteral("CH5"));
        QVERIFY(m_page->clipForm(4)->findChild<QLabel *>(QStringLiteral("label_cliptxt"))->isHidden());
        QCOMPARE(ui->widget_maingain->width(), 260);
        QCOMPARE(ui->QMainEQ_Child->height(), 370);
        // the image holds defaults now: no snapshot of them
        QVERIFY(g_outputHistory[11].snapshots.isEmpty());
        // Deleted here so the global pointer can be checked. m_page must be nulled as well, or
        // cleanup would delete the page a second time.
        delete m_page;
        m_page = nullptr;
        QVERIFY(!g_eqGlobalForm);
    }

    // The record follows g_showMasterUnit once updateChannelList has run, and
    // that run opens its crossover whatever it held.
    void recordFollowsTheShownUnit_data()
    {
        QTest::addColumn<bool>("master");
        QTest::addColumn<int>("record");
        QTest::newRow("first unit") << true << 11;
        QTest::newRow("second unit") << false << 23;
    }
    void recordFollowsTheShownUnit()
    {
        QFETCH(bool, master);
        QFETCH(int, record);
        {
            LinkDataGuard guard;
            g_cascadePresent = true;
            // Both records start with a narrowed crossover, 300 to 4000, so that opening it to 20
            // to 20000 shows in the selected record and its absence shows in the other.
            for (int o : {11, 23})
                rec(o).crossover = {300, 1, 3, 4000, 1, 3};
        }
        openPage();
        // The page was opened on the first unit. Changing the flag alone is not what is tested
        // here; updateChannelList then moves the page to the other record.
        g_showMasterUnit = master ? 1 : 0;
        m_page->updateChannelList();
        QCOMPARE(int(rec(record).crossover.highPassFrequency), 20);
        QCOMPARE(int(rec(record).crossover.lowPassFrequency), 20000);
        const int other = record == 11 ? 23 : 11;
        QCOMPARE(int(rec(other).crossover.highPassFrequency), 300);
        QCOMPARE(m_page->form()->QOutputEQ_Map->channel(), record);
        // Loads the strips from the newly chosen record before anything is typed.
        m_page->reloadFromRecord(false);
        const QByteArray otherBefore = recordBytes(other);
        OutEQControls *strip = m_page->bandStrip(2);
        typeInto(gainSpin(strip), QStringLiteral("4.5"));
        // Gains are stored in tenths of a dB with 600 as 0 dB, so 4.5 becomes 600 + 45 = 645. The
        // record is indexed by the strip's own band(), not by its place on the page.
        QCOMPARE(int(rec(record).bands[strip->band()].gain), 645);
        QCOMPARE(recordBytes(other), otherBefore);
    }

    // Without a second unit indicators 12..23 hide; 10, 11, 22, 23 never show.
    void indicatorsByConfiguration_data()
    {
        QTest::addColumn<bool>("cascade");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("shown"); // one digit per output 0..23
        QTest::newRow("one unit") << false << 0 << "111111111100000000000000";
        QTest::newRow("two units") << true << 0 << "111111111100111111111100";
    }
    void indicatorsByConfiguration()
    {
        QFETCH(bool, cascade);
        QFETCH(int, model);
        QFETCH(QString, shown);
        g_cascadePresent = cascade;
        g_secondUnitModel = model;
        openPage();
        m_page->updateChannelList();
        QString actual;
        // Builds one string for all 24 outputs, so a failure prints the whole pattern and not just
        // the first wrong indicator.
        for (int o = 0; o < kOutputCount; ++o)
            actual += m_page->clipForm(o)->isHidden() ? QLatin1Char('0') : QLatin1Char('1');
        QCOMPARE(actual, shown);
    }

    // Both bits give level 2, the first alone 1, the second alone nothing;
    // hidden indicators are updated too.
    void clipBits_data()
    {
        QTest::addColumn<bool>("cascade");
        QTest::addColumn<int>("output");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("second");
        QTest::addColumn<int>("lamp");
        QTest::newRow("both bits") << false << 3 << true << true << 2;
        QTest::newRow("first only") << false << 0 << true << false << 1;
        QTest::newRow("second only") << false << 9 << false << true << 0;
        QTest::newRow("hidden 11") << false << 11 << true << false << 1;
        QTest::newRow("unit 2, both") << true << 14 << true << true << 2;
        QTest::newRow("unit 2 without it") << false << 14 << true << true << 0;
    }
    void clipBits()
    {
        QFETCH(bool, cascade);
        QFETCH(int, output);
        QFETCH(bool, first);
        QFETCH(bool, second);
        QFETCH(int, lamp);
        g_cascadePresent = cascade;
        openPage();
        // Each unit has its own block of lamp bytes: bytes 0 and 1 hold the first bits of its
        // twelve outputs, bytes 2 and 3 the second bits. Output 9 uses mask 0x02 in bytes 1 and 3.
        // Output 14 is bit 2 of the second unit's block, so mask 0x04 in bytes 0 and 2 there.
        quint8 *words = g_lampStatus + (output < 12 ? 0 : kLampBytesPerUnit);
        const int bit = output % 12;
        if (first)
            words[bit / 8] |= quint8(1 << bit % 8);
        if (second)
            words[2 + bit / 8] |= quint8(1 << bit % 8);
        m_page->updateClipLamps();
        // Checks all 24 indicators, so a bit that also lights a neighbour or the same output of
        // the other unit fails too.
        for (int o = 0; o < kOutputCount; ++o)
            QCOMPARE(shownLamp(m_page->clipForm(o)), o == output ? lamp : 0);
    }

    // The volume panel's spins, then the thirty band spins in display
    // order, whatever the mode and the band types.
    void keyboardList_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("type");
        QTest::newRow("peq, peaking") << 0 << 0;
        QTest::newRow("geq") << 1 << 0;
        QTest::newRow("shelves and allpass") << 0 << 3;
    }
    void keyboardList()
    {
        QFETCH(int, mode);
        QFETCH(int, type);
        rec(11).eqMode = quint8(mode);
        // The first band gets type 1 and the last type 2 in each row; only the eight between them
        // take the row's type.
        for (int b = 0; b < 10; ++b)
            rec(11).bands[b].type = quint8(b == 0 ? 1 : b == 9 ? 2 : type);
        openPage();
        m_page->reloadFromRecord(false);
        const QList<NumSpin *> panel = m_page->form()->widget_maingain->findChildren<NumSpin *>();
        const QList<NumSpin *> spins = m_page->collectEditableSpins();
        // The size is compared first, which keeps the at() calls below in range.
        QCOMPARE(spins.size(), panel.size() + 30);
        QCOMPARE(spins.mid(0, panel.size()), panel);
        const char *names[] = {"QSpin_EQDB", "QSpin_Freq", "QSpin_EQBW"};
        // The order is by quantity and then by strip: ten gains, ten frequencies, ten bandwidths.
        // The frequency of strip 3, for example, sits at panel.size() + 13.
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 10; ++i)
                QCOMPARE(spins.at(panel.size() + 10 * k + i),
                         m_page->bandStrip(i)->findChild<NumSpin *>(QLatin1String(names[k])));
    }

    // Bypass all, a band picked on the curve, then the button again: the
    // restore question comes and the saved gains come back exactly.
    void bypassAllThenRestore()
    {
        // Includes 600, the flat value itself, and 599 and 603 right beside it, so a restore that
        // rounds or skips nearly flat bands would be noticed.
        const int gains[10] = {610, 455, 600, 720, 480, 603, 599, 700, 640, 500};
        for (int b = 0; b < 10; ++b)
            rec(11).bands[b].gain = quint16(gains[b]);
        openPage();
        m_page->reloadFromRecord(false);
        myPushButton *bypass = m_page->form()->QBtn_EQ_Bypass;
        // The button counts as selected while the equaliser is active and as not selected while it
        // is bypassed.
        QVERIFY(bypass->isSelected());
        MsgBoxRecorder box;
        box.answer(true);
        QTest::mouseClick(bypass, Qt::LeftButton);
        QCOMPARE(box.last().text, QStringLiteral("确定直通所有均衡?"));
        for (int b = 0; b < 10; ++b)
            QCOMPARE(int(rec(11).bands[b].gain), 600);
        QVERIFY(!bypass->isSelected());

        // Picking a band between the two clicks must not make the page forget the saved gains or
        // fall back to the bypass question.
        m_page->SLOT_UpdateEQData(3, false); // a band picked on the curve
        box.answer(true);
        QTest::mouseClick(bypass, Qt::LeftButton);
        // Exactly one question per click so far.
        QCOMPARE(box.calls.size(), 2);
        QCOMPARE(box.last().text, QStringLiteral("确定恢复所有均衡?"));
        for (int b = 0; b < 10; ++b)
            QCOMPARE(int(rec(11).bands[b].gain), gains[b]);
        QVERIFY(bypass->isSelected());

        // cancel leaves everything
        const QByteArray before = recordBytes(11);
        // The recorder is given no answer for this click or the reset below, unlike the two clicks
        // before, so both questions count as declined.
        QTest::mouseClick(bypass, Qt::LeftButton);
        QCOMPARE(recordBytes(11), before);
        QTest::mouseClick(m_page->form()->QBtn_EQ_Reset, Qt::LeftButton);
        // This text ends in a full-width question mark, while the bypass and restore texts end in
        // an ASCII one. The comparison is exact, so keep them as they are.
        QCOMPARE(box.last().text, QStringLiteral("确定重置所有均衡？"));
        QCOMPARE(recordBytes(11), before);
    }

    void bandNumbersAboveNineAreIgnored()
    {
        openPage();
        m_page->SLOT_UpdateEQData(4, true);
        QCOMPARE(m_page->selectedBand(), 4);
        // Valid bands are 0 to 9. Both slots are tried with a number beyond that, and the earlier
        // choice of band 4 must survive.
        m_page->SLOT_UpdateEQData(31, true);
        m_page->SLOT_UpdateEQData2(12);
        QCOMPARE(m_page->selectedBand(), 4);
        // The global holds the display position of the selected band, not its band number.
        QCOMPARE(g_selectedEqBand, bandDisplayPosition(11, 4, true));
    }

    // Undo steps back to the device's data after the image was replaced and
    // no further; a push after an undo drops what was undone.
    void historyFromTheNewImage()
    {
        openPage();
        rec(11).bands[2].gain = 650; // as if read from the device
        {
            LinkDataGuard guard;
            clearEditHistoriesForNewImage();
        }
        // init left the history empty, so this single snapshot is the one taken from the new
        // image. It is the floor below which undo cannot go.
        QCOMPARE(g_outputHistory[11].snapshots.size(), 1);
        QVERIFY(g_outputHistory[23].snapshots.isEmpty()); // no second unit was read
        m_page->reloadFromRecord(false);
        const QByteArray device = recordBytes(11);

        // nothing to take back: the button is dimmed, the command only logs
        QVERIFY(!m_page->form()->QBtn_undo->isEnabled());
        // The expected message must be announced before the call that logs it. The slot is called
        // directly because a disabled button ignores mouse clicks.
        QTest::ignoreMessage(QtDebugMsg, "global undo done~~~~~~~~~~~~~~~");
        m_page->on_QBtn_undo_clicked();
        QCOMPARE(recordBytes(11), device);

        OutEQControls *strip = m_page->bandStrip(0);
        typeInto(gainSpin(strip), QStringLiteral("3"));
        {
            // The snapshot is pushed by hand here. The history is now device data, then edited
            // data, with the edit as the current step.
            LinkDataGuard guard;
            pushOutputHistory(11);
        }
        const QByteArray edited = recordBytes(11);
        QVERIFY(edited != device);
        QTest::mouseClick(m_page->form()->QBtn_undo, Qt::LeftButton);
        QCOMPARE(recordBytes(11), device);
        // Undo must refresh the strip as well as the record. The spin's value() is in record
        // units, so it can be compared with the stored gain directly.
        QCOMPARE(gainSpin(strip)->value(), int(rec(11).bands[strip->band()].gain));
        QTest::mouseClick(m_page->form()->QBtn_redo, Qt::LeftButton);
        QCOMPARE(recordBytes(11), edited);
        QVERIFY(!m_page->form()->QBtn_redo->isEnabled());
        // Redo is already at the newest snapshot, so calling it again only logs.
        QTest::ignoreMessage(QtDebugMsg, "global redo done~~~~~~~~~~~~~~~");
        m_page->on_QBtn_redo_clicked();

        // undo, then a new push: the undone snapshot is gone
        QTest::mouseClick(m_page->form()->QBtn_undo, Qt::LeftButton);
        rec(11).bands[5].gain = 480;
        {
            LinkDataGuard guard;
            pushOutputHistory(11);
        }
        // Two, not three: the device snapshot and the new one. The typed edit that had been undone
        // was dropped by the push, so the redo below finds nothing and the gain stays 480.
        QCOMPARE(g_outputHistory[11].snapshots.size(), 2);
        QTest::ignoreMessage(QtDebugMsg, "global redo done~~~~~~~~~~~~~~~");
        m_page->on_QBtn_redo_clicked();
        QCOMPARE(int(rec(11).bands[5].gain), 480);

        // with a second unit read, output 23 starts its history as well
        g_cascadePresent = true;
        {
            LinkDataGuard guard;
            clearEditHistoriesForNewImage();
        }
        QCOMPARE(g_outputHistory[11].snapshots.size(), 1);
        QCOMPARE(g_outputHistory[23].snapshots.size(), 1);
    }

    // One run through the real main window and worker against the simulator.
    void endToEnd()
    {
        auto amp = std::make_unique<SimulatedAmplifier>();
        // Ownership moves to HidTransport below, so this plain pointer is kept to inspect the
        // device. It is usable until the transport is replaced at the end of the test.
        SimulatedAmplifier *sim = amp.get();
        // The device holds a whole-unit equaliser unlike the defaults.
        QByteArray r11 = sim->outputRecord(1, 0, 11);
        // Edits the local copy of the record only. setOutputRecord writes it back, and that has to
        // happen before the link comes up so that the first read-all finds these gains.
        auto *out = reinterpret_cast<OutputChannelRecord *>(r11.data());
        out->bands[1].gain = 660;
        out->bands[6].gain = 530;
        sim->setOutputRecord(1, 0, 11, r11);
        HidTransport::install(std::move(amp));
        MsgBoxRecorder box;
        {
            // The inner scope destroys the window before the simulator is taken away, while the
            // message recorder outlives both the window and its dialogs.
            Zentor window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.SLOT_AutoConnectUSB();
            // Connecting takes two steps: first the link with an accepted version, then a
            // filled-in name label, which serves as the sign that the device's data has arrived.
            QVERIFY(QTest::qWaitFor([] { return g_linkActive && g_versionAccepted; }, kLinkWaitMs));
            auto *name = window.findChild<QLabel *>("QLabel_CurEffName");
            QVERIFY(QTest::qWaitFor([name] { return !name->text().isEmpty(); }, kLinkWaitMs));
            EQGlobalForm *page = g_eqGlobalForm;
            QVERIFY(page);

            // the read-all refreshed the page from the device
            QTest::mouseClick(window.findChild<myPushButton *>("QBtn_setting"), Qt::LeftButton);
            QTRY_VERIFY(page->isVisible());
            // Finds the strip by its band number, because the place of a band on the page is not
            // assumed. Returns -1 if no strip shows the band, which no expected gain equals.
            auto bandShowing = [page](int band) {
                for (int i = 0; i < 10; ++i)
                    if (page->bandStrip(i)->band() == band)
                        return gainSpin(page->bandStrip(i))->value();
                return -1;
            };
            QCOMPARE(bandShowing(1), 660);
            QCOMPARE(bandShowing(6), 530);

            // undo right after the read-all: nothing changes, nothing is sent
            auto sentFrames = [sim] {
                int n = 0;
                for (const QByteArray &f : sim->receivedFrames())
                    n += isStatusPoll(frameText(f)) ? 0 : 1;
                return n;
            };
            // Waits for at least two further polls, so that frames still pending from the read-all
            // are out before the count is taken.
            const int polls = sim->statusPolls(1);
            QVERIFY(QTest::qWaitFor([&] { return sim->statusPolls(1) > polls + 1; }, kLinkWaitMs));
            const int sent = sentFrames();
            const QByteArray before = recordBytes(11);
            QTest::mouseClick(page->form()->QBtn_undo, Qt::LeftButton);
            QCOMPARE(recordBytes(11), before);
            // That nothing is sent cannot be waited for directly. Three further polls give the
            // worker time to send a frame if the undo had caused one.
            const int polls2 = sim->statusPolls(1);
            QVERIFY(QTest::qWaitFor([&] { return sim->statusPolls(1) > polls2 + 2; }, kLinkWaitMs));
            QCOMPARE(sentFrames(), sent);

            // a whole-unit band edit reaches record 11
            OutEQControls *strip = page->bandStrip(0);
            const int band = strip->band();
            typeInto(gainSpin(strip), QStringLiteral("-6"));
            // -6 dB is 600 - 60 = 540. The image changes at once, while the device follows when
            // the worker has sent the edit, hence the wait below.
            QCOMPARE(int(rec(11).bands[band].gain), 540);
            // A band takes 8 bytes from the start of the record, with the gain 2 bytes in: band 6,
            // for example, has its gain at offset 50.
            QVERIFY(QTest::qWaitFor([&] { return u16(sim->outputRecord(1, 0, 11), band * 8 + 2) == 540; },
                                    kLinkWaitMs));

            // a sensitivity click reaches both records of its pair
            SenForm sen;
            sen.setChannel(2);
            sen.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sen));
            // The button index is not the stored value: button 3 stores 2. Channel 2 is paired
            // with 3, so both records must change.
            QTest::mouseClick(sen.button(3), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([&] {
                return sim->outputRecord(1, 0, 2).at(OutputOffset::Sensitivity) == 2
                    && sim->outputRecord(1, 0, 3).at(OutputOffset::Sensitivity) == 2;
            }, kLinkWaitMs));

            // a bridge click on the output page: bit 2 of unit 1's byte 35, output 5 = output 4
            QTest::mouseClick(window.findChild<myPushButton *>("QBtn_eq_gui"), Qt::LeftButton);
            {
                LinkDataGuard guard;
                // Both outputs need a type first, or the click would be refused with the
                // empty-type message checked below. The unusual gain and frequency make it visible
                // that output 4 was really copied to 5 and sent.
                setChannelType(4, 3);
                setChannelType(5, 9);
                rec(4).gain = 432;
                rec(4).bands[3].frequency = 1234;
            }
            {
                LinkDataGuard guard;
                g_outputEqPage->bridgeButton(0)->click();
            }
            QVERIFY(box.calls.isEmpty() || box.last().text != QStringLiteral("通道类型不能为空"));
            QVERIFY(QTest::qWaitFor([&] {
                return (sim->systemBlock(1).at(SystemByte::BridgeBits) & 0x04)
                    && sim->outputRecord(1, 0, 5) == sim->outputRecord(1, 0, 4)
                    && u16(sim->outputRecord(1, 0, 4), OutputOffset::Gain) == 432;
            }, kLinkWaitMs));

            // output map cleared: the device's types all 0, no pair bridged
            box.answerChoice(1);
            {
                LinkDataGuard guard;
                g_outputEqPage->resetOutputMap();
            }
            QVERIFY(QTest::qWaitFor([&] {
                // Takes one copy of the block per attempt, so the types and the bridge bits are
                // judged from the same state. Mask 0x0C includes the 0x04 bit set by the bridge
                // click above.
                const QByteArray b = sim->systemBlock(1);
                for (int i = 0; i < 12; ++i)
                    if (b.at(SystemByte::ChannelTypes + i) != 0)
                        return false;
                return (b.at(SystemByte::BridgeBits) & 0x0C) == 0;
            }, kLinkWaitMs));
            // Ends the link while the window and the simulator both still exist.
            window.shutdownLink();
        }
        HidTransport::install(nullptr);
    }

private:
    // Assigns m_page before the checks that can fail, so cleanup still deletes the page then. The
    // window must be active because the tests type into its spins.
    void openPage()
    {
        m_page = new EQGlobalForm;
        m_page->resize(1303, 748);
        m_page->show();
        QApplication::setActiveWindow(m_page);
        QVERIFY(QTest::qWaitForWindowActive(m_page));
    }

    // Created with the test object, so the settings directory is there before initTestCase checks
    // it and stays until the last test is done.
    TestSettingsDir m_settings;
    EQGlobalForm *m_page = nullptr;
};

HARLO_APP_TEST_MAIN(TestEQGlobalForm)

#include "tst_EQGlobalForm.moc"
