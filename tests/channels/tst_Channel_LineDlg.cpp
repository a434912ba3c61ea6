// The curve-visibility rows of the outputs and the inputs.
#include "app/HarloApplication.h"
#include "app/SetLanguage.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/CH_Map_Button.h"
#include "channels/CH_OutRoute.h"
#include "channels/Channel_InLineDlg.h"
#include "channels/Channel_LineDlg.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "eq/EQForm.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/Contrast.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TextChecks.h"
#include "tests/support/ThinStrokes.h"
#include "tests/support/WidgetTest.h"
#include "widgets/LineButton.h"
#include "widgets/myPushButton.h"

#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using IntList = QVector<int>;
// Lets the data tables hold the list as a column and QFETCH take it out again.
Q_DECLARE_METATYPE(IntList)

namespace {

QString labelOf(LineButton *b)
{
    return b->label();
}

} // namespace

// Two kinds of tests share this class. Most build a row of their own, set the globals for the
// units and compare its buttons; outputLabelsFollowTheStrips() uses the row inside the main window
// and compares it with the strips. The window is made once, because its construction also fills
// the name table that the input rows need, so a test that changes the window, the language or the
// theme has to set it back.
class TestChannel_LineDlg : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
        g_languageCode = 2;
        MsgBoxRecorder box;
        initParameterImage(); // the pages load the image while the window is built
        m_window = new Zentor; // fills the input name table
    }
    void cleanupTestCase() { delete m_window; }

    void init()
    {
        initParameterImage();
        g_cascadePresent = false;
        g_secondUnitModel = 0;
        g_showMasterUnit = 1;
    }

    void outputVisibleSets_data()
    {
        QTest::addColumn<int>("model"); // 0: no second unit
        QTest::addColumn<IntList>("shown");
        // Outputs 10 and 11 are missing in each set, as the second unit starts at 12. Model 3 also
        // leaves out 14 and 15, so its second unit has a hole and not just a shorter end.
        IntList first{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("one unit") << 0 << first;
        QTest::newRow("model 1") << 1 << first + IntList{12, 13, 14, 15, 16, 17, 18, 19};
        QTest::newRow("model 2") << 2 << first + IntList{12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
        QTest::newRow("model 3") << 3 << first + IntList{12, 13, 16, 17, 18, 19, 20, 21};
    }
    void outputVisibleSets()
    {
        QFETCH(int, model);
        QFETCH(IntList, shown);
        g_cascadePresent = model != 0;
        g_secondUnitModel = model;
        Channel_LineDlg row;
        row.show();
        row.updateVisibleChannels();
        IntList visible;
        for (int o = 0; o < kOutputCount; ++o)
            if (!row.button(o)->isHidden())
                visible << o;
        QCOMPARE(visible, shown);
        // The label is set whether or not the button is shown, so this holds for the row without a
        // second unit too.
        QCOMPARE(labelOf(row.button(12)), channelLabel(12));
    }

    // The output page's row reads what the strips above it read, also when a
    // second unit of another model comes after the page was built.
    void outputLabelsFollowTheStrips_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("label16"); // output 16, the second unit's fifth
        // The number counts the shown outputs. With model 1, ten of the first unit and 12 to 15
        // come before output 16, which makes it CH15. With model 3, 14 and 15 are missing, so it
        // is CH13. The last row follows model 3 to show that the labels change back.
        QTest::newRow("model 1") << 1 << "CH15";
        QTest::newRow("model 3") << 3 << "CH13";
        QTest::newRow("model 2 after 3") << 2 << "CH15";
    }
    void outputLabelsFollowTheStrips()
    {
        QFETCH(int, model);
        QFETCH(QString, label16);
        g_cascadePresent = true;
        g_secondUnitModel = model;
        m_window->refreshCascadeDisplay();
        Channel_LineDlg *row = g_outputEqPage->curveRow();
        int compared = 0;
        for (CH_OutRoute *strip : g_outputEqPage->findChildren<CH_OutRoute *>()) {
            if (strip->isHidden())
                continue;
            const int o = strip->channel();
            QCOMPARE(labelOf(row->button(o)), strip->findChild<myPushButton *>("QButton_CH")->captionText());
            ++compared;
        }
        // The smallest set has 10 + 8 = 18 strips. The check keeps the loop from passing because
        // it skipped them all.
        QVERIFY(compared >= 18);
        QCOMPARE(labelOf(row->button(16)), label16);
        // The window is shared by the whole class, so it goes back to one unit here; init() resets
        // the globals but does not refresh the window.
        g_cascadePresent = false;
        g_secondUnitModel = 0;
        m_window->refreshCascadeDisplay();
    }

    void outputToggleFlipsFlagAndSelection()
    {
        Channel_LineDlg row;
        row.show();
        QSignalSpy redraw(&row, &Channel_LineDlg::updateEQMap);
        QTest::mouseClick(row.button(3), Qt::LeftButton);
        QVERIFY(row.button(3)->isSelected());
        QCOMPARE(int(g_outputCurveVisible[3]), 1);
        QCOMPARE(redraw.count(), 1);
        // hiding keeps the flag and the selection
        g_cascadePresent = false;
        // Two clicks bring the button back to where it was, yet each one asks for a redraw, so the
        // count goes from 1 to 3.
        QTest::mouseClick(row.button(2), Qt::LeftButton);
        QTest::mouseClick(row.button(2), Qt::LeftButton);
        QVERIFY(!row.button(2)->isSelected());
        QCOMPARE(int(g_outputCurveVisible[2]), 0);
        QCOMPARE(redraw.count(), 3);
        row.button(12)->click();
        row.updateVisibleChannels();
        QVERIFY(row.button(12)->isHidden());
        QVERIFY(row.button(12)->isSelected());
        QCOMPARE(int(g_outputCurveVisible[12]), 1);
    }

    void inputOrderAndLabels_data()
    {
        QTest::addColumn<bool>("cascade");
        QTest::addColumn<QStringList>("labels");
        const QStringList first{"高电平1", "高电平2", "高电平3", "高电平4", "高电平5", "高电平6", "高电平7",
                                "高电平8", "低电平左", "低电平右", "光纤左", "光纤右", "蓝牙/USBDAC左",
                                "蓝牙/USBDAC右"};
        QTest::newRow("one unit") << false << first;
        QTest::newRow("second unit")
            << true
            << first + QStringList{"高电平9", "高电平10", "高电平11", "高电平12", "高电平13", "高电平14",
                                   "高电平15", "高电平16", "低电平左", "低电平右", "光纤左", "光纤右",
                                   "蓝牙/USBDAC左", "蓝牙/USBDAC右"};
    }
    void inputOrderAndLabels()
    {
        QFETCH(bool, cascade);
        QFETCH(QStringList, labels);
        g_cascadePresent = cascade;
        Channel_InLineDlg row;
        // Wide enough for the buttons to lie side by side; their x positions are what the order is
        // taken from.
        row.resize(3000, 69);
        row.show();
        row.updateVisibleChannels();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QList<LineButton *> visible;
        for (int n = 0; n < kInputCount; ++n)
            if (!row.button(n)->isHidden())
                visible << row.button(n);
        // Sorts by place on screen, since the order of the button numbers need not be the order in
        // which the row shows them.
        std::sort(visible.begin(), visible.end(), [](LineButton *a, LineButton *b) { return a->x() < b->x(); });
        QStringList shown;
        for (LineButton *b : visible)
            shown << labelOf(b);
        QCOMPARE(shown, labels);
        QCOMPARE(labelOf(row.button(28)), QStringLiteral("高电平19")); // kept as specified, never shown
    }

    void inputLabelsInEnglish()
    {
        SetLanguage::instance()->setLanguage(1);
        // The row takes its texts from the name table, so the table is rebuilt after the language
        // change and before the row is made.
        m_window->buildSpeakerPositionNames();
        Channel_InLineDlg row;
        QCOMPARE(labelOf(row.button(0)), QStringLiteral("Hi.Level1"));
        QCOMPARE(labelOf(row.button(18)), QStringLiteral("Hi.level9"));
        QCOMPARE(labelOf(row.button(30)), QStringLiteral("Optical-L"));
        // Goes back to Chinese for the tests that follow, and shows on the way that a row already
        // built takes the new names when retranslateTexts() is called.
        SetLanguage::instance()->setLanguage(2);
        m_window->buildSpeakerPositionNames();
        row.retranslateTexts();
        QCOMPARE(labelOf(row.button(18)), QStringLiteral("高电平9"));
    }

    void inputToggleScrollsWithOneAnimation()
    {
        g_cascadePresent = true;
        Channel_InLineDlg row;
        // Narrow enough that the buttons do not fit, so there is something to scroll.
        row.resize(400, 69);
        row.show();
        row.updateVisibleChannels();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QScrollBar *bar = row.findChild<QScrollArea *>("scrollArea")->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QTest::mouseClick(row.button(34), Qt::LeftButton);
        QCOMPARE(int(g_inputCurveVisible[34]), 1);
        // A guarded pointer, because the animation may be deleted once it stops. The check after
        // the second click therefore accepts null as well as a stopped one.
        QPointer<QPropertyAnimation> first = row.scrollAnimation();
        QVERIFY(first);
        // The target puts the button's middle in the middle of the 400 pixel view, but not past
        // the end of the bar. A button at x 1000 that is 60 wide would ask for 1030 - 200 = 830.
        QCOMPARE(first->endValue().toInt(), qMin(bar->maximum(), row.button(34)->x()
                                                 + row.button(34)->width() / 2 - 400 / 2));
        // a second click stops the running animation first
        QTest::mouseClick(row.button(0), Qt::LeftButton);
        QVERIFY(!first || first->state() != QAbstractAnimation::Running);
        QTRY_COMPARE(bar->value(), 0);
    }

    // The shown buttons' captions, in their channels' colours on the row's
    // face, as an X11 screen shows them (thin strokes paler than offscreen).
    void shownCaptionsRead_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("inputs");
        // 1366x768 (9 px), 1440x900 and 1600x900 (10 px), the design size.
        for (float scale : {0.55f, 0.65f, 1.0f})
            for (int theme : {0, 1})
                for (bool inputs : {false, true})
                    QTest::addRow("%.2f %s %s", double(scale), theme ? "gray" : "dark", inputs ? "inputs" : "outputs")
                        << scale << theme << inputs;
    }
    void shownCaptionsRead()
    {
        QFETCH(float, scale);
        QFETCH(int, theme);
        QFETCH(bool, inputs);
        // A failed check returns from the test at once. The destructor runs then too, so the scale
        // and the theme are reset on each way out.
        struct Restore {
            ~Restore()
            {
                g_uiScale = 1.0f;
                g_themeIndex = 0;
                applyTheme(0);
            }
        } restore;
        g_uiScale = scale;
        g_themeIndex = theme;
        // The theme's own style sheet: it sets the weight the captions are drawn in.
        applyTheme(theme);
        // The page's body behind the row.
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, QColor(theme ? "#8a8a8a" : "#000000"));
        page.setPalette(palette);
        // The page is wide enough to show the buttons without scrolling, so one grab holds them
        // all.
        page.resize(5000, 80);
        QWidget *row = inputs ? static_cast<QWidget *>(new Channel_InLineDlg(&page)) : new Channel_LineDlg(&page);
        row->setGeometry(0, 0, 5000, 69);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QList<LineButton *> shown;
        for (LineButton *b : row->findChildren<LineButton *>())
            if (b->isVisible()) {
                // Selects each shown button first, because the captions are to be judged in their
                // channels' colours.
                QTest::mouseClick(b, Qt::LeftButton);
                QVERIFY(b->isSelected());
                shown << b;
            }
        // Moves the pointer below the row, which ends at 69, so that no button is grabbed in a
        // hovered state.
        QTest::mouseMove(&page, QPoint(2, 78));
        const QImage shot = page.grab().toImage();
        QStringList unread;
        for (LineButton *b : shown) {
            TextChecks::ShownText text;
            QVERIFY(TextChecks::shownText(b, &text));
            // Cuts out just the inked part of the caption. Its rectangle is in the button's
            // coordinates and has to be moved into the page's, as the grab shows the page.
            const QImage glyphs = shot.copy(TextChecks::inked(text).translated(b->mapTo(&page, QPoint(0, 0))));
            const QColor face(faceColour(glyphs, glyphs.rect()));
            const QColor drawn = strongestPixel(glyphs, face);
            // The drawn colour is first turned into the one a thin stroke shows on an X11 screen
            // for this font, and that one is measured against the face.
            const double seen = luminanceContrast(x11Stroke(drawn, face, b->captionFont()), face);
            // Collects the captions that are too faint instead of stopping at the first, so one
            // failure names them all.
            if (seen < kReadableTextContrast)
                unread << QStringLiteral("%1 %2 on %3 shows %4:1").arg(b->label(), drawn.name(), face.name()).arg(seen, 0, 'f', 2);
        }
        QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QLatin1String(", "))));
    }

private:
    // The fullest pixel of a text: the one standing out of the face most.
    static QColor strongestPixel(const QImage &glyphs, const QColor &face)
    {
        // Starting from the face gives a contrast of 1:1, so any pixel that differs in brightness
        // wins, and an area without text returns the face itself.
        QColor best = face;
        for (int y = 0; y < glyphs.height(); ++y)
            for (int x = 0; x < glyphs.width(); ++x) {
                const QColor p = glyphs.pixelColor(x, y);
                if (contrastRatio(p.rgb(), face.rgb()) > contrastRatio(best.rgb(), face.rgb()))
                    best = p;
            }
        return best;
    }

    TestSettingsDir m_settings;
    // Made in initTestCase() and deleted in cleanupTestCase(). It stays null if the settings check
    // fails first, and deleting null does nothing.
    Zentor *m_window = nullptr;
};

HARLO_APP_TEST_MAIN(TestChannel_LineDlg)

#include "tst_Channel_LineDlg.moc"
