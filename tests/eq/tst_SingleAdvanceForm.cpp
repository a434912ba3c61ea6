// The reserve shelf and all-pass row of one output.
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "eq/SingleAdvanceForm.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/DataErrorWarning.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"
#include "tests/support/WidgetTest.h"

#include <QElapsedTimer>
#include <cstring>
#include <QtTest>

namespace {
// Exercises a form that edits two filters of one output, held in the second and third extra bands
// of its record. setChannel binds the form, reload copies the image into the spins and combos, and
// edits go back into g_workImage; reset and restore pass through g_defaultImage and g_bypassImage.
// After a reload the combos are held for a while, so a test that changes a type must first wait
// with settle. The images, lock flag and warning state are global and are renewed before each test
// row.
EqBandEntry &shelf(int o) { return g_workImage.outputs[o].extraBands[1]; }
EqBandEntry &allPass(int o) { return g_workImage.outputs[o].extraBands[2]; }
}

class TestSingleAdvanceForm : public QObject
{
    Q_OBJECT

    int m_dataErrors = 0;

    // A form bound to output 6 whose combo hold has run out.
    static void settle(SingleAdvanceForm &form)
    {
        // The macro runs the event loop while it polls, which lets the hold time out. On failure
        // it returns from this helper only, and the calling test goes on with the failure
        // recorded.
        QTRY_VERIFY_WITH_TIMEOUT(!form.isHolding(), 3000);
    }

private slots:
    void initTestCase()
    {
        startWidgetTests();
        // Counts the data errors and answers them at once, so no prompt waits for a user during
        // the run.
        NumSpin::dataErrorPrompt = [this](const QString &, const QString &) {
            ++m_dataErrors;
            return NumSpin::IgnoreDataError;
        };
    }

    void init()
    {
        initParameterImage();
        g_deviceLocked = 0;
        m_dataErrors = 0;
        // Warnings are given once per image, so without this a warning in one test could silence
        // the one expected in the next.
        DataErrorWarning::newImage();
    }

    void setUpOfTheFields()
    {
        SingleAdvanceForm form;
        struct Expect {
            NumSpin *spin;
            int mode, minimum, maximum;
        } expect[] = {{form.shelfFrequencySpin(), 1, 20, 20000}, {form.shelfGainSpin(), 2, 480, 720},
                      {form.allPassFrequencySpin(), 1, 20, 20000}, {form.allPassBandwidthSpin(), 0, 0, 295}};
        for (const Expect &e : expect) {
            QCOMPARE(e.spin->mode(), e.mode);
            QCOMPARE(e.spin->minimum(), e.minimum);
            QCOMPARE(e.spin->maximum(), e.maximum);
            QCOMPARE(e.spin->size(), QSize(128, 38));
        }
        QCOMPARE(form.shelfCombo()->count(), 3);
        QCOMPARE(form.filterCombo()->itemText(2), QString::fromUtf8("二阶"));
        QCOMPARE(form.shelfCombo()->itemText(1), QString::fromUtf8("高架"));
        // The channel button shows as selected when the bound output is the current one, so the
        // two are made equal before binding.
        g_currentOutputChannel = 6;
        form.setChannel(6);
        QCOMPARE(form.channel(), 6);
        QCOMPARE(form.channelButton()->captionText(), QStringLiteral("CH7"));
        QVERIFY(form.channelButton()->isSelected());
        form.setChannel(24); // no such output: stays bound to 6
        QCOMPARE(form.channel(), 6);
        // init does not reset this global, so the test does it.
        g_currentOutputChannel = 0;
    }

