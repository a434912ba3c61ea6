// The frame buttons of the frameless window: theme images, swapped under the
// pointer, in both themes and after a theme change.

#include "app/HarloApplication.h"
#include "app/HoverIcon.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/MsgBoxRecorder.h"

#include <QPushButton>
#include <QtTest>

namespace {

// Both helpers convert to one pixel format, so that comparing two images compares their pixels and
// not the way each pixmap happened to be stored.
QImage shownImage(const QPushButton *button)
{
    return button->icon().pixmap(button->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage asImage(const QPixmap &p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); }

// Pixels of the button's rendering that match the colour test.
template<typename Test>
int pixels(QWidget *button, Test test)
{
    const QImage image = button->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(QColor(image.pixel(x, y))) ? 1 : 0;
    return n;
}

bool reddish(const QColor &c) { return c.red() > 180 && c.green() < 120 && c.blue() < 120; }

void hover(QWidget *w, bool on)
{
    // The event goes straight to the widget and its handlers have run when sendEvent returns. The
    // real pointer does not move, so the checks can follow at once.
    QEvent event(on ? QEvent::Enter : QEvent::Leave);
    QCoreApplication::sendEvent(w, &event);
}

} // namespace

class tst_HoverIcon : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void imageFollowsThePointer();
    void windowFrameButtonsAreDrawn_data();
    void windowFrameButtonsAreDrawn();
    void themeChangeRepaintsTheFrameButtons();

private:
    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
};

void tst_HoverIcon::initTestCase()
{
    QVERIFY(m_settings.isValid());
    g_uiScale = 1.0f;
    initParameterImage();
}

void tst_HoverIcon::cleanup()
{
    // The theme is global state. This runs after each test and each data row, so a case that ended
    // in theme 1 does not colour the next one.
    applyTheme(0);
}

void tst_HoverIcon::imageFollowsThePointer()
{
    applyTheme(0);
    QPushButton button;
    // The paths are fixed strings from here on. A later applyTheme cannot change them, which is
    // why the second apply below builds them again.
    const QString normal = g_themePublicDir + "Main/Main_close_Normal";
    const QString focus = g_themePublicDir + "Main/Main_close_Focus";
    HoverIcon *icon = HoverIcon::apply(&button, normal, focus);
    // Two null pixmaps would give equal null images and the comparisons below would pass without
    // any picture loaded.
    QVERIFY(!icon->normalPixmap().isNull() && !icon->hoverPixmap().isNull());
    QCOMPARE(shownImage(&button), asImage(icon->normalPixmap()));
    hover(&button, true);
    QCOMPARE(shownImage(&button), asImage(icon->hoverPixmap()));
    hover(&button, false);
    QCOMPARE(shownImage(&button), asImage(icon->normalPixmap()));

    // Applied again (a theme change): one helper, the new images.
    applyTheme(1);
    HoverIcon *again = HoverIcon::apply(&button, g_themePublicDir + "Main/Main_close_Normal",
                                        g_themePublicDir + "Main/Main_close_Focus");
    // The same pointer and a single child show that applying twice reuses the helper. A second one
    // would also react to the pointer and could put the old theme's image back.
    QCOMPARE(again, icon);
    QCOMPARE(button.findChildren<HoverIcon *>().size(), 1);
    QCOMPARE(shownImage(&button), asImage(scalePixmap(g_themePublicDir + "Main/Main_close_Normal")));
}

void tst_HoverIcon::windowFrameButtonsAreDrawn_data()
{
    QTest::addColumn<int>("theme");
    QTest::newRow("Default") << 0;
    QTest::newRow("GrayTheme") << 1;
}

void tst_HoverIcon::windowFrameButtonsAreDrawn()
{
    QFETCH(int, theme);
    applyTheme(theme);
    Zentor window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *min = window.findChild<QPushButton *>("btnMenu_Min");
    auto *close = window.findChild<QPushButton *>("btnMenu_Close");
    QVERIFY(min && close);
    for (QPushButton *button : {min, close}) {
        QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
        // Counts grayish pixels of middle brightness: (128,128,128) has saturation 0 and value 128
        // and counts, while pure white (value 255) and pure black (value 0) do not. Eight such
        // pixels are enough for a thin glyph such as the minimise bar.
        QVERIFY2(pixels(button, [](const QColor &c) { return c.alpha() > 0 && c.saturation() < 80 && c.value() > 60 && c.value() < 200; }) >= 8,
                 qPrintable(button->objectName() + " shows no glyph"));
    }
    // Close turns red under the pointer, as the style sheets colour it.
    QCOMPARE(pixels(close, reddish), 0);
    hover(close, true);
    QVERIFY(pixels(close, reddish) >= 8);
    hover(close, false);
    // Zero before, at least eight during and zero after: the red must come from the hover and must
    // go away with it.
    QCOMPARE(pixels(close, reddish), 0);
}

void tst_HoverIcon::themeChangeRepaintsTheFrameButtons()
{
    applyTheme(0);
    Zentor window;
    auto *min = window.findChild<QPushButton *>("btnMenu_Min");
    // Taken before the theme changes, as the reference for the last check. The window need not be
    // shown, because the image is read from the button's icon and not from a rendering.
    const QImage dark = shownImage(min);
    applyTheme(1);
    window.ThemeChangedUI();
    QCOMPARE(shownImage(min), asImage(scalePixmap(g_themePublicDir + "Main/Main_min_Normal")));
    // Without this the test would also pass if both themes had the same picture.
    QVERIFY(shownImage(min) != dark);
}

HARLO_APP_TEST_MAIN(tst_HoverIcon)
#include "tst_HoverIcon.moc"
