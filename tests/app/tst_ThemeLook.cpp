// The main window as a reader sees it in each theme: texts on their faces
// read at 4.5:1, and a theme switch leaves the same screen as a fresh start.

#include "app/HarloApplication.h"
#include "app/SetLanguage.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/OptionsMenuBtn.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/Contrast.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/SettledLook.h"
#include "tests/support/TextChecks.h"
#include "tests/support/UserDialogs.h"
#include "channels/Channel_InLineDlg.h"
#include "channels/Channel_LineDlg.h"
#include "channels/CH_OutRoute.h"
#include "device/ChannelModel.h"
#include "dialogs/AdvDlg.h"
#include "eq/EQForm.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/LineButton.h"
#include "widgets/myPushButton.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

// The index-th shown widget of that class with that object name: on the
// shown page first, then anywhere in the window (the top bar).
QWidget *part(QWidget *window, const char *className, const QString &name, int index = 0)
{
    auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("mainTabWidget"));
    for (QWidget *scope : {tabs ? tabs->currentWidget() : nullptr, window}) {
        if (!scope)
            continue;
        int seen = 0;
        for (QWidget *w : scope->findChildren<QWidget *>(name))
            if (w->inherits(className) && w->isVisible() && seen++ == index)
                return w;
    }
    return nullptr;
}

// The window's own rendering (every parent's face included) under w.
QImage shotOf(QWidget *window, QWidget *w)
{
    return window->grab(QRect(w->mapTo(window, QPoint(0, 0)), w->size())).toImage();
}

// Opens the page by its tab button, as a user does, unless it is open.
void showPage(Zentor &window, int page)
{
    const char *buttons[] = {"QBtn_eq_gui", "QBtn_mixer_gui", "QBtn_inputeq", "QBtn_delay_gui", "QBtn_adv_gui", "QBtn_setting"};
    auto *button = window.findChild<QPushButton *>(QLatin1String(buttons[page]));
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("mainTabWidget"));
    QVERIFY(button && tabs);
    if (tabs->currentIndex() == page)
        return;
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(tabs->currentIndex(), page);
}

// Moves the pointer onto w as a user does; where another widget lies over
// its centre, w gets the enter event the pointer would give it.
void pointAt(QWidget *w)
{
    QWidget *window = w->window();
    QTest::mouseMove(window->windowHandle(), w->mapTo(window, w->rect().center()));
    if (!w->underMouse()) {
        QEnterEvent enter(QPointF(w->rect().center()), QPointF(w->rect().center()),
                          QPointF(w->mapToGlobal(w->rect().center())));
        QApplication::sendEvent(w, &enter);
    }
}

void pointAway(QWidget *window)
{
    QTest::mouseMove(window->windowHandle(), QPoint(1, window->height() - 1));
}

// Whether the button ever shows its selected face: commands, the
// dialogs' buttons among them, never do.
bool showsSelected(const QWidget *w)
{
    static const QSet<QString> commands = {QStringLiteral("QBtn_Reset_Link"), QStringLiteral("QBtn_EQ_Reset"),
                                           QStringLiteral("QBtn_undo"), QStringLiteral("QBtn_redo")};
    return qobject_cast<const myPushButton *>(w) && !commands.contains(w->objectName())
           && qobject_cast<const Zentor *>(w->window());
}

struct Look
{
    const char *className;
    const char *name;
    int index;
    int page;      // main tab holding it
    bool selected; // the button's active face
};

} // namespace

class tst_ThemeLook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // The windows live across rows: each row keeps its window's theme.
    void cleanupTestCase();
    void textsRead_data();
    void textsRead();
    // Every state a skinned text button shows, in both themes: normal,
    // under the pointer, selected, selected under the pointer, and pressed
    // for the buttons their style sheets paint.
    void everyButtonStateReads_data();
    void everyButtonStateReads();
    // The row under the pointer in a drop-down list and in a menu.
    void highlightedRowsRead_data();
    void highlightedRowsRead();
    // Buttons fitted to their captions (bridges, master and slave) show
    // their whole face, its border at both sides and air inside it.
    void fittedCaptionsKeepAir_data();
    void fittedCaptionsKeepAir();
    // Locked, the lock's notice covers every page, whatever floats over
    // the strips, and reads while the pages behind it do not.
    void lockCoversThePages_data();
    void lockCoversThePages();
    void switchGivesTheFreshLook_data();
    void switchGivesTheFreshLook();

