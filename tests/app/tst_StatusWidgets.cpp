/*
 * Tests the temperature form with its bar, the overlay shown during a theme switch, and the label
 * that paints a movie. The widgets read global scale and theme values, so the tests set those
 * before building them, and init() prepares the state again before each row. Layout is checked
 * through child widgets found by object name, painting through exact pixel colours. The
 * temperature hold is tested against the real clock.
 */
#include "app/AntialiasingMovieLabel.h"
#include "app/SwichGuiForm.h"
#include "app/TempLightPack.h"
#include "app/ThemeManager.h"
#include "app/USBTempForm.h"
#include "device/DisplayScale.h"
#include "device/SettingsStore.h"
#include "widgets/NumSpin.h"
#include "tests/support/WidgetTest.h"

#include <QHBoxLayout>
#include <QElapsedTimer>
#include <QLabel>
#include <QMovie>
#include <QtTest>

class tst_StatusWidgets : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void temperatureForm();
    void temperatureHold();
    void barFill_data();
    void barFill();
    void themeOverlay_data();
    void themeOverlay();
    void movieLabel();
};

void tst_StatusWidgets::init()
{
    startWidgetTests();
    // themeOverlay() changes the index row by row; the other tests count on 0.
    g_themeIndex = 0;
}

void tst_StatusWidgets::temperatureForm()
{
    // Set before the form is built, as the sizes below are scaled ones.
    g_uiScale = 1.5f;
    USBTempForm form;
    QCOMPARE(form.objectName(), QStringLiteral("USBTempForm"));
    auto *label = form.findChild<QLabel *>("QWidget_Title_Label");
    auto *spin = form.findChild<NumSpin *>("spinBox_temp");
    auto *bar = form.findChild<TempLightPack *>("widget_temp_lamp");
    // findChild() gives null when a name or type does not match, so this stops the test before the
    // pointers are used.
    QVERIFY(label && spin && bar);
    QCOMPARE(label->text(), QStringLiteral("温度"));
    QCOMPARE(label->height(), 42);
    QCOMPARE(spin->size(), QSize(105, 45));
    // The 165 x 30 bar of barFill() times 1.5 is 247.5 x 45, and the half pixel is dropped.
    QCOMPARE(bar->size(), QSize(247, 45));
    QVERIFY(!spin->isEnabled());
    QCOMPARE(spin->mode(), 18);
    QCOMPARE(spin->maximum(), 150);
    auto *layout = qobject_cast<QHBoxLayout *>(form.layout());
    QVERIFY(layout);
    QCOMPARE(layout->indexOf(label), 0);
    QCOMPARE(layout->indexOf(spin), 1);
    QCOMPARE(layout->indexOf(bar), 2);
    QCOMPARE(layout->contentsMargins().top(), 6);
    QCOMPARE(layout->contentsMargins().bottom(), 0);
}

void tst_StatusWidgets::temperatureHold()
{
    USBTempForm form;
    auto *bar = form.findChild<TempLightPack *>("widget_temp_lamp");
    QElapsedTimer sinceFirst;
    // Started before the first value is set, so the measured time cannot come out shorter than the
    // hold.
    sinceFirst.start();
    form.setTemperature(45, false);
    // Arrives within the hold begun by 45 and is dropped.
    form.setTemperature(60, false);
    QCOMPARE(form.temperature(), 45);
    QCOMPARE(bar->value(), 45);
    // A forced value always shows, and holds again.
    form.setTemperature(0, true);
    QCOMPARE(form.temperature(), 0);
    // The poll below offers 70 again on each try, so the test does not rely on a refused reading
    // being remembered.
    form.setTemperature(70, false);
    QCOMPARE(form.temperature(), 0);
    // Taken once the first hold has run out (a coarse 3 s single-shot).
    QTRY_VERIFY_WITH_TIMEOUT((form.setTemperature(70, false), form.temperature() == 70), 15000);
    // A coarse Qt timer may fire up to 5 % early, and 3000 ms less 5 % is 2850 ms.
    QVERIFY2(sinceFirst.elapsed() >= 2850, qPrintable(QString::number(sinceFirst.elapsed())));
    QCOMPARE(bar->value(), 70);
}

