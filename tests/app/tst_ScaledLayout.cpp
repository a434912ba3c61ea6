// The pages and boxes at every scale start-up computes for laptop and
// desktop screens: the main window built at that scale as start-up builds
// it, each row of controls checked for what a reader needs: texts inside
// their widgets, controls clear of each other, slider handles inside their
// tracks, no font under the floor; and in the gray theme the black texts on
// its mid-gray faces read 4.5:1 where the floor makes their strokes thin.
#include "app/SetLanguage.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/CH_InRoute.h"
#include "channels/CH_OutRoute.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/UpgradeDlg.h"
#include "eq/BandCaptionColumn.h"
#include "eq/CCFStatic.h"
#include "eq/ClipForm.h"
#include "eq/EQForm.h"
#include "eq/EQGlobalForm.h"
#include "eq/InputEQForm.h"
#include "eq/SenForm.h"
#include "pages/DelayForm.h"
#include "pages/MixerForm.h"
#include "pages/SingleDelayForm.h"
#include "tests/TestSupport.h"
#include "tests/support/Contrast.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/SettledLook.h"
#include "tests/support/TextChecks.h"
#include "tests/support/UserDialogs.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"
#include "widgets/ComBoxBtn.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

struct Screen {
    const char *name;
    int width, height;
    double dpi = 96;
    float scale() const { return computeUiScale(dpi, width, height); }
};
// Every scale start-up hands out for these screens at 96 dpi: 0.55, 0.60,
// 0.65, 0.70, 0.80 and 1.0; and 1.6 on a 4K panel at 192 dpi.
const Screen kScreens[] = {{"1366x768", 1366, 768},   {"1440x900", 1440, 900},   {"1600x900", 1600, 900},
                           {"1680x1050", 1680, 1050}, {"1920x1080", 1920, 1080}, {"2560x1440", 2560, 1440},
                           {"3840x2160_192dpi", 3840, 2160, 192}};

// The output strips the design's row shows whole (2560x1440, scale 1):
// every scale shows as many.
constexpr int kWholeOutputStrips = 7;

// No text smaller, at any scale.
constexpr int kReadablePixels = 9;

// The blocks of painted text inside area of shot: runs of pixels apart from
// the area's face, split where a column or row of face lies between them.
QList<QRect> paintedTexts(const QImage &shot, const QRect &area)
{
    const QRect r = area.intersected(shot.rect());
    const QRgb face = faceColour(shot, r);
    const auto inked = [&](const QRect &part) {
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                if (contrastRatio(shot.pixel(x, y) & 0xFFFFFF, face) > 1.5)
                    return true;
        return false;
    };
    QList<QRect> blocks;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        if (!inked(QRect(r.left(), y, r.width(), 1)))
            continue;
        int bottom = y;
        while (bottom < r.bottom() && inked(QRect(r.left(), bottom + 1, r.width(), 1)))
            ++bottom;
        const auto column = [&](int x, int width) { return QRect(x, y, width, bottom - y + 1).intersected(r); };
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!inked(column(x, 1)))
                continue;
            int right = x;
            // A gap of a few columns still belongs to one label ("+12").
            while (right < r.right() && inked(column(right + 1, 3)))
                ++right;
            blocks << QRect(QPoint(x, y), QPoint(right, bottom));
            x = right;
        }
        y = bottom;
    }
    return blocks;
}

using LayoutChecks::inWindow;
using LayoutChecks::name;

// Shown direct children of panel overlap none of their shown siblings.
QStringList siblingsApart(const QWidget *panel)
{
    QStringList problems;
    const QList<QWidget *> kids = panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < kids.size(); ++i)
        for (int j = i + 1; j < kids.size(); ++j)
            if (!kids[i]->isHidden() && !kids[j]->isHidden() && kids[i]->geometry().intersects(kids[j]->geometry()))
                problems << QStringLiteral("%1 runs into %2").arg(name(kids[i]), name(kids[j]));
    return problems;
}