private:
    Zentor &windowOfTheme(int theme, float scale = 1.0f);

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    std::unique_ptr<Zentor> m_window;
    int m_windowTheme = -1;
    float m_windowScale = 1.0f;
    std::unique_ptr<Zentor> m_fresh;
    std::unique_ptr<Zentor> m_switched;
    QSet<QString> m_buttonsRead;   // in m_window: one button of each kind
};

void tst_ThemeLook::initTestCase()
{
    QVERIFY(m_settings.isValid());
    g_uiScale = 1.0f;
    initParameterImage();
}

void tst_ThemeLook::cleanupTestCase()
{
    m_window.reset();
    m_switched.reset();
    m_fresh.reset();
    g_themeIndex = 0;
    applyTheme(0);
}

void tst_ThemeLook::textsRead_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("selected");
    const Look looks[] = {
        // Texts in channel colours: the mixer's input names ("1 高电平1" to
        // "12 光纤右") and the curve rows' shown buttons.
        {"QLabel", "label_input_0", 0, 1, false},  {"QLabel", "label_input_1", 0, 1, false},
        {"QLabel", "label_input_2", 0, 1, false},  {"QLabel", "label_input_3", 0, 1, false},
        {"QLabel", "label_input_4", 0, 1, false},  {"QLabel", "label_input_5", 0, 1, false},
        {"QLabel", "label_input_6", 0, 1, false},  {"QLabel", "label_input_7", 0, 1, false},
        {"QLabel", "label_input_8", 0, 1, false},  {"QLabel", "label_input_9", 0, 1, false},
        {"QLabel", "label_input_10", 0, 1, false}, {"QLabel", "label_input_11", 0, 1, false},
        {"QLabel", "label_title_0", 0, 1, false}, // "输入增益向导"
        {"Channel_LineDlg", "QEQLine_Widget", 3, 0, true}, // output curve row, CH4 shown
        {"Channel_LineDlg", "QEQLine_Widget", 8, 0, true},
        {"Channel_InLineDlg", "QEQLine_Widget", 2, 2, true}, // input curve row
        // White on the active faces.
        {"myPushButton", "QBtn_RL_Link", 0, 0, true},
        {"myPushButton", "QBtn_Encry", 0, 0, true},
        {"myPushButton", "QB_UserID1", 0, 0, true},
        {"myPushButton", "QCH_B_Pharse", 0, 0, true},
        {"myPushButton", "QBtn_PBTL_0", 0, 0, true},
        {"myPushButton", "QBtn_bypass", 0, 2, true},    // input strip "恢复"
        {"myPushButton", "QBtn_delaypass", 0, 3, true}, // delay page "重置"
        // Captions on the gray body and the top bar.
        {"QLabel", "label_Xover", 0, 0, false},
        {"QLabel", "EQ_Q_Title", 0, 0, false},
        {"QLabel", "EQ_dB_Title", 0, 0, false},
        {"CCFStatic", "QOutputEQ_Map", 0, 0, false}, // the gain axis numbers
        {"QLabel", "label_model_name", 0, 0, false},
        {"NumSpin", "spinBox_temp", 0, 0, false},
        {"myPushButton", "QB_UserID2", 0, 0, false},
    };
    for (int theme : {0, 1})
        for (const Look &l : looks)
            QTest::addRow("%s %s %s %d", theme ? "gray" : "dark", l.className, l.name, l.index)
                << theme << QString::fromLatin1(l.className) << QString::fromLatin1(l.name) << l.index << l.page
                << l.selected;
}

