// The reserve zone switch and its guard.
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "dialogs/ZoneDlg.h"
#include "widgets/myPushButton.h"
#include "tests/support/WidgetTest.h"

#include <QtTest>

// Drives the dialog's switch with mouse clicks and watches the byte of the parameter image it
// stands for. A click flips the byte and the button together and starts a guard timer, which
// swallows further clicks until it runs out.
class tst_ZoneDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        startWidgetTests();
    }

    void switchMirrorsByte104WithAGuard()
    {
        initParameterImage();
        g_systemBlocks[0][104] = 1;
        ZoneDlg dialog;
        auto *toggle = dialog.findChild<myPushButton *>("QBtn_NoiseSwitch");
        QVERIFY(toggle->isSelected());
        QTest::mouseClick(toggle, Qt::LeftButton);
        // Falls inside the guard's time: were it counted, the byte would be back at 1 and not at
        // 0.
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(int(g_systemBlocks[0][104]), 0);
        QVERIFY(!toggle->isSelected());
        // The guard's own timer, however late a busy machine runs it.
        auto *guard = dialog.findChild<QTimer *>("clickGuard");
        QVERIFY(guard && guard->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!guard->isActive(), 10000);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(int(g_systemBlocks[0][104]), 1);
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!dialog.findChild<QWidget *>("QB_CloseDlg")->isHidden());
    }
};

QTEST_MAIN(tst_ZoneDlg)
#include "tst_ZoneDlg.moc"
