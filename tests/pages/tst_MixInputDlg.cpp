// The reserve mixer dialog: its window, captions and texts.
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "pages/MixControl.h"
#include "pages/MixInputDlg.h"
#include "pages/MixRouteWidget.h"
#include "widgets/NumSpin.h"
#include "tests/TestSupport.h"
#include "tests/support/WidgetTest.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTranslator>
#include <QtTest>

// Builds the reserve mixer dialog and checks its window, its ten captions, the strips in its row
// and its English texts. Each test makes a dialog of its own on the stack, so what they share is
// the global image, the scale and the installed translator. The image and the dialog are tied by
// InitMixData() alone: a level written to the image shows after that call.
class TestMixInputDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        startWidgetTests();
    }

    void captionsAndWindow()
    {
        MixInputDlg dialog;
        QCOMPARE(dialog.captions().size(), 10);
        for (int i = 0; i < 10; ++i) {
            QLabel *label = dialog.captions().at(i);
            QCOMPARE(label->objectName(), QStringLiteral("label_Mixer_%1").arg(i + 1));
            // Captions 5 to 8 exist but stay hidden, so the list still has ten entries and the
            // names run on without a gap.
            QCOMPARE(label->isHidden(), i >= 4 && i <= 7);
            QCOMPARE(label->styleSheet(), QStringLiteral("color:#85a3c2"));
        }
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("合频设置"));
        QCOMPARE(dialog.size(), QSize(1168, 638));
        QCOMPARE(dialog.stripRow()->spacing(), 5);
        QCOMPARE(dialog.stripRow()->contentsMargins(), QMargins());
        QCOMPARE(dialog.stripRow()->parentWidget()->objectName(), QStringLiteral("widget_mixer_content"));
    }

    // Strip n shows output n; a refresh brings the image's levels.
    void stripsFollowTheImage()
    {
        {
            // The lock is held just for the reset and released before the dialog is built.
            LinkDataGuard guard;
            initParameterImage();
        }
        MixInputDlg dialog;
        QCOMPARE(dialog.strips().size(), kOutputCount);
        for (int n = 0; n < kOutputCount; ++n) {
            QCOMPARE(dialog.strips().at(n)->output(), n);
            // The place in the layout must match the output too, or a strip would stand under
            // another output's position.
            QCOMPARE(dialog.stripRow()->itemAt(n)->widget(), dialog.strips().at(n));
        }
        MixControl *cell = dialog.strips().at(17)->cell(0);
        const int before = cell->levelSpin()->value();
        {
            LinkDataGuard guard;
            // Takes the byte from the cell itself, since column and input byte need not be the
            // same number.
            g_workImage.outputs[17].mix[cell->inputByte()] = 100;
        }
        // Writing the image alone leaves the cell as it was; the refresh on the next line brings
        // the 100.
        QCOMPARE(cell->levelSpin()->value(), before);
        dialog.InitMixData();
        QCOMPARE(cell->levelSpin()->value(), 100);
    }

    void scaledLayout()
    {
        // The scale counts while the dialog is built and goes back before the checks, so a failed
        // one can't leave it changed. 1168 x 638 times 1.5 is 1752 x 957.
        g_uiScale = 1.5f;
        MixInputDlg dialog;
        g_uiScale = 1.0f;
        QCOMPARE(dialog.size(), QSize(1752, 957));
        QCOMPARE(dialog.findChild<QWidget *>("layoutWidget")->geometry(), QRect(0, 0, 1594, 766));
    }

    void englishTexts()
    {
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/Language/QT_English.qm")));
        QCoreApplication::installTranslator(&english);
        MixInputDlg dialog;
        dialog.retranslate();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Input Mix setting"));
        // In caption order, with the four hidden ones included: entries 5 to 8 are translated as
        // well.
        const QStringList want{"AUX 1", "AUX 2", "AUX 3", "AUX 4", "Hi.Level 5", "Hi.Level 6",
                               "AUX 1", "AUX 2", "BT-L", "BT-R"};
        for (int i = 0; i < 10; ++i)
            QCOMPARE(dialog.captions().at(i)->text(), want.at(i));
        QCoreApplication::removeTranslator(&english);
    }
};

QTEST_MAIN(TestMixInputDlg)
#include "tst_MixInputDlg.moc"
