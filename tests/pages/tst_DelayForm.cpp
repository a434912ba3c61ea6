// The delay page: rows and bridge buttons per configuration, bridging, the
// distance mode, the unit selector and the delay link groups.
#include "app/ThemeManager.h"
#include "channels/CH_OutRoute.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/MessageHelper.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "eq/EQForm.h"
#include "pages/DelayForm.h"
#include "pages/SingleDelayForm.h"
#include "tests/TestSupport.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/WidgetTest.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QtTest>

#include <cstring>

using IntList = QList<int>;

namespace {

// Returns a reference into the work image, so assigning through it changes the image directly
// without telling the page.
OutputChannelRecord &rec(int o)
{
    return g_workImage.outputs[o];
}

// Takes the value in steps and writes it the way the spin box formats it in its current unit.
// commitText() then runs the edit as a finished entry.
void typeInto(NumSpin *spin, int value)
{
    spin->findChild<QLineEdit *>()->setText(spin->textFromValue(value));
    spin->commitText();
}

// Makes a deep copy of the raw image, so a later comparison finds a write to any byte of it.
QByteArray imageBytes()
{
    return QByteArray(reinterpret_cast<const char *>(&g_workImage), sizeof g_workImage);
}

} // namespace

// init() builds a fresh DelayForm for each test on top of reset globals, with an EQForm beside it
// because unit changes also reach that page's output strips. Tests then change the image or click
// a control and check three places: the work image, the bridge bits in g_systemBlocks and the
// widgets. Message boxes are recorded in m_box instead of waiting for a user.
class TestDelayForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
    }

    // The unit model, pair starts, channel types and bridge bits are put in place before the pages
    // are built, and updateChannelLayout() comes last because it lays the page out from them.
    void init()
    {
        initParameterImage();
        g_secondUnitModel = 0;
        g_cascadePresent = false;
        g_showMasterUnit = 1;
        setBridgePairStartsForModel(0);
        assignDefaultChannelTypes();
        g_systemBlocks[0][SystemByte::BridgeBits] = 0;
        g_systemBlocks[1][SystemByte::BridgeBits] = 0;
        // The recorder outlives the single test, so earlier calls have to go before a test counts
        // its own.
        m_box.calls.clear();
        m_eqPage = new EQForm;
        m_page = new DelayForm;
        m_page->resize(1305, 753);
        m_page->updateChannelLayout();
    }

    // Runs after a failed test as well, so the pages don't leak into the next one. The final check
    // holds because the page's destructor clears g_delayForm.
    void cleanup()
    {
        delete m_page;
        m_page = nullptr;
        delete m_eqPage;
        m_eqPage = nullptr;
        QVERIFY(!g_delayForm);
    }

    void constructionAndRowAccessor()
    {
        QCOMPARE(g_delayForm, m_page);
        for (int o = 0; o < kOutputCount; ++o) {
            QVERIFY(m_page->row(o));
            QCOMPARE(m_page->row(o)->channel(), o);
        }
        // An output outside 0 to kOutputCount - 1 gives a null row rather than an access past the
        // end.
        QVERIFY(!m_page->row(-1));
        QVERIFY(!m_page->row(kOutputCount));
        QCOMPARE(m_page->bridgeButtons().size(), kBridgePairStartCount);
        QVERIFY(m_page->findChild<myPushButton *>("QBtn_model_switch")->isHidden());
        QCOMPARE(m_page->row(0)->channelButton()->width(), 215);
    }

    void layoutPerSecondUnit_data()
    {
        QTest::addColumn<int>("model");       // 0: no second unit
        QTest::addColumn<bool>("masterShown");
        QTest::addColumn<IntList>("rows");    // rows shown
        QTest::addColumn<int>("buttons");     // bridge buttons shown
        QTest::addColumn<int>("spins");       // spinBoxes of the unit on screen
        const IntList unit1{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        // Ten rows with a delay and a gain spin box each make the 20 expected here.
        QTest::newRow("none") << 0 << true << unit1 << 2 << 20;
        QTest::newRow("model 1") << 1 << false << unit1 + IntList{12, 13, 14, 15, 16, 17, 18, 19} << 4 << 18;
        QTest::newRow("model 2") << 2 << false << unit1 + IntList{12, 13, 14, 15, 16, 17, 18, 19, 20, 21} << 4 << 20;
        // Model 3 leaves out outputs 14 and 15, so eight rows of the second unit remain, with 16
        // spin boxes.
        QTest::newRow("model 3") << 3 << false << unit1 + IntList{12, 13, 16, 17, 18, 19, 20, 21} << 4 << 16;
    }

    void layoutPerSecondUnit()
    {
        QFETCH(int, model);
        QFETCH(bool, masterShown);
        QFETCH(IntList, rows);
        QFETCH(int, buttons);
        QFETCH(int, spins);
        g_secondUnitModel = model;
        g_cascadePresent = model != 0;
        g_showMasterUnit = masterShown ? 1 : 0;
        setBridgePairStartsForModel(model);
        m_page->show();
        m_page->updateChannelLayout();
        // isHidden() tells whether the row itself was hidden. Rows on the stack page that isn't
        // current therefore still count as shown, which lets both units be checked at once.
        for (int o = 0; o < kOutputCount; ++o)
            QVERIFY2(m_page->row(o)->isHidden() == !rows.contains(o), qPrintable(QString::number(o)));
        int shown = 0;
        for (myPushButton *b : m_page->bridgeButtons())
            shown += b->isHidden() ? 0 : 1;
        QCOMPARE(shown, buttons);
        // Each button carries the first output of its pair in m_value, and this has to follow the
        // pair starts of the chosen model.
        for (int j = 0; j < kBridgePairStartCount; ++j)
            QCOMPARE(m_page->bridgeButtons()[j]->m_value.toInt(), g_bridgePairStarts[j]);
        QCOMPARE(m_page->findChild<QStackedWidget *>("stackedWidget")->currentIndex(), masterShown ? 0 : 1);
        QCOMPARE(m_page->spinBoxes().size(), spins);
        // A bridged second's spins leave the list.
        if (masterShown) {
            // Bit 0x04 bridges outputs 4 and 5. spinBoxes() looks at the bits on each call, so
            // both spin boxes of row 5 drop out without a refresh.
            g_systemBlocks[0][SystemByte::BridgeBits] = 0x04;
            QCOMPARE(m_page->spinBoxes().size(), spins - 2);
            QVERIFY(!m_page->spinBoxes().contains(m_page->row(5)->delaySpin()));
        }
    }

    void bridgeButtonSitsOnTheSeam()
    {
        m_page->show();
        m_page->placeBridgeButtons();
        myPushButton *b = m_page->bridgeButtons()[0];
        const SingleDelayForm *r4 = m_page->row(4);
        // The row sits deeper in the widget tree than the button, so its rectangle is mapped into
        // the coordinates of the button's parent before the two are compared.
        const QRect g(r4->mapTo(b->parentWidget(), QPoint(0, 0)), r4->size());
        QCOMPARE(b->pos(), m_page->bridgeButtonPosition(4));
        // One pixel of tolerance covers the rounding of the integer halves.
        QVERIFY(qAbs(b->x() + b->width() / 2 - (g.left() + g.right()) / 2) <= 1);
        const QWidget *bottom = m_page->findChild<QWidget *>("master_bottom");
        // The button has to start above the bottom part and reach down to its upper edge, with up
        // to 6 pixels to spare.
        QVERIFY(b->y() < bottom->y() && b->y() + b->height() > bottom->y() - 6);
    }

    void bridgingCopiesAndVeils()
    {
        m_page->show();
        rec(4).gain = 500;
        rec(4).delay = 333;
        rec(4).phase = 1;
        // Output 5 is about to become the second half of the pair. Bridging must move the current
        // output to 4, since 5 can no longer be edited by itself.
        g_currentOutputChannel = 5;
        myPushButton *b = m_page->bridgeButtons()[0];
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(g_systemBlocks[0][SystemByte::BridgeBits] & 0x04, 0x04);
        QVERIFY(b->isSelected());
        // The whole record is compared byte for byte, so a field that bridging forgets to copy
        // shows up here.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g_workImage.outputs[5]), kOutputRecordSize),
                 QByteArray(reinterpret_cast<const char *>(&g_workImage.outputs[4]), kOutputRecordSize));
        QVERIFY(m_page->row(5)->veil()->isVisible());
        QCOMPARE(m_page->row(5)->delaySpin()->value(), 333);
        QCOMPARE(g_currentOutputChannel, 4);

        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(g_systemBlocks[0][SystemByte::BridgeBits] & 0x04, 0);
        QVERIFY(!b->isSelected());
        QVERIFY(!m_page->row(5)->veil()->isVisible());
        // Unbridging lifts the veil but doesn't bring back the old settings: output 5 keeps the
        // gain copied from output 4.
        QCOMPARE(int(rec(5).gain), 500);
        QVERIFY(m_box.calls.isEmpty());
    }

    void secondPairOfEachUnit_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("bits");
        // The bit depends on the pair's place within its unit and not on the output number: the
        // first pair uses 0x04, the second 0x08, and each unit has its own byte.
        QTest::newRow("pair 6") << 0 << 1 << 0 << 0x08;
        QTest::newRow("model 1 pair 12") << 1 << 2 << 1 << 0x04;
        QTest::newRow("model 1 pair 14") << 1 << 3 << 1 << 0x08;
        QTest::newRow("model 2 pair 16") << 2 << 2 << 1 << 0x04;
        QTest::newRow("model 3 pair 18") << 3 << 3 << 1 << 0x08;
    }

    void secondPairOfEachUnit()
    {
        QFETCH(int, model);
        QFETCH(int, button);
        QFETCH(int, unit);
        QFETCH(int, bits);
        g_secondUnitModel = model;
        g_cascadePresent = model != 0;
        setBridgePairStartsForModel(model);
        assignDefaultChannelTypes();
        // A pair with type 0 in it is refused, so outputs without a default type get one before
        // the click.
        for (int o = 0; o < kOutputCount; ++o)
            if (channelTypeOf(o) == 0)
                setChannelType(o, 1);
        m_page->updateChannelLayout();
        QTest::mouseClick(m_page->bridgeButtons()[button], Qt::LeftButton);
        QCOMPARE(int(g_systemBlocks[unit][SystemByte::BridgeBits]), bits);
        // The other unit's byte must stay untouched, which catches a bit written to the wrong
        // unit.
        QCOMPARE(int(g_systemBlocks[1 - unit][SystemByte::BridgeBits]), 0);
    }

    void bridgingNeedsSpeakerTypes()
    {
        // One missing type is enough to refuse the pair, even on the second output.
        setChannelType(5, 0);
        // Taken after the type is cleared, so a difference later on could come only from the
        // refused click.
        const QByteArray before = imageBytes();
        QTest::mouseClick(m_page->bridgeButtons()[0], Qt::LeftButton);
        QCOMPARE(m_box.calls.size(), 1);
        QCOMPARE(m_box.last().text, QString::fromUtf8("通道类型不能为空"));
        QCOMPARE(m_box.last().kind, int(MsgBoxKind::Tip));
        QCOMPARE(m_box.last().mode, int(MsgBoxButtonMode::NoButtons));
        QCOMPARE(m_box.last().ms, 2200);
        QCOMPARE(int(g_systemBlocks[0][SystemByte::BridgeBits]), 0);
        QCOMPARE(imageBytes(), before);
        QVERIFY(!m_page->bridgeButtons()[0]->isSelected());
    }

    void unbridgingIsNeverRefused()
    {
        g_systemBlocks[0][SystemByte::BridgeBits] = 0x04;
        // The bit was set behind the page's back. The refresh brings the button in line, so the
        // next click is an unbridging one.
        m_page->refreshFromImage();
        setChannelType(4, 0);
        QTest::mouseClick(m_page->bridgeButtons()[0], Qt::LeftButton);
        QVERIFY(m_box.calls.isEmpty());
        QCOMPARE(int(g_systemBlocks[0][SystemByte::BridgeBits]), 0);
    }

    void unitTwoPairsNeedTheSecondUnit()
    {
        // Without a second unit the unit-2 buttons change nothing.
        QTest::mouseClick(m_page->bridgeButtons()[2], Qt::LeftButton);
        // Both bytes are checked, so a click that fell through to the first unit would be noticed
        // too.
        QCOMPARE(int(g_systemBlocks[1][SystemByte::BridgeBits]), 0);
        QCOMPARE(int(g_systemBlocks[0][SystemByte::BridgeBits]), 0);
    }

    // --- Distance mode ---------------------------------------------------------

    void showingThePageWritesNothing()
    {
        g_delayDistanceMode = 1;
        g_workImage.outputs[0].largestDistance = 500;
        const QByteArray before = imageBytes();
        m_page->refreshFromImage();
        QCOMPARE(imageBytes(), before);
        // The distances stay at 0 although the image holds 500 as the largest distance, so opening
        // the page doesn't make up distances from that number.
        for (int o = 0; o < kOutputCount; ++o)
            QCOMPARE(g_outputDistance[o], 0);
        // The next distance edit stores the largest distance as usual.
        typeInto(m_page->row(3)->delaySpin(), 240);
        // The largest distance is now the 240 just typed. A delay is the largest distance less the
        // output's own: 240 - 240 = 0 for output 3 and 240 - 0 = 240 for the others.
        QCOMPARE(int(g_workImage.outputs[0].largestDistance), 240);
        for (int o = 0; o < kOutputCount; ++o)
            QCOMPARE(int(rec(o).delay), o == 3 ? 0 : 240);
        QCOMPARE(m_page->row(7)->delaySpin()->value(), 0);   // distance shown
        QCOMPARE(m_page->row(3)->delaySpin()->value(), 240);
    }

    void enteringAfterADelayRoseElsewhere()
    {
        g_delayDistanceMode = 1;
        g_workImage.outputs[0].largestDistance = 100;
        rec(1).delay = 50;
        rec(3).delay = 400;
        m_page->refreshFromImage();
        // A distance is the largest distance less the delay and never drops below 0: 100 - 400
        // becomes 0, 100 - 50 is 50, and 100 - 0 is 100.
        QCOMPARE(g_outputDistance[3], 0);
        QCOMPARE(g_outputDistance[1], 50);
        QCOMPARE(g_outputDistance[0], 100);
        QCOMPARE(m_page->row(1)->delaySpin()->value(), 50);
    }

    void largestDistanceIsClamped()
    {
        g_delayDistanceMode = 1;
        g_workImage.outputs[0].largestDistance = 5000; // from a device or a file
        rec(2).delay = 100;
        m_page->refreshFromImage();
        // The stored 5000 counts as 1920, the longest delay, so a delay of 100 gives 1920 - 100 =
        // 1820.
        QCOMPARE(g_outputDistance[2], 1820);
        QCOMPARE(g_outputDistance[0], 1920);
        m_page->delaysToDistances(false);
        QCOMPARE(g_outputDistance[2], 1820);
        // Written straight into the array to get past the limits of the spin box. The conversion
        // back has to cap the largest distance itself, which keeps the resulting delays within
        // range.
        g_outputDistance[4] = 2500;
        m_page->distancesToDelays();
        QCOMPARE(int(g_workImage.outputs[0].largestDistance), 1920);
        for (int o = 0; o < kOutputCount; ++o)
            QVERIFY(rec(o).delay <= 1920);
    }

    void delayEditsKeepDistancesInStep()
    {
        // The typed 300 is a delay here. It becomes the largest distance, which leaves 300 - 300 =
        // 0 for output 2 and 300 - 0 = 300 for output 0.
        typeInto(m_page->row(2)->delaySpin(), 300);
        QCOMPARE(int(g_workImage.outputs[0].largestDistance), 300);
        QCOMPARE(g_outputDistance[2], 0);
        QCOMPARE(g_outputDistance[0], 300);
    }

    void modeSwitchStoresTheSetting()
    {
        auto *sw = m_page->findChild<myPushButton *>("QBtn_model_switch");
        // Delay and distance are set to values that don't belong together, so the spin box reveals
        // which one it shows: 7 in distance mode, and 96 again after switching back. The switch
        // recomputes neither.
        rec(1).delay = 96;
        g_outputDistance[1] = 7;
        m_page->on_QBtn_model_switch_clicked();
        QCOMPARE(int(g_delayDistanceMode), 1);
        QVERIFY(sw->isSelected());
        QVERIFY(SettingsStore::delayDistanceMode());
        QCOMPARE(m_page->row(1)->delaySpin()->value(), 7);
        m_page->on_QBtn_model_switch_clicked();
        QCOMPARE(int(g_delayDistanceMode), 0);
        QVERIFY(!SettingsStore::delayDistanceMode());
        QCOMPARE(m_page->row(1)->delaySpin()->value(), 96);
    }

    // --- Units -----------------------------------------------------------------------

    void unitChangeReachesEveryDelayDisplay_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");  // 96 steps
        QTest::addColumn<QString>("unit");
        // 96 steps are 1 ms, which is 34.6 cm or 13.6 inches. The spin boxes keep one decimal,
        // unlike the rounded figures on the badge.
        QTest::newRow("cm") << 1 << "34.6" << "cm";
        QTest::newRow("inch") << 2 << "13.6" << "inch";
    }

    void unitChangeReachesEveryDelayDisplay()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QString, unit);
        for (int o = 0; o < kOutputCount; ++o)
            rec(o).delay = 96;
        m_page->refreshFromImage();
        auto *box = m_page->findChild<ComBoxBtn *>("QCombox_DelayUint");
        box->setCurrentIndex(index);
        // The selector's items follow the unit numbers from 4 on: index 0 is ms, 1 is cm and 2 is
        // inch.
        QCOMPARE(g_delayUnit, index + 4);
        for (int o = 0; o < kOutputCount; ++o) {
            QCOMPARE(m_page->row(o)->delaySpin()->text(), text);
            QCOMPARE(m_page->row(o)->unitLabel()->text(), unit);
            // The output strips of page 0 follow.
            auto *stripDelay = m_eqPage->m_outputStrips[o]->findChild<NumSpin *>("QSpin_CH_Delay");
            QVERIFY(stripDelay);
            QCOMPARE(stripDelay->mode(), index + 4);
        }
        // From the volume panel's selector: the page follows without calling back.
        g_delayUnit = 4;
        // The global unit is changed first, then the page takes it over. The unit must still be 4
        // afterwards, so moving the selector here doesn't set off another change.
        m_page->syncDelayUnit();
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(g_delayUnit, 4);
        // Row 11 is hidden in this layout but still has to follow the unit, or it would show an
        // old one once it appears.
        QCOMPARE(m_page->row(11)->delaySpin()->text(), QStringLiteral("1.000"));
        QCOMPARE(m_page->row(11)->unitLabel()->text(), QStringLiteral("ms"));
    }

    void unitIndexOutsideTheItemsChangesNothing()
    {
        // A Qt combo box reports -1 when nothing is selected, as while its items are being
        // replaced. Indexes past the three items are ignored in the same way.
        for (int index : {-1, 3, 7}) {
            m_page->on_QCombox_DelayUint_currentIndexChanged(index);
            QCOMPARE(g_delayUnit, 4);
            QCOMPARE(m_page->row(0)->delaySpin()->mode(), 4);
        }
    }

    void unitGuardAfterLanguageChange()
    {
        auto *box = m_page->findChild<ComBoxBtn *>("QCombox_DelayUint");
        m_page->retranslate();
        QVERIFY(m_page->unitChangeGuard());
        QCOMPARE(box->count(), 3);
        // While the guard is up, a change of the selector must not reach the global unit.
        box->setCurrentIndex(2);
        QCOMPARE(g_delayUnit, 4);
        // QTRY_VERIFY runs the event loop while it waits, and the guard comes down there, after
        // retranslate() has returned.
        QTRY_VERIFY(!m_page->unitChangeGuard());
        // Going to 0 first and then to 1 gives real index changes, since the selector still stands
        // at 2 from the guarded step.
        box->setCurrentIndex(0);
        box->setCurrentIndex(1);
        QCOMPARE(g_delayUnit, 5);
    }

    // --- Links ---------------------------------------------------------------------------

    void clearLinksAsksFirst()
    {
        g_outputDelayLinkGroup[2] = 1;
        g_outputDelayLinkGroup[9] = 4;
        // Brings the row's buttons in line with the groups written above, so that the last check
        // sees a button actually being released.
        m_page->row(2)->updateGroupButtons();
        auto *clear = m_page->findChild<myPushButton *>("QBtn_Reset_Link");
        // The reply is set before the click because the recorder answers the question while the
        // click is being handled.
        m_box.answer(false);
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(m_box.last().text, QString::fromUtf8("是否清除延时联调设置？"));
        QCOMPARE(m_box.last().kind, int(MsgBoxKind::Tip));
        QCOMPARE(m_box.last().mode, int(MsgBoxButtonMode::OkCancel));
        QCOMPARE(m_box.last().ms, 0);
        // Refusing must leave both links alone. A value of 0 means that the output belongs to no
        // group.
        QCOMPARE(g_outputDelayLinkGroup[2], 1);
        QCOMPARE(g_outputDelayLinkGroup[9], 4);
        m_box.answer(true);
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(g_outputDelayLinkGroup[2], 0);
        QCOMPARE(g_outputDelayLinkGroup[9], 0);
        QVERIFY(!m_page->row(2)->groupButtons()[0]->isSelected());
    }

    void stripsRefreshRowGains()
    {
        rec(6).gain = 432;
        m_page->updateRowGain(6);
        QCOMPARE(m_page->row(6)->gainSpin()->value(), 432);
        QCOMPARE(m_page->row(6)->gainSlider()->value(), 432);
        // Outputs just outside the range on either side have to be ignored. Getting past these two
        // calls is the check.
        m_page->updateRowGain(-1);
        m_page->updateRowGain(kOutputCount);
    }

    void currentChannelMark()
    {
        g_currentOutputChannel = 3;
        m_page->markCurrentChannel(true);
        QVERIFY(m_page->row(3)->channelButton()->isSelected());
        m_page->markCurrentChannel(false);
        QVERIFY(!m_page->row(3)->channelButton()->isSelected());
        // -1 stands for no current output, so there is no row to mark.
        g_currentOutputChannel = -1;
        m_page->markCurrentChannel(true); // no row, no crash
        g_currentOutputChannel = 0;
    }

    void themesRepaintTheBackground()
    {
        for (int theme : {0, 1}) {
            // The index and the global theme come before the page's own applyTheme(), which picks
            // up its colours from them.
            g_themeIndex = theme;
            applyTheme(theme);
            m_page->applyTheme();
            const QImage shot = m_page->grab().toImage();
            const QColor want(theme == 1 ? "#eaeaea" : "#2e2e2e");
            QCOMPARE(shot.pixelColor(20, shot.height() - 5), want);
            // Qt reads an eight-digit colour as alpha first, so 95 makes the veil a translucent
            // layer in the page's background colour.
            QCOMPARE(m_page->row(5)->veil()->styleSheet(),
                     QStringLiteral("background-color:#95%1;").arg(theme == 1 ? "eaeaea" : "2e2e2e"));
        }
        // The theme is global, so it goes back to the first one instead of staying changed after
        // this test.
        g_themeIndex = 0;
        applyTheme(0);
    }

private:
    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    // Both pages belong to the test: init() creates them without a parent and cleanup() deletes
    // them.
    DelayForm *m_page = nullptr;
    EQForm *m_eqPage = nullptr;
};

QTEST_MAIN(TestDelayForm)
#include "tst_DelayForm.moc"