void tst_ThemeLook::textsRead()
{
    QFETCH(int, theme);
    QFETCH(QString, className);
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(int, page);
    QFETCH(bool, selected);
    Zentor &window = windowOfTheme(theme);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    showPage(window, page);
    QWidget *w = part(&window, className.toLatin1().constData(), name, className.startsWith("Channel_") ? 0 : index);
    QVERIFY2(w, qPrintable(className + " " + name));
    if (auto *row = qobject_cast<Channel_LineDlg *>(w))
        w = row->button(index);
    else if (auto *inputs = qobject_cast<Channel_InLineDlg *>(w))
        w = inputs->button(index);
    if (selected) {
        if (auto *line = qobject_cast<LineButton *>(w))
            QTest::mouseClick(line, Qt::LeftButton);
        else if (auto *button = qobject_cast<myPushButton *>(w))
            button->setSelected(true);
    }
    QTRY_VERIFY(w->isVisible());
    // Off the button: its hover face is not the one asked about.
    QTest::mouseMove(&window, QPoint(1, window.height() - 1));
    // The pages lay out and fill some parts from timers: the text is read
    // once they have run, once, as the user sees it from then on.
    QVERIFY(lookSettled(&window));
    QRect inside = w->contentsRect().adjusted(2, 2, -2, -2);
    // The curve's gain numbers stand left of its plot.
    if (className == QLatin1String("CCFStatic"))
        inside.setWidth(50);
    const QImage shot = shotOf(&window, w);
    // A text widget's own glyphs are read, so that nothing drawn behind
    // them (a lamp, a line) stands in for their strokes; the curve paints
    // its numbers itself.
    QWidget *drawn = w;
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        drawn = spin->findChild<QLineEdit *>();
    TextChecks::ShownText text;
    TextReading read;
    if (drawn && TextChecks::shownText(drawn, &text)) {
        // The mixer's names stand after their number in the page's own grey:
        // only the name's glyphs are read.
        if (name.startsWith(QLatin1String("label_input_"))) {
            const QLatin1String number("<font color='");
            QVERIFY2(text.richText.startsWith(number), qPrintable(text.richText));
            text.richText.replace(number.size(), 7, QStringLiteral("#00000000"));
        }
        read = readGlyphs(shot, TextChecks::glyphMask(text), drawn->mapTo(w, QPoint(0, 0)), w->rect());
    } else {
        read = readText(shot, inside);
    }
    QVERIFY2(read.ratio >= kReadableTextContrast,
             qPrintable(QStringLiteral("%1:1, text %2 on %3").arg(read.ratio, 0, 'f', 2)
                            .arg(QColor(read.text).name(), QColor(read.face).name())));
}

// One window per theme and scale: the rows run theme by theme.
Zentor &tst_ThemeLook::windowOfTheme(int theme, float scale)
{
    if (!m_window || m_windowTheme != theme || m_windowScale != scale) {
        m_window.reset();
        g_uiScale = scale;
        g_themeIndex = theme;
        applyTheme(theme);
        m_window.reset(new Zentor);
        m_windowTheme = theme;
        m_windowScale = scale;
        m_buttonsRead.clear();
        m_window->show();
    }
    return *m_window;
}

void tst_ThemeLook::everyButtonStateReads_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<float>("scale");
    QTest::addColumn<QString>("surface");   // a page by its index, or a dialog
    // At full size, and at a laptop's 1366x768, where captions are 9 px and
    // their thin strokes come out lighter than drawn.
    for (int theme : {0, 1})
        for (float scale : {1.0f, 0.55f})
            // The output page last: a new window's output page places some
            // parts a second after it is built, by then it has.
            for (const char *surface : {"1", "2", "3", "5", "0", "advanced", "firmware", "about", "choice", "lock",
                                        "linkSettings", "sourcePresets", "slotName", "copy"})
                QTest::addRow("%s %.2f %s", theme ? "gray" : "dark", double(scale), surface)
                    << theme << scale << QString::fromLatin1(surface);
}