    void spinsWriteTheirFieldOnly_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("offset"); // byte offset in the record
        QTest::addColumn<int>("expected");
        // The two entries start at bytes 88 and 96 and hold 16-bit frequency, gain and bandwidth
        // in that order. Gain of the first is therefore at 88 + 2 = 90, and bandwidth of the
        // second at 96 + 4 = 100.
        QTest::newRow("shelf frequency up") << 0 << true << 88 << 1001;
        QTest::newRow("shelf gain down a step") << 1 << false << 90 << 590;
        QTest::newRow("all-pass frequency down") << 2 << false << 96 << 999;
        QTest::newRow("all-pass bandwidth up") << 3 << true << 100 << 101;
    }

    void spinsWriteTheirFieldOnly()
    {
        QFETCH(int, which);
        QFETCH(bool, up);
        QFETCH(int, offset);
        QFETCH(int, expected);
        // Gain moves by this step, from 600 to 590, while frequency and bandwidth move by 1.
        g_eqGainStep = 10;
        // The values are frequency, gain, bandwidth, reserved and type. Both types are non-zero
        // because type 0 disables a filter's spins.
        shelf(6) = {1000, 600, 100, 0, 1};
        allPass(6) = {1000, 600, 100, 0, 2};
        g_outputLinkGroup[6] = g_outputLinkGroup[7] = 1; // links play no part
        SingleAdvanceForm form;
        form.setChannel(6);
        form.reload();
        // Taken after reload, so the later comparison covers the step alone.
        const ParameterImage before = g_workImage;
        NumSpin *spins[] = {form.shelfFrequencySpin(), form.shelfGainSpin(), form.allPassFrequencySpin(),
                            form.allPassBandwidthSpin()};
        if (up)
            spins[which]->stepUpValue();
        else
            spins[which]->stepDownValue();
        quint16 value;
        // memcpy reads the two bytes at any offset without an alignment or aliasing problem.
        std::memcpy(&value, g_workImage.outputBytes(6) + offset, 2);
        QCOMPARE(int(value), expected);
        ParameterImage expectedImage = before;
        // Patching the one changed field into the old copy makes the two images equal unless some
        // other byte moved, including one in linked output 7.
        std::memcpy(expectedImage.outputBytes(6) + offset, &value, 2);
        QVERIFY(std::memcmp(&g_workImage, &expectedImage, sizeof expectedImage) == 0);
    }

    void comboChangesWaitForTheHold_data()
    {
        QTest::addColumn<bool>("shelfCombo");
        QTest::addColumn<int>("index");
        QTest::newRow("shelf high") << true << 1;
        QTest::newRow("shelf low") << true << 2;
        QTest::newRow("first-order all-pass") << false << 1;
    }

    void comboChangesWaitForTheHold()
    {
        QFETCH(bool, shelfCombo);
        QFETCH(int, index);
        SingleAdvanceForm form;
        form.setChannel(6);
        form.reload();
        QElapsedTimer clock;
        clock.start();
        ComBoxBtn *combo = shelfCombo ? form.shelfCombo() : form.filterCombo();
        // A reference into the image, so each later check reads the byte as it is at that moment.
        quint8 &type = shelfCombo ? shelf(6).type : allPass(6).type;
        NumSpin *a = shelfCombo ? form.shelfFrequencySpin() : form.allPassFrequencySpin();
        NumSpin *b = shelfCombo ? form.shelfGainSpin() : form.allPassBandwidthSpin();
        QVERIFY(form.isHolding());
        combo->setCurrentIndex(index);
        QCOMPARE(int(type), 0); // held
        settle(form);
        // The clock starts slightly after the hold does, and timers may fire a little early, hence
        // the 50 ms of slack.
        QVERIFY(clock.elapsed() >= SingleAdvanceForm::kHoldMs - 50);
        // The change made during the hold is dropped, not postponed: once the hold ends the type
        // is still 0 and the spins are disabled.
        QVERIFY(!a->isEnabled() && !b->isEnabled());
        QVERIFY(form.editableSpins().isEmpty());
        // Choosing an index that is already current emits no change signal, so the combo goes
        // through 0 first.
        combo->setCurrentIndex(0);
        combo->setCurrentIndex(index);
        QCOMPARE(int(type), index);
        QVERIFY(a->isEnabled() && b->isEnabled());
        // The button is selected as soon as one of the two filters has a non-zero type.
        QVERIFY(form.resetButton()->isSelected());
        QCOMPARE(form.editableSpins(), (QList<NumSpin *>{a, b}));
        combo->setCurrentIndex(0);
        QCOMPARE(int(type), 0);
        QVERIFY(!a->isEnabled());
        QVERIFY(!form.resetButton()->isSelected());
    }

    // A type byte the combo has no item for is shown as no item and kept.
    void aTypeByteOutOfRangeIsShownNotUsed()
    {
        shelf(6).type = 7;
        allPass(6).type = 255;
        SingleAdvanceForm form;
        form.setChannel(6);
        form.reload();
        QCOMPARE(form.shelfCombo()->currentIndex(), -1);
        QCOMPARE(form.filterCombo()->currentIndex(), -1);
        QCOMPARE(int(shelf(6).type), 7);
        QCOMPARE(int(allPass(6).type), 255);
        QVERIFY(form.resetButton()->isSelected());
        // Renewing the item texts must not make the combo fall back to its first item.
        form.retranslate();
        QCOMPARE(form.shelfCombo()->currentIndex(), -1);
        settle(form);
        // A three-item combo cannot send 3 itself, so the slots are called directly. The hold has
        // run out by now, which leaves the range check as the reason nothing is written.
        form.on_comboBox_shelf_currentIndexChanged(3);
        form.on_comboBox_filter_currentIndexChanged(-1);
        QCOMPARE(int(shelf(6).type), 7);
        QCOMPARE(int(allPass(6).type), 255);
        // A valid choice does replace the out-of-range byte.
        form.shelfCombo()->setCurrentIndex(2);
        QCOMPARE(int(shelf(6).type), 2);
    }

    void reloadShowsTheImageAndWarnsOnBadValues()
    {
        // Two values are out of range, frequency 25000 above 20000 here and bandwidth 300 above
        // 295 below, yet the first reload may warn only once.
        shelf(6) = {25000, 700, 10, 0, 1};
        allPass(6) = {80, 600, 300, 0, 0};
        const ParameterImage before = g_workImage;
        SingleAdvanceForm form;
        form.setChannel(6);
        form.reload();
        QCOMPARE(m_dataErrors, 1); // one image, one warning: the frequency above 20000
        // With the frequency mended, the next image warns of the bandwidth above 295.
        shelf(6).frequency = 20000;
        // Without a new image the second reload would stay silent, since this image has had its
        // warning.
        DataErrorWarning::newImage();
        form.reload();
        QCOMPARE(m_dataErrors, 2);
        shelf(6).frequency = 25000; // as loaded: the reloads wrote nothing
        QCOMPARE(form.shelfGainSpin()->value(), 700);
        QCOMPARE(form.allPassFrequencySpin()->value(), 80);
        QCOMPARE(form.shelfCombo()->currentIndex(), 1);
        QVERIFY(form.shelfFrequencySpin()->isEnabled());
        QVERIFY(!form.allPassBandwidthSpin()->isEnabled());
        QVERIFY(std::memcmp(&g_workImage, &before, sizeof before) == 0);
    }

    void lockedShowsTheDefaults()
    {
        shelf(6) = {3000, 700, 10, 0, 2};
        // Set before the reload, which then takes its values from g_defaultImage and ignores the
        // 3000 stored above.
        g_deviceLocked = 1;
        SingleAdvanceForm form;
        form.setChannel(6);
        form.reload();
        const EqBandEntry &d = g_defaultImage.outputs[6].extraBands[1];
        QCOMPARE(form.shelfFrequencySpin()->value(), int(d.frequency));
        QCOMPARE(form.shelfCombo()->currentIndex(), int(d.type));
        g_deviceLocked = 0;
    }

    // Reset keeps both filters in g_bypassImage and loads the defaults;
    // restore brings them back. Other bytes of the two entries stay.
    void resetAndRestoreThroughTheBypassImage()
    {
        // Unused fields get values of their own too, so a reset that copied whole entries would be
        // noticed.
        shelf(6) = {3000, 700, 40, 0x5a, 1};
        allPass(6) = {500, 550, 120, 0x6b, 2};
        SingleAdvanceForm form;
        form.setChannel(6);
        form.reload();
        QVERIFY(form.resetButton()->isSelected());
        QCOMPARE(form.resetButton()->captionText(), QString::fromUtf8("恢复"));
        QTest::mouseClick(form.resetButton(), Qt::LeftButton);
        // Comparing with the default image keeps the test independent of the actual default
        // numbers.
        const EqBandEntry &ds = g_defaultImage.outputs[6].extraBands[1];
        const EqBandEntry &da = g_defaultImage.outputs[6].extraBands[2];
        QCOMPARE(shelf(6).frequency, ds.frequency);
        QCOMPARE(shelf(6).gain, ds.gain);
        QCOMPARE(shelf(6).type, ds.type);
        QCOMPARE(allPass(6).frequency, da.frequency);
        QCOMPARE(allPass(6).bandwidth, da.bandwidth);
        QCOMPARE(allPass(6).type, da.type);
        QCOMPARE(int(shelf(6).bandwidth), 40);  // not one of the six fields
        QCOMPARE(int(allPass(6).gain), 550);
        QCOMPARE(int(shelf(6).reserved), 0x5a);
        // The bypass image must hold the values from before the reset, or the second click would
        // have nothing to bring back.
        const EqBandEntry &bs = g_bypassImage.outputs[6].extraBands[1];
        const EqBandEntry &ba = g_bypassImage.outputs[6].extraBands[2];
        QCOMPARE(int(bs.frequency), 3000);
        QCOMPARE(int(bs.gain), 700);
        QCOMPARE(int(bs.type), 1);
        QCOMPARE(int(ba.frequency), 500);
        QCOMPARE(int(ba.bandwidth), 120);
        QCOMPARE(int(ba.type), 2);
        // The reset also refreshes the spins, so the form shows what the image now holds.
        QCOMPARE(form.shelfFrequencySpin()->value(), int(ds.frequency));
        QVERIFY(!form.resetButton()->isSelected());

        // The same button now restores, since the reset left it unselected and the saved values in
        // g_bypassImage.
        QTest::mouseClick(form.resetButton(), Qt::LeftButton);
        QCOMPARE(int(shelf(6).frequency), 3000);
        QCOMPARE(int(shelf(6).gain), 700);
        QCOMPARE(int(shelf(6).type), 1);
        QCOMPARE(int(allPass(6).frequency), 500);
        QCOMPARE(int(allPass(6).bandwidth), 120);
        QCOMPARE(int(allPass(6).type), 2);
        QVERIFY(form.resetButton()->isSelected());
        QCOMPARE(form.shelfGainSpin()->value(), 700);
        // Only output 6 moved.
        for (int o = 0; o < kOutputCount; ++o)
            if (o != 6)
                QVERIFY(std::memcmp(g_workImage.outputBytes(o), g_defaultImage.outputBytes(o), kOutputRecordSize) == 0);
    }
};

QTEST_MAIN(TestSingleAdvanceForm)
#include "tst_SingleAdvanceForm.moc"
