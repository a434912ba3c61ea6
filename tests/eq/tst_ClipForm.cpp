// The clip indicator: captions by mode, lamp images by level and the
// three-second hold that every report restarts.

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "eq/ClipForm.h"
#include "tests/TestSupport.h"
#include "tests/support/LampIcons.h"
#include "tests/support/WidgetTest.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QTimer>
#include <QtTest>

namespace {

// Which lamp image the form shows: 0..2, or -1 for none of them.
int shownLamp(const ClipForm &f)
{
    const QPixmap p = f.lamp()->pixmap(Qt::ReturnByValue);
    if (p.isNull())
        return -1;
    const QColor c = p.toImage().pixelColor(4, 4);
    for (int i = 0; i < 3; ++i)
        if (c == QColor(kLampColours[i]))
            return i;
    return -1;
}

QLabel *label(const ClipForm &f, const char *name)
{
    return f.findChild<QLabel *>(QLatin1String(name));
}

} // namespace

class TestClipForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
        g_clipIcons = lampIcons();
    }

    void init()
    {
        initParameterImage();
        g_secondUnitModel = 0;
    }

    void startsIdleWithItsTexts()
    {
        ClipForm f;
        QCOMPARE(shownLamp(f), 0);
        QVERIFY(!f.holdTimer()->isActive());
        QCOMPARE(label(f, "label_cliptxt")->text(), QStringLiteral("削波"));
        QCOMPARE(label(f, "label_RouteID")->styleSheet(), QStringLiteral("color:#959595;"));
        QCOMPARE(label(f, "label_cliptxt")->styleSheet(), QStringLiteral("color:#bdbdbd;"));
        QVERIFY(f.lamp()->text().isEmpty());
    }

    void channelCaptionFollowsTheModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("output");
        QTest::addColumn<QString>("caption");
        QTest::newRow("first unit") << 0 << 3 << "CH4";
        QTest::newRow("second unit") << 0 << 14 << "CH13";
        QTest::newRow("model 3 past 13") << 3 << 16 << "CH13";
    }
    void channelCaptionFollowsTheModel()
    {
        QFETCH(int, model);
        QFETCH(int, output);
        QFETCH(QString, caption);
        g_secondUnitModel = model;
        ClipForm f;
        f.setChannel(output);
        QCOMPARE(label(f, "label_RouteID")->text(), caption);
    }

    void compactModes()
    {
        ClipForm page;
        page.setCompact(false); // whole-unit page: channel caption and lamp
        QVERIFY(label(page, "label_cliptxt")->isHidden());
        QVERIFY(!label(page, "label_RouteID")->isHidden());

        ClipForm mixer;
        mixer.setCompact(true); // mixer rows: the lamp alone
        QVERIFY(label(mixer, "label_cliptxt")->isHidden());
        QVERIFY(label(mixer, "label_RouteID")->isHidden());
        QCOMPARE(mixer.layout()->contentsMargins(), QMargins(9, 0, 9, 0));
    }

    // Level 0 is "nothing new"; negative levels are no report at all; a level
    // without an image restarts the hold and keeps what is shown.
    void levels_data()
    {
        QTest::addColumn<int>("before"); // level shown first, 0 = idle
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("lamp");
        QTest::addColumn<bool>("holding");
        QTest::newRow("idle, 0") << 0 << 0 << 0 << false;
        QTest::newRow("idle, 1") << 0 << 1 << 1 << true;
        QTest::newRow("idle, 2") << 0 << 2 << 2 << true;
        QTest::newRow("idle, -1") << 0 << -1 << 0 << false;
        QTest::newRow("lit, -3") << 2 << -3 << 2 << true;
        QTest::newRow("idle, 7") << 0 << 7 << 0 << true;
        QTest::newRow("lit, 7") << 1 << 7 << 1 << true;
        QTest::newRow("lit, 3") << 2 << 3 << 2 << true;
    }
    void levels()
    {
        QFETCH(int, before);
        QFETCH(int, level);
        QFETCH(int, lamp);
        QFETCH(bool, holding);
        ClipForm f;
        f.showClipLevel(before);
        f.showClipLevel(level);
        QCOMPARE(shownLamp(f), lamp);
        QCOMPARE(f.holdTimer()->isActive(), holding);
        if (holding && level > 0)
            QVERIFY(f.holdTimer()->remainingTime() > ClipForm::kHoldMs - 500);
    }

    void negativeLevelKeepsTheRunningHold()
    {
        ClipForm f;
        f.showClipLevel(2);
        QTest::qWait(300);
        const int left = f.holdTimer()->remainingTime();
        f.showClipLevel(-1);
        QVERIFY(f.holdTimer()->remainingTime() <= left);
    }

    // Level 2, then level 1 a second later: the lamp shows the newer level
    // and goes idle three seconds after the second report, not the first.
    void holdRestartsWithEachReport()
    {
        ClipForm f;
        f.showClipLevel(2);
        QCOMPARE(shownLamp(f), 2);
        QTest::qWait(1000);
        QCOMPARE(shownLamp(f), 2);
        f.showClipLevel(1);
        QElapsedTimer since;
        since.start();
        QCOMPARE(shownLamp(f), 1);
        QTRY_COMPARE_WITH_TIMEOUT(shownLamp(f), 0, 5000);
        QVERIFY2(since.elapsed() >= ClipForm::kHoldMs - 50, qPrintable(QString::number(since.elapsed())));
        QVERIFY(!f.holdTimer()->isActive());
    }

private:
    TestSettingsDir m_settings;
};

QTEST_MAIN(TestClipForm)
#include "tst_ClipForm.moc"