void tst_ThemeLook::everyButtonStateReads()
{
    QFETCH(int, theme);
    QFETCH(float, scale);
    QFETCH(QString, surface);
    Zentor &window = windowOfTheme(theme, scale);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *root = &window;
    std::unique_ptr<QDialog> dialog;
    bool isPage = false;
    const int page = surface.toInt(&isPage);
    if (isPage) {
        showPage(window, page);
    } else {
        if (surface == QLatin1String("advanced")) {
            window.SLOT_Show_AdvDlg();
            root = window.advancedDialog();
        } else {
            dialog = makeUserDialog(surface);
            QVERIFY2(dialog, qPrintable(surface));
            dialog->show();
            root = dialog.get();
        }
        QVERIFY(QTest::qWaitForWindowExposed(root));
    }
    QVERIFY(lookSettled(root));   // pages place some parts from timers when shown

    QStringList problems;
    int read = 0;
    for (const TextChecks::ShownText &t : TextChecks::shownTexts(root)) {
        QWidget *button = t.owner;
        // The curve rows' buttons are painted in their channels' colours, not skinned.
        if (!(qobject_cast<QAbstractButton *>(button) || qobject_cast<ComBoxBtn *>(button))
            || qobject_cast<LineButton *>(button) || !button->isEnabled())
            continue;
        bool veiled = false;
        if (!TextChecks::coverProblems(t, root, &veiled).isEmpty() || veiled)
            continue;
        // One of each kind, by name and the classes around it: the strips
        // of a row share their faces.
        QString kind = button->objectName();
        for (const QWidget *w = button; w; w = w->parentWidget())
            kind += QLatin1Char('/') + QLatin1String(w->metaObject()->className());
        if (m_buttonsRead.contains(kind))
            continue;
        m_buttonsRead.insert(kind);
        auto *skinned = qobject_cast<myPushButton *>(button);
        const bool wasSelected = skinned && skinned->isSelected();
        const auto select = [&](bool on) {
            if (skinned)
                skinned->setSelected(on);
        };
        const auto readNow = [&](const char *state) {
            QCoreApplication::processEvents();
            const QPoint origin = button->mapTo(root, QPoint(0, 0));
            const QImage shot = root->grab(QRect(origin, button->size())).toImage();
            TextChecks::ShownText now;
            QVERIFY(TextChecks::shownText(t.widget, &now));
            for (const QString &p : TextChecks::contrastProblems(now, shot, root, -origin))
                problems << QStringLiteral("%1: %2").arg(QLatin1String(state), p);
            ++read;
        };
        pointAway(root);
        select(false);
        readNow("normal");
        pointAt(button);
        readNow("hover");
        auto *plain = qobject_cast<QPushButton *>(button);
        if (plain && !skinned) {
            plain->setDown(true);
            readNow("pressed");
            plain->setDown(false);
        }
        if (showsSelected(button)) {
            select(true);
            readNow("selected and hover");
            pointAway(root);
            readNow("selected");
        }
        pointAway(root);
        select(wasSelected);
    }
    if (auto *advanced = qobject_cast<AdvDlg *>(root))
        advanced->hide();
    for (const QString &p : qAsConst(problems))
        qWarning("%s", qPrintable(p));
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 of %2 button states do not read").arg(problems.size()).arg(read)));
}

void tst_ThemeLook::highlightedRowsRead_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<float>("scale");
    QTest::addColumn<bool>("menu");
    for (int theme : {0, 1})
        for (float scale : {1.0f, 0.55f})
            for (bool menu : {false, true})
                QTest::addRow("%s %.2f %s", theme ? "gray" : "dark", double(scale), menu ? "options menu" : "slope list")
                    << theme << scale << menu;
}

void tst_ThemeLook::highlightedRowsRead()
{
    QFETCH(int, theme);
    QFETCH(float, scale);
    QFETCH(bool, menu);
    Zentor &window = windowOfTheme(theme, scale);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    showPage(window, 0);
    QImage shot;
    QRect row;
    if (menu) {
        auto *options = window.findChild<OptionsMenuBtn *>(QStringLiteral("QB_Option_Menu"));
        QVERIFY(options && options->menu());
        QMenu *list = options->menu();
        list->popup(options->mapToGlobal(QPoint(0, options->height())));
        QVERIFY(QTest::qWaitForWindowExposed(list));
        QAction *first = list->actions().value(0);
        QVERIFY(first);
        list->setActiveAction(first);
        QCoreApplication::processEvents();
        shot = list->grab().toImage();
        row = list->actionGeometry(first);
        list->hide();
    } else {
        auto *slope = qobject_cast<ComBoxBtn *>(part(&window, "ComBoxBtn", QStringLiteral("QComBox_HiOct")));
        QVERIFY(slope && slope->count() > 2);
        slope->showPopup();
        QAbstractItemView *view = slope->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        const QModelIndex other = slope->model()->index(slope->currentIndex() == 1 ? 2 : 1, 0);
        view->setCurrentIndex(other);
        QCoreApplication::processEvents();
        shot = view->viewport()->grab().toImage();
        row = view->visualRect(other);
        slope->hidePopup();
    }
    const double ratio = textContrast(shot, row.adjusted(2, 1, -2, -1));
    QVERIFY2(ratio >= kReadableTextContrast,
             qPrintable(QStringLiteral("%1:1 on %2").arg(ratio, 0, 'f', 2).arg(QColor(faceColour(shot, row)).name())));
}