// A slider draws its whole handle at both ends of its travel, and the
// handle keeps off the given neighbours (siblings of the slider).
QStringList handleInside(PixmapSlider *slider, const QList<const QWidget *> &neighbours = {})
{
    QStringList problems;
    const int kept = slider->value();
    for (int v : {slider->minimum(), slider->maximum()}) {
        slider->setValue(v);
        const QRect thumb = slider->thumbRect();
        if (!slider->rect().contains(thumb))
            problems << QStringLiteral("%1 at %2: handle %3,%4 %5x%6 outside its %7x%8")
                            .arg(name(slider)).arg(v).arg(thumb.x()).arg(thumb.y()).arg(thumb.width())
                            .arg(thumb.height()).arg(slider->width()).arg(slider->height());
        const QRect drawn = thumb.translated(slider->pos());
        for (const QWidget *n : neighbours)
            if (drawn.intersects(n->geometry()))
                problems << QStringLiteral("%1 at %2: handle covers %3").arg(name(slider)).arg(v).arg(name(n));
    }
    slider->setValue(kept);
    return problems;
}

// Every shown text of root fits its widget and is at least the font floor.
QStringList textsFit(const QWidget *root)
{
    QStringList problems;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        // Hidden, or parked outside its parent where nobody sees it.
        if (!w->isVisibleTo(root->window()) || !w->parentWidget()->rect().intersects(w->geometry()))
            continue;
        int pixels = 0;
        if (const auto *button = qobject_cast<const myPushButton *>(w)) {
            if (button->captionText().isEmpty())
                continue;
            problems << LayoutChecks::captionFits(button);
            pixels = QFontInfo(button->captionFont()).pixelSize();
        } else if (const auto *label = qobject_cast<const QLabel *>(w)) {
            if (label->text().isEmpty())
                continue;
            if (label->wordWrap()) {
                // Wrapped lines must fit in height.
                const QRect text = LayoutChecks::labelTextRect(label);
                if (!inWindow(label).contains(text))
                    problems << QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
                                    .arg(name(label), LayoutChecks::plainText(label)).arg(text.width())
                                    .arg(text.height()).arg(label->width()).arg(label->height());
            } else {
                problems << LayoutChecks::labelFits(label);
            }
            pixels = QFontInfo(label->font()).pixelSize();
        } else if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
            if (edit->text().isEmpty())
                continue;
            const int need = edit->fontMetrics().horizontalAdvance(edit->text());
            const int room = edit->contentsRect().width();
            if (need > room)
                problems << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                                .arg(name(edit->parentWidget()), edit->text()).arg(need).arg(room);
            // A combo's text stands whole inside its face, clear of its border rows.
            if (const auto *combo = qobject_cast<const ComBoxBtn *>(edit->parentWidget())) {
                TextChecks::ShownText t;
                if (TextChecks::shownText(const_cast<QLineEdit *>(edit), &t)) {
                    const QRect ink = TextChecks::inked(t).translated(edit->pos());
                    if (!combo->rect().adjusted(0, 1, 0, -1).contains(ink))
                        problems << QStringLiteral("%1: \"%2\" glyphs at rows %3..%4 of its %5 px face")
                                        .arg(name(combo), edit->text()).arg(ink.top()).arg(ink.bottom())
                                        .arg(combo->height());
                }
            }
            pixels = QFontInfo(edit->font()).pixelSize();
        } else {
            continue;
        }
        if (pixels < kReadablePixels)
            problems << QStringLiteral("%1: text %2 px tall").arg(name(w)).arg(pixels);
    }
    return problems;
}

} // namespace

class tst_ScaledLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void fontFloor();
    void rowsLayOut_data();
    void rowsLayOut();
    void grayTextsRead_data();
    void grayTextsRead();

private:
    Zentor *window(float scale, int language, int theme = 0);
    QStringList topBar(Zentor *w);
    QStringList delayPage(Zentor *w);
    QStringList mixerPage(Zentor *w);
    QStringList outputBands(Zentor *w);
    QStringList outputStrips(Zentor *w);
    QStringList inputStrips(Zentor *w);
    QStringList crossoverPanels(Zentor *w);
    QStringList firmwareBox();
    QStringList aboutBox();
    QStringList dialogBox(const QString &which);

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    std::unique_ptr<Zentor> m_window;
    float m_windowScale = 0;
    int m_windowLanguage = 0;
    int m_windowTheme = 0;
    int m_windowBuilds = 0;
};

void tst_ScaledLayout::initTestCase()
{
    QVERIFY(m_settings.isValid());
    initParameterImage();
}

