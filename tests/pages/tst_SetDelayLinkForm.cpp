// The reserve delay-group chooser.
#include "app/ThemeManager.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "pages/SetDelayLinkForm.h"
#include "widgets/myPushButton.h"
#include "tests/support/WidgetTest.h"

#include <QLabel>
#include <QtTest>

// Builds the delay-group chooser on freshly reset globals and checks both directions: a click must
// write the mode and every output's link group, and a changed global must show on the buttons. The
// button's position in the list is its mode number, which is why the tests index by mode.
class TestSetDelayLinkForm : public QObject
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
        assignDefaultChannelTypes();
    }

    void buttonsByMode()
    {
        SetDelayLinkForm form;
        const QStringList names{"Qbtn_FrontDelayLink", "Qbtn_RearDelayLink", "Qbtn_AllDelayLink",
                                "Qbtn_NoDelayLink", "Qbtn_SubLink"};
        QCOMPARE(form.buttons().size(), 5);
        for (int mode = 0; mode < 5; ++mode) {
            QCOMPARE(form.buttons()[mode]->objectName(), names[mode]);
            QCOMPARE(form.buttons()[mode]->isSelected(), mode == 3); // g_delayGroupMode starts at 3
        }
        QCOMPARE(form.findChild<QLabel *>("label_SetDelayLink")->styleSheet(), QStringLiteral("font-size:12px"));
    }

    void clickGroupsByPosition()
    {
        SetDelayLinkForm form;
        // Unit 1's defaults hold front speakers and a subwoofer.
        QTest::mouseClick(form.buttons()[4], Qt::LeftButton);
        QCOMPARE(g_delayGroupMode, 4);
        QVERIFY(form.buttons()[4]->isSelected());
        QVERIFY(!form.buttons()[3]->isSelected());
        for (int o = 0; o < kOutputCount; ++o) {
            const int t = channelTypeOf(o);
            // Mode 4 groups by channel type: a shown output of type 22, 23 or 24 gets group 1,
            // while one of type 21, or one that is hidden, gets 0.
            QCOMPARE(g_outputDelayLinkGroup[o], isChannelShown(o, true) && t >= 22 && t <= 24 ? 1 : 0);
        }
        QTest::mouseClick(form.buttons()[3], Qt::LeftButton);
        QCOMPARE(g_delayGroupMode, 3);
        for (int o = 0; o < kOutputCount; ++o)
            QCOMPARE(g_outputDelayLinkGroup[o], 0);
        // Writing the global does not pass through the form, so refresh() is needed before button
        // 0 can show as selected.
        g_delayGroupMode = 0;
        form.refresh();
        QVERIFY(form.buttons()[0]->isSelected());
    }

    void captionFontForTheThirdLanguage()
    {
        // The language is set before construction to test the constructor's own font choice; the
        // later change to 2 tests that retranslate() chooses again on a living form.
        g_languageCode = 3;
        SetDelayLinkForm form;
        QCOMPARE(form.findChild<QLabel *>("label_SetDelayLink")->styleSheet(), QStringLiteral("font-size:10px"));
        g_languageCode = 2;
        form.retranslate();
        QCOMPARE(form.findChild<QLabel *>("label_SetDelayLink")->styleSheet(), QStringLiteral("font-size:12px"));
    }
};

QTEST_MAIN(TestSetDelayLinkForm)
#include "tst_SetDelayLinkForm.moc"