void tst_ThemeLook::fittedCaptionsKeepAir_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("language");
    for (int theme : {0, 1})
        for (float scale : {1.0f, 0.55f})
            for (int language : {1, 2})
                QTest::addRow("%s %.2f %s", theme ? "gray" : "dark", double(scale), language == 1 ? "en" : "zh")
                    << theme << scale << language;
}

namespace {

// Columns from the left (or right) end of the face's middle row that show
// its border; 0 when the face is cut off there.
int borderColumns(const QImage &face, bool fromLeft)
{
    const int y = face.height() / 2;
    const QRgb inside = face.pixel(face.width() / 2, y);
    const auto differs = [&](int x) {
        const QRgb p = face.pixel(x, y);
        return qAbs(qRed(p) - qRed(inside)) + qAbs(qGreen(p) - qGreen(inside)) + qAbs(qBlue(p) - qBlue(inside)) > 24;
    };
    int n = 0;
    while (n < face.width() / 2 && differs(fromLeft ? n : face.width() - 1 - n))
        ++n;
    return n;
}

} // namespace

void tst_ThemeLook::fittedCaptionsKeepAir()
{
    QFETCH(int, theme);
    QFETCH(float, scale);
    QFETCH(int, language);
    Zentor &window = windowOfTheme(theme, scale);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    g_cascadePresent = true;
    window.refreshCascadeDisplay();
    g_languageCode = language;
    SetLanguage::instance()->setLanguage(language);
    QStringList problems;
    const struct {
        int page;
        const char *name;
    } buttons[] = {{0, "QBtn_PBTL_0"}, {0, "QBtn_MAC1"}, {0, "QBtn_MAC2"}, {3, "QBtn_PBTL_0"}};
    for (const auto &b : buttons) {
        showPage(window, b.page);
        auto *button = qobject_cast<myPushButton *>(part(&window, "myPushButton", QLatin1String(b.name)));
        const QString name = QStringLiteral("%1 on page %2").arg(QLatin1String(b.name)).arg(b.page);
        QVERIFY2(button, qPrintable(name));
        // The strip row settles after the language's texts; the bridge is
        // then scrolled into view and read there.
        QScrollArea *row = g_outputEqPage->stripScrollArea();
        const bool inRow = b.page == 0 && button == g_outputEqPage->bridgeButton(0);
        const auto rowSettled = [&] {
            return lookSettled(&window, [&] {
                return !row->findChild<QObject *>(QStringLiteral("centreWhenShown"))
                       && !g_outputEqPage->scrollAnimationRunning();
            });
        };
        const bool wasSelected = button->isSelected();
        const QString text = button->captionText(), selectedText = button->selectedCaptionText();
        for (bool selected : {false, true}) {
            button->setSelected(selected);
            pointAway(&window);
            if (inRow) {
                QVERIFY2(rowSettled(), qPrintable(name));
                row->ensureWidgetVisible(button);
                QVERIFY2(rowSettled(), qPrintable(name));
                QVERIFY2(row->viewport()->rect().contains(QRect(button->mapTo(row->viewport(), QPoint()), button->size())),
                         qPrintable(name));
            }
            const QImage shown = shotOf(&window, button);
            button->setTexts(QString(), QString());
            const QImage face = shotOf(&window, button);
            button->setTexts(text, selectedText);
            int first = -1, last = -1;
            for (int x = 0; x < shown.width(); ++x)
                for (int y = 0; y < shown.height(); ++y)
                    if (contrastRatio(shown.pixel(x, y), face.pixel(x, y)) > 1.3) {
                        first = first < 0 ? x : first;
                        last = x;
                        break;
                    }
            const QString what = QStringLiteral("%1 \"%2\"%3").arg(name, selected ? selectedText : text,
                                                                   selected ? QStringLiteral(" (selected)") : QString());
            const int left = borderColumns(face, true), right = borderColumns(face, false);
            if (first < 0)
                problems << what + QStringLiteral(": no caption drawn");
            else if (left == 0 || right == 0)
                problems << what + QStringLiteral(": the face is cut at its %1").arg(left == 0 ? "left" : "right");
            else if (first - left < 2 || shown.width() - right - 1 - last < 2)
                problems << what + QStringLiteral(": %1 px between the border and the caption on the left, %2 on the right")
                                       .arg(first - left).arg(shown.width() - right - 1 - last);
        }
        button->setSelected(wasSelected);
    }
    g_cascadePresent = false;
    window.refreshCascadeDisplay();
    g_languageCode = 2;
    SetLanguage::instance()->setLanguage(2);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void tst_ThemeLook::lockCoversThePages_data()
{
    QTest::addColumn<int>("theme");
    QTest::newRow("dark") << 0;
    QTest::newRow("gray") << 1;
}

void tst_ThemeLook::lockCoversThePages()
{
    QFETCH(int, theme);
    Zentor &window = windowOfTheme(theme);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    showPage(window, 0);
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("mainTabWidget"));
    auto *lock = window.findChild<QLabel *>(QStringLiteral("LabelEncryDlg"));
    QVERIFY(tabs && lock && g_outputEqPage);
    // Pair 4/5 bridged: a button and an overlay float over the strip row.
    myPushButton *bridge = g_outputEqPage->bridgeButton(0);
    if (!bridge->isSelected())
        QTest::mouseClick(bridge, Qt::LeftButton);
    QVERIFY(bridge->isSelected());
    auto *overlay = g_outputEqPage->m_outputStrips[5]->findChild<QWidget *>(QStringLiteral("bridgedOverlay"));
    QVERIFY(overlay && overlay->isVisible());
    g_outputEqPage->stripScrollArea()->ensureWidgetVisible(bridge);
    const auto centreIn = [&](QWidget *w) { return w->mapTo(&window, w->rect().center()); };
    const auto pointedAt = [&](QWidget *w) { return window.childAt(centreIn(w)); };
    const QImage open = shotOf(&window, bridge);
    const double openCaption = textContrast(open, open.rect());

    setLockMarker(true);
    window.refreshAllPages(false);
    QVERIFY(g_deviceLocked && lock->isVisible());
    QCOMPARE(pointedAt(tabs->currentWidget()), lock);
    QCOMPARE(pointedAt(bridge), lock);
    QCOMPARE(pointedAt(overlay), lock);
    QCOMPARE(lock->geometry(), tabs->geometry());
    // The pages show through dimmed: the bridge caption that read before
    // no longer stands out, the lock's notice does.
    const double veiledCaption = textContrast(shotOf(&window, bridge), bridge->rect());
    QVERIFY2(veiledCaption < 2.0, qPrintable(QStringLiteral("the bridge caption reads %1:1 under the lock (%2:1 open)")
                                                 .arg(veiledCaption, 0, 'f', 2).arg(openCaption, 0, 'f', 2)));
    TextChecks::ShownText notice;
    QVERIFY(TextChecks::shownText(lock, &notice));
    const QRect ink = TextChecks::inked(notice).translated(lock->pos());
    const QImage shot = window.grab(ink.adjusted(-4, -4, 4, 4)).toImage();
    const double reads = textContrast(shot, shot.rect());
    QVERIFY2(reads >= kReadableTextContrast, qPrintable(QStringLiteral("the lock notice reads %1:1 on %2")
                                                            .arg(reads, 0, 'f', 2).arg(QColor(faceColour(shot, shot.rect())).name())));

    // Its place follows the page area through a resize (the window's
    // corner dragged out and back) and a page switch.
    const auto dragCorner = [&](const QPoint &by) {
        const QPoint corner(window.width() - 1, window.height() - 1);
        const QPoint global = window.mapToGlobal(corner);
        const auto send = [&](QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent e(type, window.mapFromGlobal(at), at, button, held, Qt::NoModifier);
            QCoreApplication::sendEvent(&window, &e);
        };
        send(QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, global + by, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, global + by, Qt::LeftButton, Qt::NoButton);
    };
    const QRect before = tabs->geometry();
    dragCorner(QPoint(60, 40));
    QTRY_VERIFY(tabs->geometry() != before);
    QCOMPARE(lock->geometry(), tabs->geometry());
    dragCorner(QPoint(-60, -40));
    QTRY_COMPARE(tabs->geometry(), before);
    QCOMPARE(lock->geometry(), tabs->geometry());
    showPage(window, 3);
    QCOMPARE(lock->geometry(), tabs->geometry());
    QCOMPARE(pointedAt(tabs->currentWidget()), lock);

    setLockMarker(false);
    window.refreshAllPages(false);
    QVERIFY(lock->isHidden());
    showPage(window, 0);
    QTest::mouseClick(bridge, Qt::LeftButton);
    QVERIFY(!bridge->isSelected());
}