void tst_ScaledLayout::cleanup()
{
    g_uiScale = 1.0f;
}

void tst_ScaledLayout::cleanupTestCase()
{
    m_window.reset();
    g_languageCode = 2;
    SetLanguage::instance()->setLanguage(2);
    g_themeIndex = 0;
    applyTheme(0);
}

// Start-up builds the window once at its scale, language and theme.
Zentor *tst_ScaledLayout::window(float scale, int language, int theme)
{
    if (m_window && m_windowScale == scale && m_windowLanguage == language && m_windowTheme == theme)
        return m_window.get();
    m_window.reset();
    g_uiScale = scale;
    g_languageCode = language;
    SetLanguage::instance()->setLanguage(language);
    g_themeIndex = theme;
    applyTheme(theme);
    m_window = std::make_unique<Zentor>();
    ++m_windowBuilds;
    m_windowScale = scale;
    m_windowLanguage = language;
    m_windowTheme = theme;
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("main window not exposed");
    return m_window.get();
}

// Font sizes scale with the layout down to the floor and no further; a
// design size already below it is left alone.
void tst_ScaledLayout::fontFloor()
{
    for (const Screen &screen : kScreens) {
        const float s = screen.scale();
        for (int design : {12, 14, 16, 22})
            QVERIFY(scaledFontPixels(design, s) >= kReadablePixels);
        QCOMPARE(scaledFontPixels(40, s), qRound(40 * s));
    }
    QCOMPARE(scaledFontPixels(8, 0.55f), 8);
    QCOMPARE(scaledFontPixels(16, 2.0f), 32);
    // The style sheet: fonts floored, borders kept at 2 px, every other
    // length scaled as before.
    const QString sheet = QStringLiteral("QLabel { font-size: 14px; margin: 14px; }\n"
                                         "QPushButton#b { border: 2px solid; font: bold 12px; }");
    QCOMPARE(scaleStyleSheetPixels(sheet, 0.5),
             QStringLiteral("QLabel { font-size: 9px; margin: 7px; }\n"
                            "QPushButton#b { border: 2px solid; font: bold 9px; }"));
}

void tst_ScaledLayout::rowsLayOut_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("page");
    // The output bands last: the output page places some parts again a
    // second after it is built and after the cascade row changes (topBar),
    // by then it has.
    const char *pages[] = {"topBar",   "mixer",    "delay",        "outputStrips",  "inputStrips", "crossover",
                           "firmware", "about",    "linkSettings", "sourcePresets", "slotName",    "lock",
                           "transfer", "outputBands"};
    for (const Screen &screen : kScreens)
        for (int language : {2, 1})
            for (const char *page : pages)
                QTest::newRow(qPrintable(QStringLiteral("%1_%2_%3").arg(QLatin1String(screen.name),
                                                                        QLatin1String(language == 1 ? "en" : "zh"),
                                                                        QLatin1String(page))))
                    << screen.scale() << language << QString::fromLatin1(page);
}