void tst_StatusWidgets::barFill_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("filled");
    // Half of 165 px is 82.5, cut to 82.
    QTest::newRow("half") << 50 << 82;
    QTest::newRow("clamped high") << 150 << 165;
    QTest::newRow("clamped low") << -5 << 0;
}

void tst_StatusWidgets::barFill()
{
    QFETCH(int, value);
    QFETCH(int, filled);
    TempLightPack bar;
    // The expected widths hold for this range and a width of 165 px: 150 is limited to 100 and
    // fills all of it, -5 is limited to 0 and fills nothing.
    bar.setRange(0, 100);
    bar.resize(165, 30);
    bar.setValue(value);
    QCOMPARE(bar.filledWidth(), filled);
    const QImage image = bar.grab().toImage();
    const QColor empty("#262626");
    // Odd columns lie between the segment lines.
    for (int x = 1; x < 165; x += 2) {
        const bool isEmpty = image.pixelColor(x, 15) == empty;
        // Columns left of the filled width are lit, the rest empty. At 82, column 81 is the last
        // odd one lit and 83 the first one empty.
        QVERIFY2(isEmpty == (x >= filled), qPrintable(QString::number(x)));
    }
    // A segment line keeps its colour whether or not the bar is filled there, as this holds in all
    // three rows.
    QCOMPARE(image.pixelColor(0, 15), QColor("#171d24"));
}

void tst_StatusWidgets::themeOverlay_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("border");
    QTest::newRow("dark theme, light box") << 0 << QColor("#f3f2f2") << QColor("#daa41b");
    QTest::newRow("gray theme, black box") << 1 << QColor("#000000") << QColor("#ffbf00");
}

void tst_StatusWidgets::themeOverlay()
{
    QFETCH(int, theme);
    QFETCH(QColor, fill);
    QFETCH(QColor, border);
    g_themeIndex = theme;
    SwichGuiForm form;
    QCOMPARE(form.size(), QSize(550, 160));
    auto *label = form.findChild<QLabel *>("label_themeswitchtxt");
    QVERIFY(label);
    QCOMPARE(label->geometry(), QRect(0, 50, 550, 61));
    QCOMPARE(label->text(), QStringLiteral("主题切换中，请稍后"));
    const QImage image = form.grab().toImage();
    // Inside the border and above the label, which starts at y = 50.
    QCOMPARE(image.pixelColor(10, 10), fill);
    // Halfway down, one pixel in from the left edge, and below from the right one (550 - 2 = 548).
    // The label spans the full width at this height, so this also shows that it leaves the border
    // visible.
    QCOMPARE(image.pixelColor(1, 80), border);
    QCOMPARE(image.pixelColor(548, 80), border);
}

void tst_StatusWidgets::movieLabel()
{
    AntialiasingMovieLabel label;
    label.resize(24, 24);
    label.setText(QStringLiteral("not painted"));
    QImage blank(24, 24, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so both images are cleared before they are compared.
    blank.fill(Qt::transparent);
    QMovie movie(g_themeDir + QStringLiteral("Face/bridging.gif"));
    QVERIFY(movie.isValid());
    // The label does not take ownership of the movie, which is declared after it and so destroyed
    // before it.
    label.setMovie(&movie);
    label.setScaledContents(true);
    // Decodes the first frame without starting the movie; until a frame is loaded there is no
    // picture to paint.
    movie.jumpToFrame(0);
    QImage drawn(24, 24, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    label.render(&drawn);
    QVERIFY(drawn != blank);
}

QTEST_MAIN(tst_StatusWidgets)
#include "tst_StatusWidgets.moc"