void tst_ThemeLook::switchGivesTheFreshLook_data()
{
    QTest::addColumn<int>("page");          // main tab, or -1: the Advanced dialog
    QTest::addColumn<QStringList>("parts"); // "class/object name", a trailing * for a name's start
    QTest::newRow("top bar and output page")
        << 0
        << QStringList{"PixmapSlider/QSlider_Gain", "PixmapSlider/QSlider_DB", "QLabel/label_CLIP_ICO",
                       "CCFStatic/QOutputEQ_Map", "myPushButton/QBtn_RL_Link", "myPushButton/QBtn_Encry",
                       "myPushButton/QB_UserID*", "QPushButton/btnMenu_Max", "Channel_LineDlg/QEQLine_Widget",
                       "myPushButton/QBtn_PBTL_*", "myPushButton/QB_ByPass", "myPushButton/QBtn_EQ_Reset",
                       "HLP_Dlg/HLP_Dlg", "myPushButton/QBtn_eq_gui", "myPushButton/QBtn_delay_gui"};
    QTest::newRow("mixer page") << 1 << QStringList{"QWidget/widget_title", "QWidget/widget_mixtextarea",
                                                    "MixRouteWidget/MixRouteWidget_*", "MixControl/MixControl_*",
                                                    "CircularButton/QBtn_LMD*", "SenForm/SenForm", "ClipForm/ClipForm",
                                                    "myPushButton/*"};
    QTest::newRow("input page") << 2
                                << QStringList{"QLabel/label_CLIP_ICO", "PixmapSlider/QSlider_DB",
                                               "myPushButton/QBtn_Groud_*", "CH_InRoute/CH_InRoute",
                                               "InEQControls/InEQControls", "CCFStatic/QInputEQ_Map"};
    QTest::newRow("delay page")
        << 3
        << QStringList{"SingleDelayForm/SingleDelayForm_*", "PixmapSlider/QSlider_Delay", "PixmapSlider/QSlider_Gain",
                       "myPushButton/QBtn_CH_DelayBTN", "myPushButton/QBtn_Groud_*", "myPushButton/QCH_B_Mute",
                       "myPushButton/QCH_B_Pharse", "myPushButton/QBtn_delaypass", "CustomButton/QBtn_*",
                       "NumSpin/QSpin_DelayMS", "myPushButton/QBtn_PBTL_*", "myPushButton/QBtn_Reset_Link",
                       "ComBoxBtn/QCombox_DelayUint"};
    QTest::newRow("whole-unit page")
        << 5
        << QStringList{"CCFStatic/QOutputEQ_Map", "OutEQControls/OutEQControls", "PixmapSlider/QSlider_DB",
                       "myPushButton/QB_ByPass", "ClipForm/ClipForm", "QLabel/label_CLIP_ICO",
                       "MainGain_Dlg/widget_maingain", "PixmapSlider/QSlider_Gain", "PixmapSlider/QSlider_SubGain",
                       "myPushButton/QButton_*", "myPushButton/QBtn_EQ_*", "myPushButton/QBtn_undo",
                       "myPushButton/QBtn_redo"};
    QTest::newRow("Advanced dialog") << -1
                                     << QStringList{"AdvDlg/AdvDlg", "myPushButton/QBtn_Noise", "myPushButton/QBtn_AMP",
                                                    "NumSpin/QSpin_*", "QLabel/label_Noise*"};
}

