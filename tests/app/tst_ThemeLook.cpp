// The main window as a reader sees it in each theme: texts on their faces
// read at 4.5:1, and a theme switch leaves the same screen as a fresh start.

#include "app/HarloApplication.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/OptionsMenuBtn.h"
#include "tests/TestSupport.h"
#include "tests/support/Contrast.h"
#include "tests/support/MsgBoxRecorder.h"
#include "channels/Channel_InLineDlg.h"
#include "channels/Channel_LineDlg.h"
#include "widgets/LineButton.h"
#include "widgets/myPushButton.h"

#include <QLabel>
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

// Opens the page by its tab button, as a user does.
void showPage(Zentor &window, int page)
{
    const char *buttons[] = {"QBtn_eq_gui", "QBtn_mixer_gui", "QBtn_inputeq", "QBtn_delay_gui"};
    auto *button = window.findChild<QPushButton *>(QLatin1String(buttons[page]));
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("mainTabWidget"));
    QVERIFY(button && tabs);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(tabs->currentIndex(), page);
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
    void switchGivesTheFreshLook_data();
    void switchGivesTheFreshLook();

private:
    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    std::unique_ptr<Zentor> m_window;
    int m_windowTheme = -1;
    std::unique_ptr<Zentor> m_fresh;
    std::unique_ptr<Zentor> m_switched;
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
    // One window per theme: the rows run theme by theme.
    if (!m_window || m_windowTheme != theme) {
        m_window.reset();
        g_themeIndex = theme;
        applyTheme(theme);
        m_window.reset(new Zentor);
        m_windowTheme = theme;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    Zentor &window = *m_window;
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
    const QImage shot = shotOf(&window, w);
    QRect inside = w->contentsRect().adjusted(2, 2, -2, -2);
    // The mixer's names end at the label's right edge, after their number
    // in the page's own grey.
    if (name.startsWith(QLatin1String("label_input_")))
        inside.setLeft(inside.left() + inside.width() * 11 / 20);
    // The curve's gain numbers stand left of its plot.
    if (className == QLatin1String("CCFStatic"))
        inside.setWidth(50);
    const double ratio = textContrast(shot, inside);
    QVERIFY2(ratio >= kReadableTextContrast,
             qPrintable(QStringLiteral("%1:1, face %2").arg(ratio, 0, 'f', 2).arg(QColor(faceColour(shot, inside)).name())));
}

void tst_ThemeLook::switchGivesTheFreshLook_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("parts"); // "class/object name"
    QTest::newRow("top bar and output page")
        << 0
        << QStringList{"PixmapSlider/QSlider_Gain", "PixmapSlider/QSlider_DB", "QLabel/label_CLIP_ICO",
                       "CCFStatic/QOutputEQ_Map", "myPushButton/QBtn_RL_Link", "myPushButton/QBtn_Encry",
                       "myPushButton/QB_UserID3", "QPushButton/btnMenu_Max", "Channel_LineDlg/QEQLine_Widget"};
    QTest::newRow("mixer page") << 1 << QStringList{"QWidget/widget_title", "QWidget/widget_mixtextarea"};
    QTest::newRow("input page") << 2
                                << QStringList{"QLabel/label_CLIP_ICO", "PixmapSlider/QSlider_DB",
                                               "myPushButton/QBtn_Groud_1"};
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

} // namespace

void tst_ThemeLook::switchGivesTheFreshLook()
{
    QFETCH(int, page);
    QFETCH(QStringList, parts);
    // One fresh gray window and one switched from dark, kept for all rows.
    if (!m_switched) {
        m_window.reset();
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
        showPage(*m_switched, page);
        auto *options = m_switched->findChild<OptionsMenuBtn *>(QStringLiteral("QB_Option_Menu"));
        QVERIFY(options);
        options->Slot_GrayTheme_Clicked();
        QTRY_COMPARE(g_themeDir, QStringLiteral(":/Theme/GrayTheme/"));
        auto *overlay = m_switched->findChild<QWidget *>(QStringLiteral("SwichGuiForm"));
        QTRY_VERIFY(!overlay || !overlay->isVisible());
    }
    Zentor &fresh = *m_fresh;
    Zentor &window = *m_switched;
    showPage(fresh, page);
    showPage(window, page);

    for (const QString &p : parts) {
        const QStringList cn = p.split('/');
        QWidget *want = part(&fresh, cn[0].toLatin1().constData(), cn[1]);
        QWidget *got = part(&window, cn[0].toLatin1().constData(), cn[1]);
        QVERIFY2(want && got, qPrintable(p));
        // Both pages place some parts from timers after they are shown: the
        // two agree once both have. A few antialiased pixels may differ; an
        // image of the other theme left behind differs in whole areas.
        const int allowed = got->width() * got->height() / 200;
        int off = 0;
        const bool same = QTest::qWaitFor([&] {
            off = differingPixels(shotOf(&window, got), shotOf(&fresh, want));
            return off <= allowed;
        });
        QVERIFY2(same, qPrintable(QStringLiteral("%1: %2 pixels differ").arg(p).arg(off)));
    }
}

int main(int argc, char **argv)
{
    HarloApplication app(argc, argv);
    releaseLinkDataLockWhileIdle();
    tst_ThemeLook test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ThemeLook.moc"
