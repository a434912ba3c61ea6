/*
 * Checks that both themes carry the splash screen's resources, then that the splash takes its
 * size, caption and window behaviour from the interface scale and the language. Both are globals
 * that have to be set before a SplashScreen is built, and cleanup() puts them back after each row.
 * The last test covers its lifetime: a click leaves it open, and closing it deletes it.
 */
#include "app/SplashScreen.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/SettingsStore.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QtTest>

class tst_SplashScreen : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void resources_data();
    void resources();
    void label_data();
    void label();
    void clickLeavesItOpen();
};

void tst_SplashScreen::cleanup()
{
    // Qt Test calls this after every data row, failed ones included, so one row's scale and
    // language do not reach the next.
    g_uiScale = 1.0f;
    g_languageCode = 0;
}

void tst_SplashScreen::resources_data()
{
    QTest::addColumn<QString>("path");
    for (const char *theme : {"Default", "GrayTheme"}) {
        QTest::addRow("%s picture", theme) << QStringLiteral(":/Theme/%1/Public/Start_Pic").arg(theme);
        QTest::addRow("%s style", theme) << QStringLiteral(":/Theme/%1/MainStyle.qss").arg(theme);
    }
}

void tst_SplashScreen::resources()
{
    QFETCH(QString, path);
    // A pixmap loaded from a wrong resource path is merely null, with no error raised, so the
    // paths are checked by themselves.
    QVERIFY2(QFile::exists(path), qPrintable(path));
}

void tst_SplashScreen::label_data()
{
    // The literals in the rows must have exactly the column's type, hence 1.0f and not 1.0.
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("fontPx");
    QTest::addColumn<QString>("suffix");

    // The suffix follows the product name directly, so the English one brings its own space.
    QTest::newRow("1.0 English") << 1.0f << 1 << 18 << " Starting";
    QTest::newRow("1.0 Chinese") << 1.0f << 2 << 18 << "正在启动";
    // 18 x 0.74999994 = 13.4999989 rounds down.
    QTest::newRow("0.74999994") << 0.74999994f << 1 << 13 << " Starting";
    // 18 x 0.55 = 9.9 gives 10: the font size is rounded, while the picture and label sizes below
    // are truncated.
    QTest::newRow("0.55") << 0.55f << 1 << 10 << " Starting";
    // Language 3 shares the English caption.
    QTest::newRow("1.5 Japanese") << 1.5f << 3 << 27 << " Starting";
}

void tst_SplashScreen::label()
{
    QFETCH(float, scale);
    QFETCH(int, language);
    QFETCH(int, fontPx);
    QFETCH(QString, suffix);
    g_uiScale = scale;
    g_languageCode = language;

    const QPixmap source(QStringLiteral(":/Theme/Default/Public/Start_Pic"));
    // A null source has no size, and the size comparison below would then prove nothing.
    QVERIFY(!source.isNull());
    SplashScreen splash;
    const QSize picture = splash.pixmap().size();
    // Each side truncated, then fitted keeping the aspect ratio.
    QCOMPARE(picture, source.size().scaled(int(source.width() * scale), int(source.height() * scale),
                                           Qt::KeepAspectRatio));

    QLabel *label = splash.textLabel();
    QVERIFY(label);
    QCOMPARE(label->text(), g_productName + suffix);
    QCOMPARE(label->styleSheet(),
             QStringLiteral("color:#fff;font-weight:bold;font-family:'Arial','Microsoft YaHei';font-size:%1px;")
                 .arg(fontPx));
    // The label spans the picture's width and starts below its middle. At 1.5 the offset is 145 x
    // 1.5 = 217.5, cut to 217, and the height is 90.
    QCOMPARE(label->geometry(),
             QRect(0, picture.height() / 2 + int(145 * scale), picture.width(), int(60 * scale)));
    QCOMPARE(label->alignment(), Qt::AlignCenter);

    // This splash is on the stack and must not be closed here, since closing would delete it.
    QVERIFY(splash.testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(splash.testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(splash.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(splash.testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(splash.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(!splash.isEnabled());
}

void tst_SplashScreen::clickLeavesItOpen()
{
    // Made with new because closing deletes it; the guard turns null when that happens.
    SplashScreen *splash = new SplashScreen;
    QPointer<SplashScreen> guard(splash);
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    // QSplashScreen closes itself on a plain mouse press.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(splash, &press);
    QCoreApplication::processEvents();
    QVERIFY(guard);
    QVERIFY(splash->isVisible());
    // The deletion is deferred to the event loop, so the check below has to wait for it. The raw
    // pointer must not be used after this.
    splash->close();
    QTRY_VERIFY(!guard);   // deleted on close
}

QTEST_MAIN(tst_SplashScreen)
#include "tst_SplashScreen.moc"