namespace {

// Pixels of a that differ visibly from b; every pixel when the sizes differ.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            off += qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))), qAbs(qBlue(p) - qBlue(q))) > 24;
        }
    return off;
}

// Every shown widget of the part inside root (root itself too), in the
// order the two windows build them.
QList<QWidget *> partWidgets(QWidget *root, const QString &part)
{
    const QString className = part.section(QLatin1Char('/'), 0, 0);
    QString name = part.section(QLatin1Char('/'), 1);
    const bool prefix = name.endsWith(QLatin1Char('*'));
    if (prefix)
        name.chop(1);
    QList<QWidget *> found;
    QList<QWidget *> all = root->findChildren<QWidget *>();
    all.prepend(root);
    for (QWidget *w : qAsConst(all))
        if (w->isVisible() && w->inherits(className.toLatin1().constData())
            && (prefix ? w->objectName().startsWith(name) : w->objectName() == name))
            found << w;
    return found;
}

} // namespace

void tst_ThemeLook::switchGivesTheFreshLook()
{
    QFETCH(int, page);
    QFETCH(QStringList, parts);
    // One fresh gray window and one switched from dark, kept for all rows.
    if (!m_switched) {
        m_window.reset();
        g_uiScale = 1.0f;
        g_themeIndex = 1;
        applyTheme(1);
        m_fresh.reset(new Zentor);
        m_fresh->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fresh.get()));

        g_themeIndex = 0;
        applyTheme(0);
        m_switched.reset(new Zentor);
        m_switched->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_switched.get()));
        // The user is on the page when the theme changes.
        showPage(*m_switched, qMax(0, page));
        auto *options = m_switched->findChild<OptionsMenuBtn *>(QStringLiteral("QB_Option_Menu"));
        QVERIFY(options);
        options->Slot_GrayTheme_Clicked();
        QTRY_COMPARE(g_themeDir, QStringLiteral(":/Theme/GrayTheme/"));
        auto *overlay = m_switched->findChild<QWidget *>(QStringLiteral("SwichGuiForm"));
        QTRY_VERIFY(!overlay || !overlay->isVisible());
    }
    Zentor &fresh = *m_fresh;
    Zentor &window = *m_switched;
    QWidget *want = &fresh;
    QWidget *got = &window;
    if (page >= 0) {
        showPage(fresh, page);
        showPage(window, page);
    } else {
        fresh.SLOT_Show_AdvDlg();
        window.SLOT_Show_AdvDlg();
        want = fresh.advancedDialog();
        got = window.advancedDialog();
        QVERIFY(QTest::qWaitForWindowExposed(want) && QTest::qWaitForWindowExposed(got));
    }
    pointAway(&fresh);
    pointAway(&window);
    // Both place some parts from timers after they are shown: compared once
    // both have.
    QVERIFY(lookSettled(want));
    QVERIFY(lookSettled(got));
    const QImage wantShot = want->grab().toImage();
    const QImage gotShot = got->grab().toImage();

    QStringList problems;
    for (const QString &p : parts) {
        const QList<QWidget *> wanted = partWidgets(want, p);
        const QList<QWidget *> shown = partWidgets(got, p);
        QVERIFY2(!wanted.isEmpty(), qPrintable(p));
        QCOMPARE(shown.size(), wanted.size());
        for (int i = 0; i < wanted.size(); ++i) {
            const QRect wantRect(wanted[i]->mapTo(want, QPoint(0, 0)), wanted[i]->size());
            const QRect gotRect(shown[i]->mapTo(got, QPoint(0, 0)), shown[i]->size());
            // A few antialiased pixels may differ; an image of the other
            // theme left behind differs in whole areas.
            const int allowed = gotRect.width() * gotRect.height() / 200;
            const int off = differingPixels(gotShot.copy(gotRect), wantShot.copy(wantRect));
            if (off > allowed)
                problems << QStringLiteral("%1 #%2 (%3): %4 of %5 pixels differ")
                                .arg(p).arg(i).arg(shown[i]->objectName()).arg(off).arg(gotRect.width() * gotRect.height());
        }
    }
    if (page < 0) {
        want->hide();
        got->hide();
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

HARLO_APP_TEST_MAIN(tst_ThemeLook)
#include "tst_ThemeLook.moc"