void tst_ScaledLayout::rowsLayOut()
{
    QFETCH(float, scale);
    QFETCH(int, language);
    QFETCH(QString, page);
    Zentor *w = window(scale, language);
    g_uiScale = scale;
    QStringList problems;
    if (page == QLatin1String("topBar"))
        problems = topBar(w);
    else if (page == QLatin1String("delay"))
        problems = delayPage(w);
    else if (page == QLatin1String("mixer"))
        problems = mixerPage(w);
    else if (page == QLatin1String("outputBands"))
        problems = outputBands(w);
    else if (page == QLatin1String("outputStrips"))
        problems = outputStrips(w);
    else if (page == QLatin1String("inputStrips"))
        problems = inputStrips(w);
    else if (page == QLatin1String("crossover"))
        problems = crossoverPanels(w);
    else if (page == QLatin1String("firmware"))
        problems = firmwareBox();
    else if (page == QLatin1String("about"))
        problems = aboutBox();
    else
        problems = dialogBox(page);
    problems.removeDuplicates();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// The gray theme's black texts on its mid-gray faces (the window's body
// #8a8a8a, the curve rows, the group letters) and the small ones on its
// light faces, at the laptop scales where fonts stop at the floor and at
// the desktop one: each part's texts fit and read 4.5:1 on the window's own
// rendering, which draws these fonts as a screen does. Parts with texts of
// other kinds name the widgets they are about.
void tst_ScaledLayout::grayTextsRead_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("only"); // object-name prefix of the texts read; empty: all of the part
    const struct {
        const char *name, *tab, *part, *only;
    } parts[] = {
        {"preset slots", "QBtn_eq_gui", "window/widget_PG", ""},
        {"output crossover", "QBtn_eq_gui", "output/widget_hlp", ""},
        {"output band captions", "QBtn_eq_gui", "output/widget_EQ_CTRL", ""},
        {"output curve row", "QBtn_eq_gui", "output/QEQLine_Widget", ""},
        {"whole-unit band captions", "QBtn_setting", "wholeunit/widget_EQ_CTRL2", ""},
        {"whole-unit clip row", "QBtn_setting", "wholeunit/widget_global_clip", ""},
        {"input curve row", "QBtn_inputeq", "input/QEQLine_Widget", ""},
        {"input group letters", "QBtn_inputeq", "input/scrollArea", "QBtn_Groud_"},
        {"delay group letters", "QBtn_delay_gui", "delay/", "QBtn_Groud_"},
        {"output curve axes", "QBtn_eq_gui", "output/QOutputEQ_Map", ""},
        {"input curve axes", "QBtn_inputeq", "input/QInputEQ_Map", ""},
        {"whole-unit curve axes", "QBtn_setting", "wholeunit/QOutputEQ_Map", ""},
    };
    const Screen screens[] = {kScreens[0], kScreens[1], kScreens[2], kScreens[5]};
    for (const Screen &screen : screens)
        for (int language : {2, 1})
            for (const auto &p : parts)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(screen.name),
                                                                        QLatin1String(language == 1 ? "en" : "zh"),
                                                                        QLatin1String(p.name))))
                    << screen.scale() << language << QString::fromLatin1(p.tab)
                    << QString::fromLatin1(p.part) << QString::fromLatin1(p.only);
}

