// The crossover panel: typed frequencies with the high-pass <= low-pass
// rule, link spreading with its clamps, slope and type boxes, the lock, the
// quiet second after a language change, undo and the bridge copy.

#include "ui_HLP_Dlg.h"

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/Units.h"
#include "device/UndoHistory.h"
#include "eq/HLP_Dlg.h"
#include "tests/TestSupport.h"
#include "tests/support/ComboChoosing.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/WidgetTest.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/PopupLineEdit.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Returns a reference into the work image, so tests use it both to prepare a record and to read
// what the panel stored.
CrossoverEntry &xo(int o) { return g_workImage.outputs[o].crossover; }

// Writes straight to the record, past the panel and its high-pass <= low-pass rule. A panel that
// shows this output needs refresh() afterwards.
void setCrossover(int o, int hp, int lp)
{
    xo(o).highPassFrequency = quint16(hp);
    xo(o).lowPassFrequency = quint16(lp);
}

} // namespace

// Two panels share one host window, one per side, and both edit the current output. Every test
// starts with output 0 at 80..5000 Hz and slope code 3, and the expected numbers build on that.
class TestHLP_Dlg : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
    }

    // Data comes first, then the panels, then refresh(), so that the controls are loaded from the
    // prepared record and not from leftovers of the previous test.
    void init()
    {
        initParameterImage();
        setBridgePairStartsForModel(0);
        // With every link kind off, an edit stays on its own output until a test switches linking
        // on.
        std::fill(std::begin(g_linkKindEnabled), std::end(g_linkKindEnabled), 0);
        g_deviceLocked = 0;
        g_currentOutputChannel = 0;
        // Answers data errors in code so that no prompt can hold up the run. The hook is static
        // and outlives the test, so cleanup() puts the normal one back.
        NumSpin::dataErrorPrompt = [](const QString &, const QString &) { return NumSpin::IgnoreDataError; };
        setCrossover(0, 80, 5000);
        // Code 3 is the fourth entry, 24dB/Oct. The tests on dropped choices expect to find
        // exactly this value again.
        xo(0).highPassSlope = 3;
        xo(0).lowPassSlope = 3;
        // The host owns both panels as their parent, so deleting it is all the cleanup they need.
        m_host = new QWidget;
        m_host->resize(400, 400);
        m_hi = new HLP_Dlg(m_host);
        m_hi->setGeometry(15, 80, 160, 270);
        m_hi->setSide(true);
        m_lo = new HLP_Dlg(m_host);
        m_lo->setGeometry(185, 80, 160, 270);
        m_lo->setSide(false);
        m_host->show();
        // Keyboard focus needs an active window, and typed values are committed as an undo step
        // when the box loses the focus.
        QApplication::setActiveWindow(m_host);
        QVERIFY(QTest::qWaitForWindowActive(m_host));
        m_hi->refresh();
        m_lo->refresh();
    }

    // The history is global, and slopeAndTypeBoxes counts its snapshots exactly, so each test has
    // to leave it empty.
    void cleanup()
    {
        delete m_host;
        clearOutputHistory();
        NumSpin::dataErrorPrompt = &NumSpin::showDataErrorBox;
    }

    // Either panel holds the controls of both sides; setSide() hides the foreign ones and moves
    // its own to the common places.
    void sidesAndNames()
    {
        Ui::HLP_Dlg *lo = m_lo->form();
        QVERIFY(m_hi->findChild<NumSpin *>(QStringLiteral("QSP_Hi_Freq"))->isVisibleTo(m_hi));
        QVERIFY(!lo->QSP_Hi_Freq->isVisibleTo(m_lo));
        // In the bare form these two boxes have different places and sizes, so equal geometry
        // shows that the panel has rearranged them.
        QCOMPARE(lo->QSP_Lo_Freq->geometry(), m_hi->form()->QSP_Hi_Freq->geometry());
        QCOMPARE(lo->QComBox_LoOct->geometry(), m_hi->form()->QComBox_HiOct->geometry());
        // The low side shows the high-pass caption, which has no colon.
        QCOMPARE(lo->Qlabel_HiType_Text->text(), QStringLiteral("类型"));
        QCOMPARE(lo->QSP_Lo_Freq->size(), QSize(140, 46));
        QCOMPARE(m_hi->form()->QSP_Hi_Freq->value(), 80);
        QCOMPARE(lo->QSP_Lo_Freq->value(), 5000);
        QCOMPARE(m_hi->form()->QDial_Hi_Freq->value(), crossoverDialIndex(80));
        QCOMPARE(m_hi->form()->QDial_Hi_Freq->maximum(), 53);
    }

    // Typed on output 0 (80..5000); the stored value and the item emitted.
    void typedFrequency_data()
    {
        QTest::addColumn<bool>("highPass");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        // A value that breaks the rule is not refused but pulled to the other edge: 6000 with a
        // low-pass of 5000 stores 5000, and a low-pass of 50 with a high-pass of 80 stores 80.
        QTest::newRow("hp above lp stores lp") << true << "6000" << 5000;
        QTest::newRow("hp equal to lp accepted") << true << "5000" << 5000;
        QTest::newRow("hp plain") << true << "120" << 120;
        QTest::newRow("lp below hp stores hp") << false << "50" << 80;
        QTest::newRow("lp equal to hp accepted") << false << "80" << 80;
    }
    // Follows one typed value through all its effects: the record, the corrected number in the
    // box, one signal and one undo step.
    void typedFrequency()
    {
        QFETCH(bool, highPass);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        HLP_Dlg *panel = highPass ? m_hi : m_lo;
        NumSpin *spin = highPass ? panel->form()->QSP_Hi_Freq : panel->form()->QSP_Lo_Freq;
        QSignalSpy changed(panel, &HLP_Dlg::hlpChanged);
        typeInto(spin, typed);
        QCOMPARE(int(highPass ? xo(0).highPassFrequency : xo(0).lowPassFrequency), stored);
        QCOMPARE(spin->value(), stored);
        // Writing the corrected value back into the box must not count as a further edit, so even
        // the clamped rows expect a single signal.
        QCOMPARE(changed.count(), 1);
        // The argument tells which side changed, 31 for the high-pass and 32 for the low-pass.
        QCOMPARE(changed.first().first().toInt(), highPass ? 31 : 32);
        // the focus-out made the edit one undo step
        QVERIFY(stepOutputHistory(0, false));
        // Both edges are compared, so one undo step has to restore the whole pair.
        QCOMPARE(int(xo(0).highPassFrequency), 80);
        QCOMPARE(int(xo(0).lowPassFrequency), 5000);
    }

    // Linking is on and output 1 holds a different frequency, so a stray copy of the unchanged 80
    // would show up there.
    void sameValueDoesNothing()
    {
        g_linkKindEnabled[1] = 1;
        g_outputLinkGroup[0] = g_outputLinkGroup[1] = 100;
        setCrossover(1, 100, 3000);
        QSignalSpy changed(m_hi, &HLP_Dlg::hlpChanged);
        typeInto(m_hi->form()->QSP_Hi_Freq, QStringLiteral("80"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(int(xo(1).highPassFrequency), 100);
    }

    // Output 0 (80..5000) linked with output 1 (lp/hp as given).
    void linkedSpreading_data()
    {
        QTest::addColumn<bool>("kind");
        QTest::addColumn<bool>("highPass");
        QTest::addColumn<int>("otherHp");
        QTest::addColumn<int>("otherLp");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("otherHpAfter");
        QTest::addColumn<int>("otherLpAfter");
        // Linked outputs follow by the difference, not the value: 80 to 100 is +20, so 100 becomes
        // 120.
        QTest::newRow("hp +20 follows") << true << true << 100 << 3000 << "100" << 120 << 3000;
        // 2990 + 20 would be 3010, above that output's own low-pass, so it stops at 3000.
        QTest::newRow("hp held at its lp") << true << true << 2990 << 3000 << "100" << 3000 << 3000;
        // 80 to 4000 is +3920, and 19990 + 3920 would be 23910; the upper limit of 20000 holds it.
        QTest::newRow("hp never above 20000") << true << true << 19990 << 20000 << "4000" << 20000 << 20000;
        QTest::newRow("lp -500 follows") << true << false << 100 << 3000 << "4500" << 100 << 2500;
        // 5000 to 4500 is -500, and 3000 - 500 would fall below that output's own high-pass of
        // 2800.
        QTest::newRow("lp held at its hp") << true << false << 2800 << 3000 << "4500" << 2800 << 2800;
        // 300 - 4900 is negative and would not fit the unsigned 16-bit field, so the limit of 20
        // must apply before the value is stored.
        QTest::newRow("lp never below 20") << true << false << 20 << 300 << "100" << 20 << 20;
        QTest::newRow("kind off") << false << true << 100 << 3000 << "100" << 100 << 3000;
    }
    void linkedSpreading()
    {
        QFETCH(bool, kind);
        QFETCH(bool, highPass);
        QFETCH(int, otherHp);
        QFETCH(int, otherLp);
        QFETCH(QString, typed);
        QFETCH(int, otherHpAfter);
        QFETCH(int, otherLpAfter);
        g_linkKindEnabled[1] = kind;
        g_outputLinkGroup[0] = g_outputLinkGroup[1] = 100;
        setCrossover(1, otherHp, otherLp);
        typeInto(highPass ? m_hi->form()->QSP_Hi_Freq : m_lo->form()->QSP_Lo_Freq, typed);
        QCOMPARE(int(xo(1).highPassFrequency), otherHpAfter);
        QCOMPARE(int(xo(1).lowPassFrequency), otherLpAfter);
        // Output 2 was not put into the group and has to keep its default.
        QCOMPARE(int(xo(2).highPassFrequency), int(g_defaultImage.outputs[2].crossover.highPassFrequency));
    }

    // A bridged pair shares one crossover, whether the edit is made on the pair itself or reaches
    // its first output through a link.
    void bridgedOutputsKeepEqual()
    {
        g_systemBlocks[0][SystemByte::BridgeBits] |= 1 << 2; // 4 and 5
        g_currentOutputChannel = 4;
        setCrossover(4, 80, 5000);
        copyToBridgePartner(4);
        // The current channel was changed directly in the global, so the panel still shows output
        // 0 until it is refreshed.
        m_hi->refresh();
        typeInto(m_hi->form()->QSP_Hi_Freq, QStringLiteral("150"));
        QCOMPARE(int(xo(5).highPassFrequency), 150);
        // a linked pair start carries its partner along too
        g_currentOutputChannel = 0;
        g_linkKindEnabled[1] = 1;
        g_outputLinkGroup[0] = g_outputLinkGroup[4] = 100;
        m_hi->refresh();
        // Output 0 is edited, the link takes slope 5 to output 4, and the bridge takes it on to
        // output 5, which this test puts in no group.
        m_hi->form()->QComBox_HiOct->setCurrentIndex(5);
        QCOMPARE(int(xo(4).highPassSlope), 5);
        QCOMPARE(int(xo(5).highPassSlope), 5);
    }

    // Walks the slope box through its first entry, a normal one and off, and checks each time what
    // happens to the type box and the linked output.
    void slopeAndTypeBoxes()
    {
        g_linkKindEnabled[1] = 1;
        g_outputLinkGroup[0] = g_outputLinkGroup[1] = 100;
        xo(0).highPassType = 2;
        m_hi->refresh();
        ComBoxBtn *slope = m_hi->form()->QComBox_HiOct;
        ComBoxBtn *type = m_hi->form()->QComBox_HiType;
        QSignalSpy changed(m_hi, &HLP_Dlg::hlpChanged);

        slope->setCurrentIndex(0); // 6 dB/oct: the type means nothing
        QCOMPARE(int(xo(0).highPassSlope), 0);
        QCOMPARE(int(xo(1).highPassSlope), 0);
        QVERIFY(!type->isEnabled());
        QCOMPARE(type->display()->text(), QStringLiteral("空"));
        // The type code survives while the box is disabled, which lets the next slope bring entry
        // 2 back.
        QCOMPARE(int(xo(0).highPassType), 2);

        slope->setCurrentIndex(4);
        QVERIFY(type->isEnabled());
        QCOMPARE(type->currentIndex(), 2);

        // Off is a slope code of its own, 8. Frequency and type stay stored, so choosing another
        // slope later loses nothing.
        slope->setCurrentIndex(8); // off: only the slope code
        QCOMPARE(int(xo(0).highPassSlope), 8);
        QCOMPARE(int(xo(0).highPassFrequency), 80);
        QVERIFY(type->isEnabled());

        type->setCurrentIndex(1);
        QCOMPARE(int(xo(0).highPassType), 1);
        QCOMPARE(int(xo(1).highPassType), 1);
        // Three slope choices and one type choice; showing and hiding the type text in between
        // must not emit.
        QCOMPARE(changed.count(), 4);
        // every box edit was one undo step (plus the untouched state)
        QCOMPARE(g_outputHistory[0].snapshots.size(), 5);

        m_lo->form()->QComBox_LoOct->setCurrentIndex(7);
        QCOMPARE(int(xo(0).lowPassSlope), 7);
    }

    // Codes past the last entry, 11 of 0..8 and 7 of 0..2, select nothing. Showing them must not
    // alter the record, so the whole image is compared byte by byte.
    void unknownCodesShowNothing()
    {
        xo(0).highPassSlope = 11;
        xo(0).highPassType = 7;
        const ParameterImage before = g_workImage;
        m_hi->refresh();
        QCOMPARE(m_hi->form()->QComBox_HiOct->currentIndex(), -1);
        QCOMPARE(m_hi->form()->QComBox_HiType->currentIndex(), -1);
        QVERIFY(memcmp(&before, &g_workImage, sizeof before) == 0);
        m_hi->form()->QComBox_HiOct->setCurrentIndex(2); // the user chooses
        QCOMPARE(int(xo(0).highPassSlope), 2);
    }

    // A locked device shows the default image while the work image keeps its own values, here
    // slope 7 and type 2, untouched.
    void lockedShowsDefaults()
    {
        xo(0).highPassSlope = 7;
        xo(0).highPassType = 2;
        g_deviceLocked = 1;
        const ParameterImage before = g_workImage;
        m_hi->refresh();
        m_lo->refresh();
        const CrossoverEntry &d = g_defaultImage.outputs[0].crossover;
        QCOMPARE(m_hi->form()->QSP_Hi_Freq->value(), int(d.highPassFrequency));
        QCOMPARE(m_lo->form()->QSP_Lo_Freq->value(), int(d.lowPassFrequency));
        QCOMPARE(m_hi->form()->QComBox_HiOct->currentIndex(), int(d.highPassSlope));
        QVERIFY(m_hi->isSuppressed());
        QVERIFY(memcmp(&before, &g_workImage, sizeof before) == 0);
        // After unlocking, the suppression ends by itself within the time allowed, without another
        // refresh.
        g_deviceLocked = 0;
        QTRY_VERIFY_WITH_TIMEOUT(!m_hi->isSuppressed(), 2000);
    }

    // For a second after retranslate() the panel ignores changes of its boxes; the choice of 6 is
    // dropped and code 3 stays stored.
    void quietAfterRetranslate()
    {
        m_hi->retranslate();
        QElapsedTimer clock;
        clock.start();
        m_hi->form()->QComBox_HiOct->setCurrentIndex(6);
        QCOMPARE(int(xo(0).highPassSlope), 3);
        // Makes sure the choice above really fell into the quiet second, as on a slow machine it
        // might not.
        QVERIFY(clock.elapsed() < 1000);
        QCOMPARE(m_hi->form()->QComBox_HiOct->itemText(0), QStringLiteral("6dB/Oct"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_hi->isSuppressed(), 2000);
        QVERIFY(clock.elapsed() >= 1000);
        // Setting an index a box already has emits nothing, so the box is first brought back to
        // the stored 3 and the second choice is a real change.
        m_hi->refresh();
        m_hi->form()->QComBox_HiOct->setCurrentIndex(6);
        QCOMPARE(int(xo(0).highPassSlope), 6);
    }

    // A choice the quiet time drops shows the stored code again at once; the
    // same choice afterwards is stored.
    void droppedChoiceShowsTheStoredCode_data()
    {
        QTest::addColumn<bool>("byKey"); // an arrow key on the box, else the open list
        QTest::newRow("from the list") << false;
        QTest::newRow("arrow key") << true;
    }
    void droppedChoiceShowsTheStoredCode()
    {
        QFETCH(bool, byKey);
        ComBoxBtn *slope = m_hi->form()->QComBox_HiOct;
        // One arrow step down from 3 gives 4, while the list can jump straight to 6.
        const int target = byKey ? 4 : 6;
        // A failed QVERIFY in here returns from the lambda only; the failure is recorded and the
        // test goes on.
        auto choose = [&] {
            if (byKey)
                stepWithKey(slope, Qt::Key_Down);
            else
                QVERIFY(chooseInList(slope, target));
        };
        m_hi->retranslate();
        choose();
        QVERIFY(m_hi->isSuppressed());
        QCOMPARE(slope->currentIndex(), 3);
        // The visible text is a separate line edit and has to go back together with the index.
        QCOMPARE(slope->display()->text(), slope->itemText(3));
        QCOMPARE(int(xo(0).highPassSlope), 3);
        QTRY_VERIFY_WITH_TIMEOUT(!m_hi->isSuppressed(), 2000);
        choose();
        QCOMPARE(slope->currentIndex(), target);
        QCOMPARE(int(xo(0).highPassSlope), target);
    }

    // 85 Hz shares position 12 with 90 Hz, the frequency that position sets. A value above the
    // range gives position 0, not the last one.
    void dialPositions_data()
    {
        QTest::addColumn<int>("hertz");
        QTest::addColumn<int>("position");
        QTest::newRow("85 Hz") << 85 << 12;
        QTest::newRow("90 Hz") << 90 << 12;
        QTest::newRow("20 Hz") << 20 << 0;
        QTest::newRow("above 20 kHz") << 21000 << 0;
    }
    void dialPositions()
    {
        QFETCH(int, hertz);
        QFETCH(int, position);
        QCOMPARE(crossoverDialIndex(hertz), position);
    }

    // The dial obeys the same rule as typing: position 50 asks for more than the low-pass allows,
    // so 5000 is stored and the dial moves back to match.
    void dialMovesFrequency()
    {
        QSignalSpy changed(m_hi, &HLP_Dlg::hlpChanged);
        m_hi->form()->QDial_Hi_Freq->setValue(12, true);
        QCOMPARE(int(xo(0).highPassFrequency), 90);
        QCOMPARE(m_hi->form()->QSP_Hi_Freq->value(), 90);
        m_hi->form()->QDial_Hi_Freq->setValue(50, true); // 13500 > 5000
        QCOMPARE(int(xo(0).highPassFrequency), 5000);
        QCOMPARE(m_hi->form()->QDial_Hi_Freq->value(), crossoverDialIndex(5000));
        // Moving the dial back after the clamp must not emit a third signal.
        QCOMPARE(changed.count(), 2);
    }

private:
    TestSettingsDir m_settings;
    QWidget *m_host = nullptr;
    // Both panels are children of m_host and are never deleted on their own.
    HLP_Dlg *m_hi = nullptr;
    HLP_Dlg *m_lo = nullptr;
};

QTEST_MAIN(TestHLP_Dlg)
#include "tst_HLP_Dlg.moc"
