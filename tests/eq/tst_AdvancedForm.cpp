// The reserve advanced page: where its 24 rows sit and the unit switch.
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "eq/AdvancedForm.h"
#include "eq/SingleAdvanceForm.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"
#include "tests/support/WidgetTest.h"

#include <QStackedWidget>
#include <QtTest>

// Builds the advanced form without showing it and reads its rows back, with the work image and the
// page globals as input. A case sets those first and then calls the form, through reloadRows(),
// refreshRows() or switchUnit(), to have them taken over. The rows lie on two pages of a stacked
// widget, and the unit switch decides the page in view, the pair of rows that is hidden and the
// spins offered to the keyboard.
class TestAdvancedForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        startWidgetTests();
    }

    // Runs before each data row as well, so a row starts with unit 1 shown, no second unit and a
    // fresh image, whatever the row before it set.
    void init()
    {
        initParameterImage();
        g_showMasterUnit = 1;
        g_cascadePresent = false;
        g_secondUnitModel = 0;
    }

    void rowPlacement_data()
    {
        QTest::addColumn<int>("output");
        QTest::addColumn<QString>("line");
        QTest::newRow("0") << 0 << "master_top";
        QTest::newRow("1") << 1 << "master_bottom";
        QTest::newRow("8") << 8 << "master_top";
        QTest::newRow("9") << 9 << "master_bottom";
        // The pages part between 9 and 10, not at half of 24: ten rows on the first page, fourteen
        // on the second.
        QTest::newRow("10, first on the slave page") << 10 << "slave_top";
        QTest::newRow("11") << 11 << "slave_bottom";
        QTest::newRow("22") << 22 << "slave_top";
        QTest::newRow("23") << 23 << "slave_bottom";
    }

    void rowPlacement()
    {
        QFETCH(int, output);
        QFETCH(QString, line);
        AdvancedForm form;
        QCOMPARE(g_advancedForm, &form);
        SingleAdvanceForm *row = form.row(output);
        QVERIFY(row);
        QCOMPARE(row->channel(), output);
        QCOMPARE(row->parentWidget()->objectName(), line);
        QCOMPARE(row->width(), 255);
        QCOMPARE(row->minimumWidth(), row->maximumWidth());
        QVERIFY(!form.row(24) && !form.row(-1));
    }

    void thePointerGoesWithTheForm()
    {
        {
            AdvancedForm form;
            QCOMPARE(g_advancedForm, &form);
        }
        // The global is cleared when the form is destroyed, so a reader finds null afterwards and
        // not a dangling pointer.
        QCOMPARE(g_advancedForm, static_cast<AdvancedForm *>(nullptr));
    }

    void unitSwitch_data()
    {
        QTest::addColumn<int>("showMaster");
        QTest::addColumn<bool>("cascade");
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("lastPairHidden");
        QTest::newRow("unit 1 alone") << 1 << false << 0 << 0 << false;
        QTest::newRow("unit 2, model 1") << 0 << true << 1 << 1 << true;
        QTest::newRow("unit 2, model 2") << 0 << true << 2 << 1 << false;
        QTest::newRow("unit 2, model 3") << 0 << true << 3 << 1 << false;
        // The last pair depends on the model, not on the page in view: with unit 1 shown, model 1
        // still hides it.
        QTest::newRow("unit 1 shown, model 1 chained") << 1 << true << 1 << 0 << true;
    }

    void unitSwitch()
    {
        QFETCH(int, showMaster);
        QFETCH(bool, cascade);
        QFETCH(int, model);
        QFETCH(int, page);
        QFETCH(bool, lastPairHidden);
        AdvancedForm form;
        g_showMasterUnit = quint8(showMaster);
        g_cascadePresent = cascade;
        g_secondUnitModel = model;
        form.switchUnit();
        QCOMPARE(form.currentPage(), page);
        QCOMPARE(form.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentIndex(), page);
        // The form is never shown, so isVisible() would be false for any row; isHidden() tells
        // whether the row itself was hidden.
        QCOMPARE(form.row(22)->isHidden(), lastPairHidden);
        QCOMPARE(form.row(23)->isHidden(), lastPairHidden);
        QVERIFY(!form.row(21)->isHidden());
    }

    // The keyboard list holds the switched-on filters of the shown page only.
    void editableSpinsFollowThePage()
    {
        g_workImage.outputs[3].extraBands[1].type = 1;  // shelf on, unit 1
        g_workImage.outputs[15].extraBands[2].type = 2; // all-pass on, unit 2
        g_workImage.outputs[23].extraBands[1].type = 2; // shelf on, hidden below
        AdvancedForm form;
        form.reloadRows();
        QCOMPARE(form.editableSpins(), (QList<NumSpin *>{form.row(3)->shelfFrequencySpin(),
                                                         form.row(3)->shelfGainSpin()}));
        g_showMasterUnit = 0;
        g_cascadePresent = true;
        g_secondUnitModel = 1;
        // No reloadRows() follows, so the switch itself has to rebuild the list. Row 3 drops out
        // with its page, and row 23, though its shelf is on, stays out because model 1 hides it.
        form.switchUnit();
        QCOMPARE(form.editableSpins(), (QList<NumSpin *>{form.row(15)->allPassFrequencySpin(),
                                                         form.row(15)->allPassBandwidthSpin()}));
    }

    void reloadAndSelectionReachTheRows()
    {
        g_workImage.outputs[12].extraBands[1].frequency = 1234;
        g_currentOutputChannel = 12;
        AdvancedForm form;
        form.reloadRows();
        QCOMPARE(form.row(12)->shelfFrequencySpin()->value(), 1234);
        form.setCurrentRowSelected(false);
        QVERIFY(!form.row(12)->channelButton()->isSelected());
        // Marks the row of g_currentOutputChannel again after the call above cleared it.
        form.refreshRows();
        QVERIFY(form.row(12)->channelButton()->isSelected());
        QVERIFY(!form.row(11)->channelButton()->isSelected());
        g_currentOutputChannel = 40; // nothing to mark
        form.setCurrentRowSelected(true);
        // init() does not assign this global, so it is put back by hand.
        g_currentOutputChannel = 0;
    }
};

QTEST_MAIN(TestAdvancedForm)
#include "tst_AdvancedForm.moc"