void tst_ScaledLayout::grayTextsRead()
{
    QFETCH(float, scale);
    QFETCH(int, language);
    QFETCH(QString, tab);
    QFETCH(QString, part);
    QFETCH(QString, only);
    Zentor *w = window(scale, language, 1);
    g_uiScale = scale;
    QTest::mouseClick(w->findChild<myPushButton *>(tab), Qt::LeftButton);
    // Off every button: the hover faces are not the ones asked about.
    QTest::mouseMove(w, QPoint(1, w->height() - 1));
    const QString pageName = part.section(QLatin1Char('/'), 0, 0);
    const QString partName = part.section(QLatin1Char('/'), 1);
    QWidget *page = pageName == QLatin1String("output")      ? static_cast<QWidget *>(g_outputEqPage)
                    : pageName == QLatin1String("wholeunit") ? static_cast<QWidget *>(g_eqGlobalForm)
                    : pageName == QLatin1String("input")     ? static_cast<QWidget *>(g_inputEqPage)
                    : pageName == QLatin1String("delay")     ? static_cast<QWidget *>(g_delayForm)
                                                             : static_cast<QWidget *>(w);
    QWidget *root = partName.isEmpty() ? page : page->findChild<QWidget *>(partName);
    QVERIFY2(root, qPrintable(part));
    QVERIFY(root->isVisible());
    // A new window's buttons and a page's parts settle from short timers.
    QVERIFY(lookSettled(root));
    const QImage shot = w->grab().toImage();
    QStringList problems;
    int read = 0;
    if (auto *curve = qobject_cast<CCFStatic *>(root)) {
        const QRect plot = curve->plotRect().translated(curve->mapTo(w, QPoint(0, 0)));
        const QRect whole(curve->mapTo(w, QPoint(0, 0)), curve->size());
        // The dB numbers left of the plot, the frequencies under it (the
        // two margins share a corner: a label in it counts once).
        QList<QRect> labels;
        for (const QRect &margin : {QRect(QPoint(whole.left(), plot.top() - 8), QPoint(plot.left() - 1, plot.bottom() + 8)),
                                    QRect(QPoint(plot.left() - 20, plot.bottom() + 1), whole.bottomRight())})
            for (const QRect &label : paintedTexts(shot, margin))
                if (std::none_of(labels.cbegin(), labels.cend(), [&](const QRect &l) { return l.intersects(label); }))
                    labels << label;
        for (const QRect &label : qAsConst(labels)) {
            ++read;
            const double contrast = textContrast(shot, label.adjusted(-2, -2, 2, 2));
            if (contrast < TextChecks::kLeastContrast)
                problems << QStringLiteral("axis text at %1,%2 %3x%4: contrast %5:1")
                                .arg(label.x()).arg(label.y()).arg(label.width()).arg(label.height())
                                .arg(contrast, 0, 'f', 2);
        }
    }
    for (const TextChecks::ShownText &t : TextChecks::shownTexts(root)) {
        if (!only.isEmpty() && !t.owner->objectName().startsWith(only))
            continue;
        ++read;
        problems << TextChecks::placeProblems(t, w) << TextChecks::contrastProblems(t, shot, w, QPoint(0, 0));
        // A painted caption takes its weight from the widget: its width is
        // measured in that weight, or a bold one may not fit.
        const QFont drawn = t.font.resolve(t.widget->font());
        if (drawn.weight() != t.font.weight())
            problems << QStringLiteral("%1: measured in weight %2, drawn in %3")
                            .arg(TextChecks::describe(t)).arg(t.font.weight()).arg(drawn.weight());
    }
    QVERIFY2(read > 0, "no text read");
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// Both rows of the bar, with the cascade switch a second unit shows.
QStringList tst_ScaledLayout::topBar(Zentor *w)
{
    {
        LinkDataGuard guard;
        g_cascadePresent = true;
    }
    w->refreshCascadeDisplay();
    QStringList problems;
    for (const char *bar : {"widget_topnav", "widget_top"})
        if (!lookSettled(w->findChild<QWidget *>(QLatin1String(bar))))
            problems << QStringLiteral("%1 never settled").arg(QLatin1String(bar));
    if (!w->findChild<QWidget *>(QStringLiteral("widget_MACLink"))->isVisible())
        problems << QStringLiteral("no cascade switch shown");
    problems << textsFit(w->findChild<QWidget *>(QStringLiteral("widget_topnav")))
             << textsFit(w->findChild<QWidget *>(QStringLiteral("widget_top")));
    {
        LinkDataGuard guard;
        g_cascadePresent = false;
    }
    w->refreshCascadeDisplay();
    return problems;
}

QStringList tst_ScaledLayout::delayPage(Zentor *w)
{
    QTest::mouseClick(w->findChild<myPushButton *>("QBtn_delay_gui"), Qt::LeftButton);
    if (!lookSettled(g_delayForm))
        return {QStringLiteral("the delay page never settled")};
    QStringList problems;
    int rows = 0;
    for (SingleDelayForm *row : w->findChildren<SingleDelayForm *>()) {
        if (!row->isVisible())
            continue;
        ++rows;
        QWidget *panel = row->findChild<QWidget *>(QStringLiteral("widget"));
        problems << siblingsApart(panel);
        if (!row->rect().contains(panel->geometry()))
            problems << QStringLiteral("%1: its controls overrun the row").arg(name(row));
        for (const char *side : {"Delay", "Gain"}) {
            const QWidget *down = panel->findChild<QWidget *>(QStringLiteral("QBtn_%1_Redu").arg(QLatin1String(side)));
            const QWidget *up = panel->findChild<QWidget *>(QStringLiteral("QBtn_%1_Add").arg(QLatin1String(side)));
            problems << handleInside(panel->findChild<PixmapSlider *>(QStringLiteral("QSlider_%1").arg(QLatin1String(side))),
                                     {down, up});
        }
        problems << textsFit(panel);
    }
    if (rows == 0)
        problems << QStringLiteral("no delay row shown");
    problems << textsFit(g_delayForm);
    return problems;
}

QStringList tst_ScaledLayout::mixerPage(Zentor *w)
{
    QTest::mouseClick(w->findChild<myPushButton *>("QBtn_mixer_gui"), Qt::LeftButton);
    MixerForm *mixer = g_mixerForm;
    QWidget *textArea = mixer->findChild<QWidget *>(QStringLiteral("widget_mixtextarea"));
    QLabel *lastName = mixer->findChild<QLabel *>(QStringLiteral("label_input_6"));
    // The lamps and selectors find their places a moment after the page shows.
    if (!lookSettled(mixer))
        return {QStringLiteral("the mixer page never settled")};
    const QList<SenForm *> &selectors = mixer->sensitivitySelectors();
    QStringList problems = LayoutChecks::mixerLamps(textArea);
    if (inWindow(selectors[3]).center().y() <= inWindow(lastName).top())
        problems << QStringLiteral("the sensitivity selectors stand above their rows");
    problems << textsFit(mixer);
    for (int i = 0; i < 8; ++i) {
        const auto *label = textArea->findChild<QLabel *>(QStringLiteral("label_input_%1").arg(i));
        if (inWindow(selectors[i / 2]).intersects(LayoutChecks::labelTextRect(label)))
            problems << QStringLiteral("the selector covers \"%1\"").arg(LayoutChecks::plainText(label));
    }
    problems << LayoutChecks::titleLamps(mixer->outputClips(), mixer->titleLabels().mid(1));
    return problems;
}

QStringList tst_ScaledLayout::outputBands(Zentor *w)
{
    QTest::mouseClick(w->findChild<myPushButton *>("QBtn_eq_gui"), Qt::LeftButton);
    // The captions follow their rows once the page has laid out.
    if (!lookSettled(g_outputEqPage))
        return {QStringLiteral("the output page never settled")};
    QStringList problems = LayoutChecks::bandRows(g_outputEqPage);
    problems << textsFit(g_outputEqPage);
    // Every box of every band strip whole in its strip.
    if (const QWidget *number = g_outputEqPage->findChild<QWidget *>(QStringLiteral("QLabel_EQ_Number")))
        problems << LayoutChecks::cutControls(number->parentWidget()->parentWidget());
    return problems;
}

QStringList tst_ScaledLayout::outputStrips(Zentor *w)
{
    QTest::mouseClick(w->findChild<myPushButton *>("QBtn_eq_gui"), Qt::LeftButton);
    if (!lookSettled(g_outputEqPage->stripScrollArea()))
        return {QStringLiteral("the output strip row never settled")};
    QStringList problems;
    const QWidget *view = g_outputEqPage->stripScrollArea()->viewport();
    int whole = 0;
    for (CH_OutRoute *strip : g_outputEqPage->m_outputStrips) {
        if (!strip || !strip->isVisible())
            continue;
        problems << handleInside(strip->findChild<PixmapSlider *>(QStringLiteral("QSlider_Gain")));
        problems << textsFit(strip);
        problems << LayoutChecks::cutControls(strip);
        whole += view->rect().contains(QRect(strip->mapTo(view, QPoint(0, 0)), strip->size())) ? 1 : 0;
    }
    if (whole != kWholeOutputStrips)
        problems << QStringLiteral("the strip row shows %1 strips whole, the design %2").arg(whole).arg(kWholeOutputStrips);
    return problems;
}

QStringList tst_ScaledLayout::inputStrips(Zentor *w)
{
    QTest::mouseClick(w->findChild<myPushButton *>("QBtn_inputeq"), Qt::LeftButton);
    // The strips, their band row and the volume column: not the curve,
    // which the page re-targets a moment after it is first shown.
    const QList<const QObject *> parts{g_inputEqPage->findChild<QWidget *>(QStringLiteral("scrollArea")),
                                       g_inputEqPage->findChild<QWidget *>(QStringLiteral("widget_InputEQ")),
                                       g_inputEqPage->findChild<QWidget *>(QStringLiteral("widget_maingain")),
                                       g_inputEqPage->findChild<BandCaptionColumn *>()};
    for (const QObject *part : parts)
        if (!part || !lookSettled(part))
            return {QStringLiteral("the input page's strips, bands or volume never settled")};
    QStringList problems;
    for (CH_InRoute *strip : g_inputEqPage->m_inputStrips) {
        if (!strip || !strip->isVisible())
            continue;
        auto *slider = strip->findChild<PixmapSlider *>(QStringLiteral("QSlider_Delay"));
        problems << handleInside(slider, {strip->findChild<QWidget *>(QStringLiteral("QBtn_Delay_Add")),
                                          strip->findChild<QWidget *>(QStringLiteral("QBtn_Delay_Redu"))});
    }
    // The strips, their band row and the volume column.
    problems << textsFit(g_inputEqPage);
    return problems;
}

QStringList tst_ScaledLayout::crossoverPanels(Zentor *w)
{
    QTest::mouseClick(w->findChild<myPushButton *>("QBtn_eq_gui"), Qt::LeftButton);
    QWidget *host = g_outputEqPage->findChild<QWidget *>(QStringLiteral("widget_hlp"));
    if (!lookSettled(host))
        return {QStringLiteral("the crossover panels never settled")};
    QStringList problems;
    int panels = 0;
    for (const QWidget *panel : host->findChildren<QWidget *>(QStringLiteral("HLP_Dlg"))) {
        ++panels;
        // Each side parks the other side's controls outside the panel.
        for (const QWidget *control : panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            const QRect g = control->geometry();
            if (!control->isHidden() && panel->rect().intersects(g) && !panel->rect().contains(g))
                problems << QStringLiteral("%1 is cut by its panel").arg(name(control));
        }
        problems << textsFit(panel);
    }
    if (panels != 2)
        problems << QStringLiteral("%1 crossover panels").arg(panels);
    return problems;
}

QStringList tst_ScaledLayout::firmwareBox()
{
    UpgradeDlg box;
    box.show();
    const auto *browse = box.findChild<myPushButton *>(QStringLiteral("m_bBrowse"));
    QStringList problems = textsFit(&box);
    // The face: the button as large as its scaled image.
    const QSize face = scaledByUi(QPixmap(g_themeButtonDir + QStringLiteral("filebrowe_normal"))).size();
    if (browse->size() != face)
        problems << QStringLiteral("browse button %1x%2, its face %3x%4")
                        .arg(browse->width()).arg(browse->height()).arg(face.width()).arg(face.height());
    if (!box.rect().contains(browse->geometry()))
        problems << QStringLiteral("browse button outside the box");
    if (browse->geometry().intersects(box.findChild<QWidget *>(QStringLiteral("m_EHexFile"))->geometry()))
        problems << QStringLiteral("browse button over the file field");
    return problems;
}

QStringList tst_ScaledLayout::aboutBox()
{
    // A connected unit's serial number, as its product line shows it.
    const QByteArray serial("SIM-HARLO-0001");
    quint8 *field = g_systemBlocks[0].bytes + SystemByte::SerialNumber;
    std::fill(field, g_systemBlocks[0].bytes + SystemByte::SerialNumberEnd, quint8(0));
    std::copy(serial.begin(), serial.end(), field);
    AboutDlg box;
    box.show();
    if (!QTest::qWaitForWindowExposed(&box))
        return {QStringLiteral("the about box not shown")};
    QStringList problems = textsFit(&box);
    problems << TextChecks::problems(QImage(), &box, QPoint(0, 0));
    for (const myPushButton *b : box.findChildren<myPushButton *>())
        if (b->isVisible() && !box.rect().contains(QRect(b->mapTo(&box, QPoint(0, 0)), b->size())))
            problems << QStringLiteral("%1 outside the box").arg(name(b));
    return problems;
}

// The other boxes a user opens: the link settings and the source presets
// from the options menu, the slot naming box, the lock box and the
// firmware transfer window. Their texts fit, whole in height too, and no
// control is cut by the box's edge.
QStringList tst_ScaledLayout::dialogBox(const QString &which)
{
    const std::unique_ptr<QDialog> box = makeUserDialog(which);
    if (!box)
        return {QStringLiteral("no box named %1").arg(which)};
    box->show();
    if (!QTest::qWaitForWindowExposed(box.get()))
        return {QStringLiteral("%1 not shown").arg(which)};
    QStringList problems = textsFit(box.get());
    problems << TextChecks::problems(QImage(), box.get(), QPoint(0, 0));
    // Rows laid out below the box's fixed size are left out on purpose
    // (the source presets' coaxial row): only a part the edge cuts counts,
    // by more than the pixel the transfer window's design gives its text.
    for (const QWidget *w : box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && box->rect().intersects(w->geometry())
            && !box->rect().adjusted(-1, -1, 1, 1).contains(w->geometry()))
            problems << QStringLiteral("%1 (%2,%3 %4x%5) cut by the box's edge (%6x%7)")
                            .arg(name(w)).arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                            .arg(box->width()).arg(box->height());
    return problems;
}

QTEST_MAIN(tst_ScaledLayout)
#include "tst_ScaledLayout.moc"
