// The one screen check: drives the real main window against the simulated
// amplifier on a real X server (Xvfb, 2560x1440 at 96 dpi in scripts/test.sh),
// clicks through it as a user would and saves a capture of every page and
// main dialog into the working directory (the build tree). A capture whose
// area of interest is blank fails the check. Skips without DISPLAY.
//
// Pages add their own slot below: open the page as a user would, wait for
// it to settle, capture() it and require structure where it must show.
//
// The look table (looks) captures the main pages, the locked window and the
// dialogs once per theme and language, as look_<theme>_<language>_<page>.png,
// and reads every text of each capture (tests/support/TextChecks.h: inside
// its widget, clear of its siblings, 4.5:1 against its face) and finds no
// control cut by a widget around it; what else a
// reader needs of a widget there is one entry in lookChecks() under the page
// it shows on. On laptop screens of their own at the desktop's 96 dpi
// (1366x768, 1440x900, 1600x900: the app_screens_1366_*, _1440_ and
// _1600_x11 runs) the table runs again, its captures named
// look_<size>_<theme>_<language>_<page>.png. On a 4K screen at 192 dpi and
// on a 1920x1080 one (app_screens_2160_x11, app_screens_1080_x11) the pages
// run once per theme (ownScreenPages).
#include "app/HarloApplication.h"
#include "app/SetLanguage.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/CH_Map_Button.h"
#include "channels/CH_OutRoute.h"
#include "channels/Channel_LineDlg.h"
#include "channels/Channel_InLineDlg.h"
#include "widgets/LineButton.h"
#include "device/HID_UsbTool.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/HidTransport.h"
#include "device/LinkDataLock.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "pages/DelayForm.h"
#include "pages/MainGain_Dlg.h"
#include "widgets/ComBoxBtn.h"
#include "pages/MixControl.h"
#include "pages/MixRouteWidget.h"
#include "pages/MixerForm.h"
#include "device/ChannelModel.h"
#include "widgets/PixmapSlider.h"
#include "pages/SingleDelayForm.h"
#include "eq/CCFStatic.h"
#include "eq/EQFilter.h"
#include "eq/EQForm.h"
#include "eq/InEQControls.h"
#include "eq/InputEQForm.h"
#include "channels/CH_InRoute.h"
#include "eq/ClipForm.h"
#include "eq/EQGlobalForm.h"
#include "eq/OutEQControls.h"
#include "sim/SimulatedAmplifier.h"
#include "sim/SimulatorState.h"
#include "tests/TestSupport.h"
#include "tests/support/Contrast.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/SettledLook.h"
#include "tests/support/SimulatorPlug.h"
#include "tests/support/TextChecks.h"
#include "tests/support/UserDialogs.h"
#include "widgets/NumSpin.h"
#include "presets/PGForm.h"
#include "presets/PresetFileBtn.h"
#include "widgets/myPushButton.h"
#include "dialogs/AdvDlg.h"
#include "dialogs/EncryPwd_Dlg.h"
#include "dialogs/LoadDisplayDlg.h"
#include "dialogs/OptionsMenuBtn.h"
#include "dialogs/QMsgBox.h"
#include "dialogs/FileDialogs.h"
#include "device/MessageHelper.h"
#include "device/SettingsStore.h"

#include <QLabel>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QTreeView>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include "device/FirmwareFile.h"
#include "device/FirmwareParts.h"
#include "device/LinkTimings.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/UpgradeDlg.h"
#include "dialogs/UpgradeProcessDlg.h"
#include "tests/support/FirmwareBuilder.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

#include <cmath>
#include <functional>
#include <cstdio>

namespace {

constexpr int kLinkWaitMs = 20000;

// Runs `act` once from inside the loop of a menu or dialog being opened, as
// soon as `find` returns it shown and painted; a loaded machine may take
// long to show it, so the poll only gives up after a generous limit.
void whenShown(QTimer *poll, std::function<QWidget *()> find, std::function<void(QWidget *)> act)
{
    constexpr int kPollMs = 20;
    constexpr int kLimitMs = 20000;
    QObject::connect(poll, &QTimer::timeout, poll, [=, polls = 0]() mutable {
        QWidget *w = find();
        if (!w || !w->isVisible() || !w->windowHandle() || !w->windowHandle()->isExposed()) {
            if (++polls * kPollMs > kLimitMs)
                poll->stop();
            return;
        }
        poll->stop();
        w->repaint();
        QTest::qWait(100);
        act(w);
    });
    poll->start(kPollMs);
}

// Standard deviation of the grey values inside r: an empty or uniformly
// filled area is near 0, a drawn one is far from it.
double spread(const QImage &image, const QRect &r)
{
    const QRect area = r.intersected(image.rect());
    if (area.isEmpty())
        return 0.0;
    double sum = 0, sumSq = 0;
    const double n = double(area.width()) * area.height();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const double g = qGray(image.pixel(x, y)) / 255.0;
            sum += g;
            sumSq += g * g;
        }
    const double mean = sum / n;
    return std::sqrt(qMax(0.0, sumSq / n - mean * mean));
}

bool isForeground(QRgb p, QRgb face)
{
    return qAbs(qRed(p) - qRed(face)) + qAbs(qGreen(p) - qGreen(face)) + qAbs(qBlue(p) - qBlue(face)) > 90;
}

int foregroundPixels(const QImage &image, const QRect &r)
{
    const QRgb face = faceColour(image, r);
    const QRect area = r.intersected(image.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += isForeground(image.pixel(x, y), face) ? 1 : 0;
    return n;
}

// Runs of columns (first, last) with drawn pixels in the middle band of r,
// left to right; the band leaves out a face's border.
QVector<QPair<int, int>> drawnColumns(const QImage &image, const QRect &r)
{
    const QRgb face = faceColour(image, r);
    const int top = r.top() + r.height() / 4;
    const int bottom = r.bottom() - r.height() / 4;
    QVector<QPair<int, int>> runs;
    for (int x = r.left() + 2; x <= r.right() - 2; ++x) {
        bool drawn = false;
        for (int y = top; y <= bottom && !drawn; ++y)
            drawn = isForeground(image.pixel(x, y), face);
        if (!drawn)
            continue;
        if (!runs.isEmpty() && runs.last().second == x - 1)
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}

// What a reader needs of the window as it shows now, for any capture: the
// top bar's texts fit, and on the band pages, the mixer and the input page
// the captions stand level with their rows, texts fit and lamps and floating
// buttons keep clear of the texts beside them.
QStringList readerProblems(Zentor *window)
{
    QStringList problems;
    if (auto *slotRow = window->findChild<QWidget *>(QStringLiteral("widget_PG")))
        for (const myPushButton *b : slotRow->findChildren<myPushButton *>())
            problems << LayoutChecks::captionFits(b);
    if (auto *link = window->findChild<myPushButton *>(QStringLiteral("QBtn_LinkUSB")))
        problems << LayoutChecks::captionFits(link, link->captionText())
                 << LayoutChecks::captionFits(link, link->selectedCaptionText());
    switch (window->currentPage()) {
    case 0:
        problems << LayoutChecks::bandRows(g_outputEqPage)
                 << LayoutChecks::floatingButtonsClear(g_outputEqPage->stripScrollArea()->widget(),
                                                       QStringLiteral("QBtn_PBTL"));
        break;
    case 1:
        problems << LayoutChecks::mixerLamps(g_mixerForm->findChild<QWidget *>(QStringLiteral("widget_mixtextarea")))
                 << LayoutChecks::titleLamps(g_mixerForm->outputClips(), g_mixerForm->titleLabels().mid(1));
        break;
    case 2:
        problems << LayoutChecks::bandRows(g_inputEqPage)
                 << LayoutChecks::inputStrip(g_inputEqPage->m_inputStrips[0], g_uiScale);
        if (g_currentInputChannel == mapInputDisplayIndex(0))
            problems << LayoutChecks::firstStripWhole(g_inputEqPage->stripScrollArea());
        break;
    case 5:
        problems << LayoutChecks::bandRows(g_eqGlobalForm);
        break;
    default:
        break;
    }
    return problems;
}

// A title drag pulled far above the screen and below it: the top bar stays
// on the screen the window is on. The window goes back where it was.
QStringList dragProblems(Zentor *window)
{
    const QPoint start = window->pos();
    const QRect area = window->windowHandle()->screen()->availableGeometry();
    const QPoint grip(window->width() / 2, int(55 * g_uiScale));
    const QPoint pressed = window->mapToGlobal(grip);
    auto send = [window](QEvent::Type type, const QPoint &global, Qt::MouseButtons held) {
        QMouseEvent e(type, window->mapFromGlobal(global), global, Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &e);
    };
    QStringList problems;
    send(QEvent::MouseButtonPress, pressed, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(pressed.x(), area.top() - 200), Qt::LeftButton);
    if (window->y() < area.top())
        problems << QStringLiteral("dragged up, the window's top stands at %1, the screen's at %2")
                        .arg(window->y()).arg(area.top());
    send(QEvent::MouseMove, QPoint(pressed.x(), area.bottom() + 200), Qt::LeftButton);
    if (window->y() + int(60 * g_uiScale) > area.bottom() + 1)
        problems << QStringLiteral("dragged down, the title band starts at %1 below the screen's bottom %2")
                        .arg(window->y()).arg(area.bottom());
    send(QEvent::MouseMove, pressed, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, pressed, Qt::NoButton);
    window->move(start);
    return problems;
}

} // namespace

class ScreenChecks : public QObject
{
    Q_OBJECT
public:
    static QString s_lookTheme;   // "dark" or "gray": the look table of one theme only
    static bool s_sizeInNames;    // the look table's captures named after the screen's size

private slots:
    void initTestCase();
    void cleanupTestCase();
    void connectedWindow();
    void outputCurve();
    void outputStrips();
    void presetSlots();
    void inputSourceStrip();
    void optionsMenuOpen();
    void advancedSettingsDialog();
    void lockOverlayAndLockedDialog();
    void firmwareFileDialog();
    void aboutBox();
    void upgradeProgressMidTransfer();
    void outputEqPage();
    void delayPage();   // bridges a pair
    void inputEqPage();
    void volumePanel();
    void mixerPage();
    void wholeUnitEqPage();
    void outputEqBridged();
    // Every theme and language: the pages and dialogs a reader must read.
    void looks_data();
    void looks();
    // Run by screens of their own, 3840x2160 at 192 dpi and 1920x1080
    // (app_screens_2160_x11, app_screens_1080_x11); skipped elsewhere.
    void ownScreenPages_data();
    void ownScreenPages();
    void readersFindTextsInPlace();

private:
    // One capture of the look table and the checks that read it.
    struct Look {
        QImage shot;
        QString page;
        QString fileName;
        QWidget *widget = nullptr;   // the page or dialog captured
        bool checked = false;         // checked already, inside the dialog's own loop
    };
    void runChecks(const Look &look, bool wholeControls = false);
    void fileDialogLook(const QString &fileName, Look *look);
    // Per page the checks of what a reader needs; add a widget's check to
    // the list of the page it shows on.
    using LookCheck = std::function<void(ScreenChecks *, const Look &)>;
    static QList<QPair<QString, LookCheck>> lookChecks();
    void switchLook(int theme, int language);
    Look openLook(const QString &page, const QString &fileName);
    void runLookDialog(const QString &page, const QString &fileName, Look *look);
    // Fails unless the text inside widget stands out of its face by ratio.
    // inset: pixels of a border to leave out, which is no text.
    void requireReadable(const QImage &shot, QWidget *widget, const char *what, double ratio = 4.5, int inset = 0);
    void requireButtonsReadable(const Look &look);

    // Grabs the screen, saves it as fileName in the working directory.
    QImage capture(const QString &fileName);
    // Fails unless the widget's area of the capture is far from uniform.
    void requireStructure(const QImage &shot, QWidget *widget, const char *what);
    QRect screenRect(QWidget *widget) const;
    void clickTab(const char *buttonName);
    void settle(int ms = 600);
    // Runs the lock button; while its modal dialog is up, `during` runs and
    // then the password is typed and confirmed.
    void runLockDialog(const QByteArray &password, const std::function<void(QDialog *)> &during = {});

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    QByteArray m_lookPassword;   // the look table's lock, drawn per run
    SimulatedAmplifier *m_sim = nullptr;
    Zentor *m_window = nullptr;
};

QString ScreenChecks::s_lookTheme;
bool ScreenChecks::s_sizeInNames = false;

void ScreenChecks::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server");
    QVERIFY(m_settings.isValid());
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";
    for (int i = 0; i < 6; ++i)
        m_lookPassword.append(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)]);

    {
        LinkDataGuard guard;
        initParameterImage();
    }
    auto amp = std::make_unique<SimulatedAmplifier>();
    m_sim = amp.get();
    // The demo's tuned system, so the captures show more than flat defaults.
    QString why;
    QVERIFY2(SimulatorState::load(*m_sim, QStringLiteral(HARLO_DEMO_STATE), &why), qPrintable(why));
    // Pages seed the simulator here with what their capture should show.
    // Delay page: unit 1's outputs at staggered delays and gains, output 3
    // muted, output 7 inverted.
    {
        for (int c = 0; c < kUnitOutputs; ++c) {
            QByteArray r = amp->outputRecord(1, 0, c);   // the demo's tuning stays
            const int delay = c * 150 % 1921;
            const int gain = 600 - c * 15;
            r[OutputOffset::Delay] = char(delay & 0xFF);
            r[OutputOffset::Delay + 1] = char(delay >> 8);
            r[OutputOffset::Gain] = char(gain & 0xFF);
            r[OutputOffset::Gain + 1] = char(gain >> 8);
            r[OutputOffset::On] = char(c == 3 ? 0 : 1);
            r[OutputOffset::Phase] = char(c == 7 ? 1 : 0);
            amp->setOutputRecord(1, 0, c, r);
        }
    }

    // Whole-unit page: each unit's last record holds a tuned equaliser and
    // the open crossover the page keeps there (it writes 20 Hz / 20000 Hz on
    // every routing refresh, which a record holding other corners would turn
    // into a write and a custom preset).
    for (int unit : {1, 2}) {
        QByteArray r = amp->outputRecord(unit, 0, kUnitOutputs - 1);
        auto *out = reinterpret_cast<OutputChannelRecord *>(r.data());
        const int gains[10] = {640, 620, 590, 575, 600, 610, 630, 585, 600, 650};
        for (int b = 0; b < 10; ++b)
            out->bands[b].gain = quint16(gains[b]);
        out->crossover.highPassFrequency = 20;
        out->crossover.lowPassFrequency = 20000;
        amp->setOutputRecord(unit, 0, kUnitOutputs - 1, r);
    }

    // Output curve: a non-flat equaliser and both crossover corners on
    // output 0 of unit 1.
    {
        QByteArray record(reinterpret_cast<const char *>(g_workImage.outputBytes(0)), kOutputRecordSize);
        auto *out = reinterpret_cast<OutputChannelRecord *>(record.data());
        const int gains[kOutputEqBands] = {660, 640, 560, 600, 690, 530, 600, 620, 580, 650};
        for (int b = 0; b < kOutputEqBands; ++b) {
            out->bands[b].gain = quint16(gains[b]);
            out->bands[b].bandwidth = 90;
            out->bands[b].type = 0;
        }
        out->eqMode = 0;
        out->crossover = {60, 0, 3, 12000, 0, 3};
        m_sim->setOutputRecord(1, 0, 0, record);
    }
    // Output strips: output 1 clips a little, output 2 hard.
    QByteArray lamps(12, '\0');
    lamps[0] = char(0x06);
    lamps[2] = char(0x04);
    m_sim->setLampBytes(1, lamps);
    // Preset slots: four named slots of unit 1, group 3 current.
    m_sim->setPresetName(1, 1, "Rock");
    m_sim->setPresetName(1, 2, "Jazz");
    m_sim->setPresetName(1, 3, "Club Mix");
    m_sim->setPresetName(1, 4, "Bass Boost");   // ten characters
    m_sim->setPresetName(1, 5, QByteArray("\xc8\xcb\xc9\xf9"));   // "人声" in GBK
    m_sim->setSystemByte(1, SystemByte::CurrentPreset, 3);
    // Source presets: the high-level input brings the slot of ten characters.
    m_sim->setSystemByte(1, SystemByte::SourcePresets + 1, 4);
    // End of the preset slots.
    // Input EQ page: input 0 of unit 1 with a non-flat equaliser and a delay.
    {
        QByteArray record(reinterpret_cast<const char *>(g_workImage.inputBytes(0)), kInputRecordSize);
        auto *in = reinterpret_cast<InputChannelRecord *>(record.data());
        const int gains[kInputEqBands] = {660, 560, 690, 600, 540, 640};
        for (int b = 0; b < kInputEqBands; ++b) {
            in->bands[b].gain = quint16(gains[b]);
            in->bands[b].bandwidth = 60;
            in->bands[b].type = 0;
        }
        in->eqMode = 0;
        in->delay = 96;
        m_sim->setInputRecord(1, 0, 0, record);
    }
    HidTransport::install(std::move(amp));

    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    g_uiScale = computeUiScale(screen->logicalDotsPerInch(), area.width(), area.height(), screen->devicePixelRatio());
    applyTheme(0);

    m_window = new Zentor;
    qApp->installEventFilter(m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->SLOT_AutoConnectUSB();
    auto *name = m_window->findChild<QLabel *>("QLabel_CurEffName");
    QVERIFY(name);
    QTRY_VERIFY_WITH_TIMEOUT(!name->text().isEmpty(), kLinkWaitMs);
    // The demo chains a second unit, whose read brings the veil back once more.
    QTRY_VERIFY_WITH_TIMEOUT(g_cascadePresent, kLinkWaitMs);
    // The loading veil fades out.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kLinkWaitMs);
    settle(200);
}

void ScreenChecks::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
    HidTransport::install(nullptr);
}

QImage ScreenChecks::capture(const QString &fileName)
{
    QScreen *screen = m_window->windowHandle() ? m_window->windowHandle()->screen()
                                               : QGuiApplication::primaryScreen();
    const QImage shot = screen->grabWindow(0).toImage();
    if (!shot.save(fileName))
        qWarning("could not save %s", qPrintable(fileName));
    std::printf("capture: %s\n", qPrintable(fileName));
    return shot;
}

QRect ScreenChecks::screenRect(QWidget *widget) const
{
    const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
    const QScreen *screen = m_window->windowHandle()->screen();
    return QRect(topLeft - screen->geometry().topLeft(), widget->size());
}

void ScreenChecks::requireStructure(const QImage &shot, QWidget *widget, const char *what)
{
    QVERIFY2(widget, what);
    QVERIFY2(widget->isVisible(), what);
    const double s = spread(shot, screenRect(widget));
    std::printf("%s spread: %.4f\n", what, s);
    QVERIFY2(s > 0.02, qPrintable(QStringLiteral("%1 is blank").arg(QLatin1String(what))));
}

void ScreenChecks::clickTab(const char *buttonName)
{
    auto *button = m_window->findChild<myPushButton *>(QLatin1String(buttonName));
    QVERIFY2(button, buttonName);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    settle();
}

void ScreenChecks::settle(int ms)
{
    QTest::qWait(ms);
    QCoreApplication::processEvents();
}

void ScreenChecks::connectedWindow()
{
    const QImage shot = capture(QStringLiteral("connected_window.png"));
    requireStructure(shot, m_window, "the window");
    requireStructure(shot, m_window->findChild<QWidget *>("QBtn_LinkUSB"), "the link button");
    auto *link = m_window->findChild<myPushButton *>("QBtn_LinkUSB");
    QVERIFY2(link->isSelected(), "the link button does not show a connection");

    // A frameless window: its own buttons are the only way to minimise,
    // maximise and close, so each must show a drawing. The minimise dash
    // (10x2 at full size) shrinks with the window: 5x1 on a 1366x768 screen.
    const int least = qMax(4, qRound(8 * g_uiScale * g_uiScale));
    for (const char *name : {"btnMenu_Min", "btnMenu_Max", "btnMenu_Close"}) {
        QWidget *button = m_window->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(button && button->isVisible(), name);
        const int drawn = foregroundPixels(shot, screenRect(button));
        std::printf("%s: %d drawn pixels\n", name, drawn);
        QVERIFY2(drawn >= least, qPrintable(QStringLiteral("%1 shows nothing").arg(QLatin1String(name))));
    }

    // The lock button: padlock at the left, then a gap, then the caption.
    auto *lock = m_window->findChild<myPushButton *>("QBtn_Encry");
    QVERIFY(lock && lock->isVisible());
    const QVector<QPair<int, int>> runs = drawnColumns(shot, screenRect(lock));
    const int left = screenRect(lock).left();
    for (const auto &run : runs)
        std::printf("lock button drawn columns %d..%d\n", run.first - left, run.second - left);
    QVERIFY2(runs.size() >= 2, "the lock button shows no padlock and caption side by side");
    const int padlockEnd = runs.first().second;
    QVERIFY2(runs.first().first - left < lock->width() / 4, "no padlock at the lock button's left");
    QVERIFY2(runs.at(1).first - padlockEnd >= 3, "the caption touches the padlock");
    const int captionWidth = runs.last().second - runs.at(1).first + 1;
    QVERIFY2(captionWidth >= lock->height() / 2, "the lock caption is missing");
}

void ScreenChecks::outputCurve()
{
    clickTab("QBtn_eq_gui");
    auto *curve = g_outputEqPage->findChild<CCFStatic *>("QOutputEQ_Map");
    QVERIFY2(curve, "no curve on page 0");
    QTRY_VERIFY_WITH_TIMEOUT(curve->isVisible(), 2000);
    // Hover band 5 so the animated handle and its text show.
    const QRectF square = curve->mainFilter()->itemSquare(4);
    QTest::mouseMove(curve->window()->windowHandle(), curve->mapTo(curve->window(), square.center().toPoint()));
    settle();
    const QImage shot = capture(QStringLiteral("curve_output_page.png"));
    const QRect area = screenRect(curve);
    const QRect plot = curve->plotRect().translated(area.topLeft());
    const QImage picture = shot.copy(area);
    // The grid: the frame colour on a row of the 0 dB line.
    const QColor grid("#343434");
    const QColor line(g_channelColours.at(0));
    int gridPixels = 0, curvePixels = 0;
    const QImage plotImage = shot.copy(plot);
    for (int y = 0; y < plotImage.height(); ++y)
        for (int x = 0; x < plotImage.width(); ++x) {
            const QColor c = plotImage.pixelColor(x, y);
            const auto near = [&](const QColor &k, int tol) {
                return qAbs(c.red() - k.red()) + qAbs(c.green() - k.green()) + qAbs(c.blue() - k.blue()) < tol;
            };
            gridPixels += near(grid, 6) ? 1 : 0;
            curvePixels += near(line, 40) ? 1 : 0;
        }
    std::printf("curve %dx%d, plot %dx%d\n", curve->width(), curve->height(), plot.width(), plot.height());
    std::printf("curve area: %d grid pixels, %d curve pixels\n", gridPixels, curvePixels);
    QVERIFY2(gridPixels > plot.width() * 4, "the curve area has no grid");
    QVERIFY2(curvePixels > plot.width() / 2, "the curve area has no curve");
    QVERIFY(!picture.isNull());
    QCOMPARE(curve->mainFilter()->band(4).gain, 690);
}

void ScreenChecks::outputStrips()
{
    clickTab("QBtn_eq_gui");
    QVERIFY(g_outputEqPage);
    CH_OutRoute *third = g_outputEqPage->m_outputStrips[3];
    QTest::mouseClick(third->findChild<myPushButton *>("QButton_CH"), Qt::LeftButton);
    QTest::mouseClick(g_outputEqPage->m_outputStrips[2]->findChild<myPushButton *>("QCH_B_Mute"), Qt::LeftButton);
    QTest::mouseClick(g_outputEqPage->curveRow()->button(1), Qt::LeftButton);
    // Status polls light the clip lamps of outputs 2 and 3.
    for (int strip : {1, 2}) {
        auto *lamp = g_outputEqPage->m_outputStrips[strip]->findChild<QLabel *>("label_CLIP_ICO");
        QVERIFY(lamp);
        QTRY_VERIFY_WITH_TIMEOUT(lamp->pixmap(Qt::ReturnByValue).cacheKey() != g_clipIcons.at(0).cacheKey(),
                                 kLinkWaitMs);
    }
    settle(200);

    const QImage shot = capture(QStringLiteral("output_strips.png"));
    requireStructure(shot, g_outputEqPage->stripScrollArea(), "the strip row");
    requireStructure(shot, g_outputEqPage->m_outputStrips[0], "the first strip");
    requireStructure(shot, third, "the current strip");
    requireStructure(shot, g_outputEqPage->curveRow(), "the curve-visibility row");

    // The type menu, open on the current strip.
    auto *picker = third->findChild<CH_Map_Button *>("QB_CH_TypeName");
    double menuSpread = -1;
    QTimer poll;
    whenShown(&poll, [] { return QApplication::activePopupWidget(); }, [&](QWidget *popup) {
        const QImage menuShot = capture(QStringLiteral("output_strips_menu.png"));
        menuSpread = spread(menuShot, screenRect(popup));
        popup->close();
    });
    QTest::mouseClick(picker, Qt::LeftButton);
    std::printf("the type menu spread: %.4f\n", menuSpread);
    QVERIFY2(menuSpread > 0.02, "the type menu did not open or is blank");
}

// The slot row with the simulator's names and the current group selected,
// the open file menu, and the naming dialog reached by a slot's Save.
void ScreenChecks::presetSlots()
{
    auto *row = m_window->findChild<PGForm *>("widget_PG");
    QVERIFY(row);
    const QStringList names{"Rock", "Jazz", "Club Mix", "Bass Boost", "人声", "预置6"};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(row->slotButtons().at(i)->captionText(), names.at(i));
    QVERIFY(row->slotButtons().at(2)->isSelected());
    const QImage shot = capture(QStringLiteral("preset_slot_row.png"));
    const QRect topBar = screenRect(m_window->findChild<QWidget *>("widget_topnav"));
    shot.copy(topBar).save(QStringLiteral("preset_slot_row_topbar.png"));
    requireStructure(shot, row, "the preset slot row");
    for (myPushButton *b : row->slotButtons())
        requireStructure(shot, b, qPrintable(b->objectName()));

    // The file menu, captured while it is open.
    auto *fileButton = m_window->findChild<PresetFileBtn *>("QB_File_Menu");
    QVERIFY(fileButton);
    QTRY_VERIFY_WITH_TIMEOUT(fileButton->isEnabled() && fileButton->isVisible(), 8000);
    double menuSpread = -1;
    bool menuShown = false;
    // The menu runs its own loop: look until it is up (or 5 s have passed),
    // capture it and close it. On a slow machine the first press can be lost
    // to the popup still closing from the step before, so try a few times.
    for (int attempt = 1; attempt <= 3 && !menuShown; ++attempt) {
        menuSpread = -1;
        int polls = 0;
        bool opened = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            QMenu *menu = fileButton->menu();
            if (!menu->isVisible() && ++polls < 50)
                return;
            poll.stop();
            opened = menu->isVisible();
            settle(200);
            menuShown = menu->isVisible();
            const QImage open = capture(QStringLiteral("preset_file_menu.png"));
            menuSpread = spread(open, QRect(menu->pos() - m_window->windowHandle()->screen()->geometry().topLeft(),
                                            menu->size()));
            menu->close();
        });
        poll.start(100);
        QTest::mouseClick(fileButton, Qt::LeftButton, Qt::NoModifier, fileButton->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(menuSpread >= 0, 8000);
        if (!menuShown) {
            const QWidget *popup = QApplication::activePopupWidget();
            const QWidget *modal = QApplication::activeModalWidget();
            std::printf("file menu attempt %d: opened %d after %d polls, popup %s, modal %s, usb %d\n", attempt,
                        opened, polls, popup ? popup->metaObject()->className() : "none",
                        modal ? modal->metaObject()->className() : "none", int(g_usbConnected));
            settle(300);
        }
    }
    QVERIFY2(menuShown, "the file menu did not open");
    std::printf("the file menu spread: %.4f\n", menuSpread);
    QVERIFY2(menuSpread > 0.02, "the file menu is blank");

    // A slot's Save opens the naming dialog; it is captured, then cancelled.
    double dialogSpread = -1;
    QString dialogName;
    QTimer dialogPoll;
    whenShown(&dialogPoll, [] { return QApplication::activeModalWidget(); }, [&](QWidget *dialog) {
        dialogName = dialog->metaObject()->className();
        const QImage open = capture(QStringLiteral("preset_save_dialog.png"));
        const QRect area(dialog->mapToGlobal(QPoint(0, 0)) - m_window->windowHandle()->screen()->geometry().topLeft(),
                         dialog->size());
        dialogSpread = spread(open, area);
        open.copy(area).save(QStringLiteral("preset_save_dialog_crop.png"));
        if (auto *skip = dialog->findChild<QPushButton *>("QB_skip"))
            skip->click();
    });
    m_box.answerChoice(1);
    QTest::mouseClick(row->slotButtons().at(1), Qt::LeftButton, Qt::NoModifier,
                      row->slotButtons().at(1)->rect().center());
    QTRY_VERIFY(dialogSpread >= 0);
    QCOMPARE(dialogName, QStringLiteral("SaveDlg"));
    std::printf("the naming dialog spread: %.4f\n", dialogSpread);
    QVERIFY2(dialogSpread > 0.02, "the naming dialog is blank");
    // Cancelled: the current group stays selected.
    QVERIFY(row->slotButtons().at(2)->isSelected());
}

void ScreenChecks::inputSourceStrip()
{
    QWidget *strip = m_window->findChild<QWidget *>("widget_inputsource");
    QVERIFY(strip);
    const QImage shot = capture(QStringLiteral("top_bar_input_source_strip.png"));
    requireStructure(shot, strip, "the input source strip");
}

void ScreenChecks::optionsMenuOpen()
{
    auto *button = m_window->findChild<OptionsMenuBtn *>("QB_Option_Menu");
    QVERIFY(button);
    QImage shot;
    bool shown = false;
    // The menu runs its own loop; capture from inside it, then close it.
    QTimer poll;
    whenShown(&poll, [button] { return button->menu(); }, [&](QWidget *menu) {
        shown = true;
        shot = capture(QStringLiteral("options_menu_open.png"));
        menu->close();
    });
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QVERIFY2(shown, "the options menu did not open");
    const QPoint topLeft = button->mapToGlobal(QPoint(0, button->height()));
    const QRect menuRect(topLeft - m_window->windowHandle()->screen()->geometry().topLeft(), button->menu()->size());
    const double s = spread(shot, menuRect);
    std::printf("the options menu spread: %.4f\n", s);
    QVERIFY2(s > 0.02, "the options menu is blank");
}

void ScreenChecks::advancedSettingsDialog()
{
    m_window->SLOT_Show_AdvDlg();
    AdvDlg *dialog = m_window->advancedDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    settle();
    const QImage shot = capture(QStringLiteral("advanced_settings_dialog.png"));
    requireStructure(shot, dialog, "the advanced settings dialog");
    dialog->hide();
    settle(300);
}

void ScreenChecks::runLockDialog(const QByteArray &password, const std::function<void(QDialog *)> &during)
{
    QTimer poll;
    whenShown(&poll, [] { return qobject_cast<EncryPwd_Dlg *>(QApplication::activeModalWidget()); },
              [password, during](QWidget *shown) {
        auto *dialog = static_cast<EncryPwd_Dlg *>(shown);
        if (during)
            during(dialog);
        QTest::keyClicks(dialog->findChild<QLineEdit *>("QEdit_Encry"), QString::fromLatin1(password));
        QTest::mouseClick(dialog->findChild<QPushButton *>("QB_next"), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    auto *lock = m_window->findChild<myPushButton *>("QBtn_Encry");
    QTest::mouseClick(lock, Qt::LeftButton, Qt::NoModifier, lock->rect().center());
}

void ScreenChecks::lockOverlayAndLockedDialog()
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";
    QByteArray password;
    for (int i = 0; i < 6; ++i)
        password.append(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)]);
    runLockDialog(password);
    QVERIFY(g_deviceLocked);
    auto *overlay = m_window->findChild<QLabel *>("LabelEncryDlg");
    QTRY_VERIFY(overlay->isVisible());
    settle();
    QImage shot = capture(QStringLiteral("main_window_lock_overlay.png"));
    requireStructure(shot, m_window, "the locked window");

    bool captured = false;
    QString title, skipText;
    runLockDialog(password, [&](QDialog *dialog) {
        title = dialog->windowTitle();
        skipText = dialog->findChild<QPushButton *>("QB_skip")->text();
        shot = capture(QStringLiteral("lock_dialog_locked.png"));
        const double s = spread(shot, screenRect(dialog));
        std::printf("the locked lock dialog spread: %.4f\n", s);
        captured = s > 0.02;
    });
    QCOMPARE(title, QStringLiteral("解密"));
    QCOMPARE(skipText, QStringLiteral("清空数据"));
    QVERIFY2(captured, "the lock dialog is blank");
    QTRY_VERIFY(overlay->isHidden());
    QVERIFY(!g_deviceLocked);
}

// Modal dialogs are shown, not run, so the check never blocks.
void ScreenChecks::firmwareFileDialog()
{
    g_firmwareFilePath = QStringLiteral("/home/user/firmware/harlo_v1.05.bin");
    UpgradeDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    settle();
    const QImage shot = capture(QStringLiteral("upgrade_file_dialog.png"));
    requireStructure(shot, &dialog, "the firmware file dialog");
    requireStructure(shot, dialog.findChild<QWidget *>("m_bBrowse"), "the browse button");
}

void ScreenChecks::upgradeProgressMidTransfer()
{
    // A real transfer of a test-made file against the simulator, captured
    // from inside the progress window's modal loop once the bar stands past
    // a third. The restart pause is shortened; the upgrade ends the link.
    LinkTimings timings;
    timings.restartPauseMs = 200;
    LinkTimings::setForTests(timings);
    m_sim->setRestartAfterAnnounce(50);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("screen_check_firmware.bin"));
    QVERIFY(FirmwareBuilder().section("WMCU", firmwareData(48 * 3000, 1)).writeTo(path));

    QImage shot;
    QPointer<UpgradeProcessDlg> seen;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        UpgradeProcessDlg *d = m_window->upgradeProgressDialog();
        if (!d || !shot.isNull() || d->bar()->maximum() == 0 || d->bar()->value() * 3 < d->bar()->maximum())
            return;
        seen = d;
        shot = capture(QStringLiteral("upgrade_progress_mid_transfer.png"));
        requireStructure(shot, d, "the upgrade progress window");
    });
    watch.start(20);
    {
        LinkDataGuard guard;
        m_window->startFirmwareUpgrade(path);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_box.calls.size() > 0 && m_box.calls.last().text == QStringLiteral("固件更新完成"), 60000);
    watch.stop();
    QVERIFY2(!shot.isNull(), "the progress window was never captured mid-transfer");
    LinkTimings::setForTests(LinkTimings());
}

void ScreenChecks::aboutBox()
{
    AboutDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    settle();
    const QImage shot = capture(QStringLiteral("about_box.png"));
    requireStructure(shot, &dialog, "the about box");
    requireStructure(shot, dialog.findChild<QWidget *>("label_LOGO"), "the about logo");
}

void ScreenChecks::delayPage()
{
    clickTab("QBtn_delay_gui");
    QCOMPARE(m_window->currentPage(), 3);
    QVERIFY(g_delayForm && g_delayForm->isVisible());
    // The rows show what the simulator holds.
    QTRY_COMPARE(g_delayForm->row(2)->delaySpin()->value(), 300);
    // Bridge pair 4/5 as a user would: row 5 gets its veil.
    QTest::mouseClick(g_delayForm->bridgeButtons().first(), Qt::LeftButton);
    QTRY_VERIFY2(g_delayForm->row(5)->veil()->isVisible(), "the bridged second is not veiled");
    settle();
    const QImage shot = capture(QStringLiteral("delay_page.png"));
    requireStructure(shot, g_delayForm, "the delay page");
    requireStructure(shot, g_delayForm->row(0), "the CH1 delay row");
    requireStructure(shot, g_delayForm->bridgeButtons().first(), "the first bridge button");
}

// Page 0 as a whole: crossover panels, strip row, volume panel, the curve
// with its row and commands, and the ten band strips.
void ScreenChecks::outputEqPage()
{
    // The firmware upgrade before this ended the link: connect again by the
    // link button, as a user would, and wait for the read-all.
    auto *link = m_window->findChild<myPushButton *>("QBtn_LinkUSB");
    QVERIFY(link);
    if (!link->isSelected()) {
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->worker(), kLinkWaitMs);
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(link->isSelected(), kLinkWaitMs);
        auto *name = m_window->findChild<QLabel *>("QLabel_CurEffName");
        QTRY_VERIFY_WITH_TIMEOUT(!name->text().isEmpty(), kLinkWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(g_cascadePresent, kLinkWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kLinkWaitMs);
    }
    clickTab("QBtn_eq_gui");
    QVERIFY(g_outputEqPage);
    {
        LinkDataGuard guard;
        g_outputEqPage->setCurrentChannel(0);
    }
    settle(1200);
    QVERIFY2(link->isSelected(), "page 0 is not connected");
    const QImage shot = capture(QStringLiteral("output_eq_page.png"));
    requireStructure(shot, g_outputEqPage, "page 0");
    requireStructure(shot, g_outputEqPage->findChild<QWidget *>("QMainEQ_Child"), "the band-strip area");
    requireStructure(shot, g_outputEqPage->curve(), "the curve area");
    requireStructure(shot, g_outputEqPage->findChild<QWidget *>("widget_hlp"), "the crossover area");
    for (int i = 0; i < 10; ++i)
        QVERIFY2(g_outputEqPage->bandStrip(i)->isVisible(), "a band strip is hidden");
}

// Page 2 as a user opens it: the volume panel, the curve of input 0 with its
// row and commands, the six band strips and the input strip row.
void ScreenChecks::inputEqPage()
{
    clickTab("QBtn_inputeq");
    QCOMPARE(m_window->currentPage(), 2);
    QVERIFY(g_inputEqPage && g_inputEqPage->isVisible());
    auto *first = g_inputEqPage->m_inputStrips[0]->findChild<myPushButton *>("QButton_CH");
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, first->rect().center());
    QCOMPARE(g_currentInputChannel, 0);
    QTRY_COMPARE(g_inputEqPage->curve()->mainFilter()->band(2).gain, 690);
    settle(1200);
    const QImage shot = capture(QStringLiteral("input_eq_page.png"));
    requireStructure(shot, g_inputEqPage, "page 2");
    requireStructure(shot, g_inputEqPage->curve(), "the input curve area");
    requireStructure(shot, g_inputEqPage->findChild<QWidget *>("widget_InputEQ"), "the input band strips");
    requireStructure(shot, g_inputEqPage->stripScrollArea(), "the input strip row");
    for (int i = 0; i < 6; ++i)
        QVERIFY2(g_inputEqPage->bandStrip(i)->isVisible(), "a band strip is hidden");
}

// The output page's volume panel: main volume of the current source and the
// subwoofer volume, with the unit selector below. Saved cut to the panel.
void ScreenChecks::volumePanel()
{
    clickTab("QBtn_eq_gui");
    QVERIFY(g_outputEqPage);
    MainGain_Dlg *panel = g_outputEqPage->volumePanel();
    QTRY_VERIFY(panel->isVisible());
    settle(800);
    auto *main = panel->findChild<NumSpin *>("QSP_Gain");
    auto *sub = panel->findChild<NumSpin *>("QSP_SubGain");
    auto *mainOn = panel->findChild<myPushButton *>("QButton_GainMute");
    auto *subOn = panel->findChild<myPushButton *>("QButton_SubMute");
    auto *unit = panel->findChild<ComBoxBtn *>("QCombox_DelayUint");
    QVERIFY(main && sub && mainOn && subOn && unit);
    std::printf("volume panel: main %s (%d) on %d, sub %s over %d outputs, sub on %d, unit %s\n",
                qPrintable(main->text()), main->value(), int(mainOn->isSelected()), qPrintable(sub->text()),
                int(panel->subOutputs().size()), int(subOn->isSelected()), qPrintable(unit->currentText()));
    const QImage shot = capture(QStringLiteral("volume_panel.png"));
    shot.copy(screenRect(panel)).save(QStringLiteral("volume_panel.png"));
    requireStructure(shot, panel, "the volume panel");
    requireStructure(shot, panel->findChild<QWidget *>("widget_maingain"), "the main volume column");
    requireStructure(shot, panel->findChild<QWidget *>("widget_subGain"), "the subwoofer column");
    requireStructure(shot, panel->findChild<PixmapSlider *>("QSlider_Gain"), "the main volume slider");
    QVERIFY2(unit->isVisible(), "the unit row is hidden on the output page");
}

// The mixer page by its tab: captions, group switches, selectors and the
// strips; one cell switched off and one raised, as a user would.
void ScreenChecks::mixerPage()
{
    clickTab("QBtn_mixer_gui");
    QVERIFY(g_mixerForm && g_mixerForm->isVisible());
    MixRouteWidget *first = g_mixerForm->strip(0);
    QTest::mouseClick(first->cell(1)->onSwitch(), Qt::LeftButton);
    first->cell(2)->levelSlider()->setValue(104, true);
    settle(900);
    const QImage shot = capture(QStringLiteral("mixer_page.png"));
    requireStructure(shot, g_mixerForm, "the mixer page");
    requireStructure(shot, g_mixerForm->findChild<QWidget *>("widget_mixtextarea"), "the input captions");
    requireStructure(shot, first, "the first mixer strip");
    requireStructure(shot, g_mixerForm->groupSwitches().first(), "the first group switch");
    // The delay page bridged 4/5 before: output 5's strip is veiled.
    QVERIFY2(g_mixerForm->strip(5)->overlay()->isVisible() == isBridged(5, true), "the bridge veil");
}

// Page 5 opened by its tab: the unit-wide equaliser with its curve, band
// strips, volume panel and the row of clip indicators.
void ScreenChecks::wholeUnitEqPage()
{
    clickTab("QBtn_setting");
    QCOMPARE(m_window->currentPage(), 5);
    QVERIFY(g_eqGlobalForm && g_eqGlobalForm->isVisible());
    settle(1000);
    const QImage shot = capture(QStringLiteral("wholeunit_eq_page.png"));
    requireStructure(shot, g_eqGlobalForm, "page 5");
    requireStructure(shot, g_eqGlobalForm->findChild<QWidget *>("QOutputEQ_Map"), "the whole-unit curve");
    requireStructure(shot, g_eqGlobalForm->findChild<QWidget *>("QMainEQ_Child"), "the whole-unit band strips");
    requireStructure(shot, g_eqGlobalForm->findChild<QWidget *>("widget_global_clip"), "the clip indicator row");
    QVERIFY2(g_eqGlobalForm->findChild<QWidget *>("widget_maingain")->isVisible(), "no volume panel on page 5");
    for (int o = 0; o < 10; ++o)
        QVERIFY2(g_eqGlobalForm->clipForm(o)->isVisible(), "a clip indicator of the first unit is hidden");
}

// Page 0 with pair 4/5 bridged by its button and joint tuning on.
void ScreenChecks::outputEqBridged()
{
    clickTab("QBtn_eq_gui");
    QVERIFY(g_outputEqPage);
    myPushButton *bridge = g_outputEqPage->bridgeButton(0);
    QVERIFY(bridge && bridge->isVisible());
    if (!bridge->isSelected()) // the delay page may have bridged it already
        QTest::mouseClick(bridge, Qt::LeftButton);
    QTRY_VERIFY2(bridge->isSelected(), "pair 4/5 is not bridged");
    auto *link = m_window->findChild<myPushButton *>("QBtn_RL_Link");
    QVERIFY(link);
    if (!link->isSelected())
        QTest::mouseClick(link, Qt::LeftButton);
    QVERIFY2(link->isSelected(), "joint tuning did not start");
    settle(1200);
    // On a small screen the pair lies past the strips the row shows at
    // first: look where a user scrolls to.
    g_outputEqPage->stripScrollArea()->ensureWidgetVisible(bridge);
    settle();
    const QImage shot = capture(QStringLiteral("output_eq_bridged.png"));
    requireStructure(shot, g_outputEqPage, "the bridged output page");
    requireStructure(shot, bridge, "the bridge button");
    auto *overlay = g_outputEqPage->m_outputStrips[5]->findChild<QWidget *>("bridgedOverlay");
    QVERIFY2(overlay && overlay->isVisible(), "the bridged strip has no overlay");
    requireStructure(shot, g_outputEqPage->stripScrollArea(), "the strip row");
}

void ScreenChecks::requireReadable(const QImage &shot, QWidget *widget, const char *what, double ratio, int inset)
{
    QVERIFY2(widget && widget->isVisible(), what);
    const double r = textContrast(shot, screenRect(widget).adjusted(inset, inset, -inset, -inset));
    std::printf("%s contrast: %.2f\n", what, r);
    QVERIFY2(r >= ratio, qPrintable(QStringLiteral("%1 reads %2:1 against its face").arg(QLatin1String(what)).arg(r, 0, 'f', 2)));
}

// Message box buttons: each visible one readable, the hovered one too, and
// the focused one marked.
void ScreenChecks::requireButtonsReadable(const Look &look)
{
    QList<QPushButton *> shown;
    for (const char *name : {"QB_skip", "QB_cancel", "QB_next"}) {
        auto *b = look.widget->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(b, name);
        if (!b->isVisible())
            continue;
        shown.append(b);
        // Inside the border: the face and the caption only.
        const QRect inner = screenRect(b).adjusted(4, 4, -4, -4);
        const double r = textContrast(look.shot, inner);
        std::printf("%s %s%s text contrast: %.2f\n", name, b->underMouse() ? "(hovered) " : "",
                    b->hasFocus() ? "(focused) " : "", r);
        QVERIFY2(r >= 4.5, qPrintable(QStringLiteral("%1 text reads %2:1").arg(QLatin1String(name)).arg(r, 0, 'f', 2)));
    }
    QVERIFY2(shown.size() == 3, "the box does not show three buttons");
    // The focus ring: the focused button's border differs from the others'.
    QPushButton *focused = nullptr;
    QPushButton *other = nullptr;
    for (QPushButton *b : shown) {
        if (b->hasFocus())
            focused = b;
        else if (!b->underMouse())
            other = b;
    }
    QVERIFY2(focused && other, "no focused and plain button to compare");
    const auto edge = [&](QPushButton *b) { return look.shot.pixel(screenRect(b).topLeft() + QPoint(b->width() / 2, 1)); };
    std::printf("focus ring %06x, plain border %06x\n", edge(focused) & 0xFFFFFF, edge(other) & 0xFFFFFF);
    QVERIFY2(contrastRatio(edge(focused), edge(other)) > 1.5, "the focused button shows no focus mark");
}

QList<QPair<QString, ScreenChecks::LookCheck>> ScreenChecks::lookChecks()
{
    QList<QPair<QString, LookCheck>> checks;
    const auto add = [&](const char *page, LookCheck check) { checks.append({QLatin1String(page), std::move(check)}); };
    add("output", [](ScreenChecks *t, const Look &l) {
        t->requireReadable(l.shot, t->m_window->findChild<QWidget *>("QLOGO"), "the logo");
        t->requireReadable(l.shot, g_outputEqPage->curveRow()->button(4), "the CH5 curve button");
        t->requireReadable(l.shot, g_outputEqPage->bandStrip(1)->findChild<QLabel *>("QLabel_EQ_Number"),
                           "band number 2");
    });
    add("input", [](ScreenChecks *t, const Look &l) {
        t->requireReadable(l.shot, g_inputEqPage->curveRow()->button(3), "the fourth input's curve button");
        t->requireReadable(l.shot, g_inputEqPage->bandStrip(1)->findChild<QLabel *>("QLabel_EQ_Number"),
                           "input band number 2");
    });
    add("locked", [](ScreenChecks *t, const Look &l) {
        // Read around its glyphs: the rest of the label is the veiled page.
        auto *lock = t->m_window->findChild<QLabel *>("LabelEncryDlg");
        TextChecks::ShownText notice;
        QVERIFY(lock && lock->isVisible() && TextChecks::shownText(lock, &notice));
        const QRect ink = TextChecks::inked(notice).translated(t->screenRect(lock).topLeft()).adjusted(-4, -4, 4, 4);
        const double r = textContrast(l.shot, ink);
        std::printf("the lock notice contrast: %.2f\n", r);
        QVERIFY2(r >= 4.5, qPrintable(QStringLiteral("the lock notice reads %1:1").arg(r, 0, 'f', 2)));
    });
    add("sourcePresets", [](ScreenChecks *, const Look &l) {
        auto *box = l.widget->findChild<ComBoxBtn *>("comboBox_hilevel");
        QVERIFY(box);
        QCOMPARE(box->currentText(), QStringLiteral("Bass Boost"));
    });
    add("mixer", [](ScreenChecks *t, const Look &l) {
        t->requireReadable(l.shot, g_mixerForm->findChild<QLabel *>("label_title_1"), "the first mixer title");
    });
    add("wholeunit", [](ScreenChecks *t, const Look &l) {
        t->requireReadable(l.shot, g_eqGlobalForm->clipForm(1)->findChild<QLabel *>("label_RouteID"),
                           "the CH2 clip caption");
        t->requireReadable(l.shot, g_eqGlobalForm->bandStrip(1)->findChild<QLabel *>("QLabel_EQ_Number"),
                           "whole-unit band number 2");
    });
    add("msgbox", [](ScreenChecks *t, const Look &l) { t->requireButtonsReadable(l); });
    add("slotchoice", [](ScreenChecks *t, const Look &l) { t->requireButtonsReadable(l); });
    add("filedialog", [](ScreenChecks *t, const Look &l) {
        auto *dialog = qobject_cast<QFileDialog *>(l.widget);
        QVERIFY(dialog);
        auto *box = dialog->findChild<QDialogButtonBox *>("buttonBox");
        QVERIFY(box);
        // Open waits for a file to be chosen; a disabled button is not read.
        // Inside the buttons' 2 px border.
        if (box->button(QDialogButtonBox::Open)->isEnabled())
            t->requireReadable(l.shot, box->button(QDialogButtonBox::Open), "the file dialog's Open", 4.5, 3);
        t->requireReadable(l.shot, box->button(QDialogButtonBox::Cancel), "the file dialog's Cancel", 4.5, 3);
        t->requireReadable(l.shot, dialog->findChild<QLabel *>("fileTypeLabel"), "\"Files of type\"");
        auto *tree = dialog->findChild<QTreeView *>("treeView");
        QVERIFY(tree && tree->isVisible());
        const QRect firstRow = tree->visualRect(tree->model()->index(0, 0, tree->rootIndex()));
        const QRect onScreen(t->screenRect(tree->viewport()).topLeft() + firstRow.topLeft(),
                             QSize(tree->viewport()->width(), firstRow.height()));
        const double r = textContrast(l.shot, onScreen);
        std::printf("the file list contrast: %.2f\n", r);
        QVERIFY2(r >= 4.5, "the file list does not read against its face");
        // Every column holds its widest cell.
        for (int c = 1; c < tree->model()->columnCount(tree->rootIndex()); ++c) {
            if (tree->isColumnHidden(c))
                continue;
            const int wanted = static_cast<QAbstractItemView *>(tree)->sizeHintForColumn(c);
            std::printf("file column %d: %d of %d px\n", c, tree->columnWidth(c), wanted);
            QVERIFY2(tree->columnWidth(c) >= wanted, "a file column is cut");
        }
    });
    add("firmware", [](ScreenChecks *t, const Look &l) { t->requireStructure(l.shot, l.widget, "the firmware dialog"); });
    return checks;
}

void ScreenChecks::switchLook(int theme, int language)
{
    auto *options = m_window->findChild<OptionsMenuBtn *>("QB_Option_Menu");
    QVERIFY(options);
    if (g_themeIndex != theme) {
        {
            LinkDataGuard guard;
            QMetaObject::invokeMethod(options, theme == 1 ? "Slot_GrayTheme_Clicked" : "Slot_DarkTheme_Clicked");
        }
        auto *overlay = m_window->findChild<QWidget *>("SwichGuiForm");
        QTRY_VERIFY_WITH_TIMEOUT(!overlay || overlay->isHidden(), 8000);
        QTRY_COMPARE(g_themeIndex, theme);
    }
    if (g_languageCode != language) {
        LinkDataGuard guard;
        QMetaObject::invokeMethod(options, language == 1 ? "On_Open_Language_EN_Dlg" : "On_Open_Language_CN_Dlg");
    }
    QCOMPARE(g_languageCode, language);
}

ScreenChecks::Look ScreenChecks::openLook(const QString &page, const QString &fileName)
{
    Look look;
    look.page = page;
    look.fileName = fileName;
    const struct {
        const char *page;
        const char *tab;
    } tabs[] = {{"output", "QBtn_eq_gui"}, {"input", "QBtn_inputeq"}, {"delay", "QBtn_delay_gui"},
                {"mixer", "QBtn_mixer_gui"}, {"wholeunit", "QBtn_setting"}};
    for (const auto &t : tabs)
        if (page == QLatin1String(t.page)) {
            clickTab(t.tab);
            look.widget = m_window->findChild<QTabWidget *>("mainTabWidget")->currentWidget();
            // The page's own work, then the X server's drawing of it.
            if (!lookSettled(m_window))
                qWarning("the window did not settle");
            settle(200);
            look.shot = capture(fileName);
            return look;
        }
    runLookDialog(page, fileName, &look);
    return look;
}

// The dialogs are shown (or run from a timer inside their own loop) and
// captured cut to themselves.
void ScreenChecks::runLookDialog(const QString &page, const QString &fileName, Look *look)
{
    const auto shoot = [&](QWidget *dialog) {
        if (!lookSettled(dialog))
            qWarning("%s did not settle", dialog->metaObject()->className());
        settle(300);
        look->widget = dialog;
        look->shot = capture(fileName);
        look->shot.copy(screenRect(dialog)).save(fileName);
    };
    if (page == QLatin1String("msgbox") || page == QLatin1String("slotchoice")) {
        const bool slot = page == QLatin1String("slotchoice");
        auto *box = new QMsgBox(nullptr, slot ? QCoreApplication::translate("PGForm", "请选择操作方式")
                                              : QCoreApplication::translate("Zentor", "数据已加密"),
                                slot ? 2 : 1, slot ? MsgBoxButtonMode::RecallSaveDelete : 3, 0);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        box->activateWindow();
        auto *next = box->findChild<QPushButton *>("QB_next");
        auto *skip = box->findChild<QPushButton *>("QB_skip");
        // As it opens: the ring must already be on the button Return presses.
        // From outside onto Skip: the pointer may already rest where it lies.
        QTest::mouseMove(box->windowHandle(), QPoint(2, 2));
        QTest::mouseMove(box->windowHandle(), skip->mapTo(box, skip->rect().center()));
        QTRY_VERIFY(skip->underMouse() && next->hasFocus());
        shoot(box);
        return;
    }
    if (page == QLatin1String("filedialog")) {
        fileDialogLook(fileName, look);
        return;
    }
    if (page == QLatin1String("locked")) {
        // Locked as a user locks it, over the output page; looks() unlocks.
        clickTab("QBtn_eq_gui");
        runLockDialog(m_lookPassword);
        auto *lock = m_window->findChild<QLabel *>("LabelEncryDlg");
        QTRY_VERIFY(g_deviceLocked && lock && lock->isVisible());
        // The lock's own transfer shows the veil for a moment, after the
        // notice: the look is the one that stays once the link is idle.
        QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kLinkWaitMs);
        settle(300);
        look->widget = lock;
        look->shot = capture(fileName);
        return;
    }
    if (page == QLatin1String("firmware") || page == QLatin1String("about") || page == QLatin1String("linkSettings")
        || page == QLatin1String("sourcePresets") || page == QLatin1String("slotName")) {
        g_firmwareFilePath = QStringLiteral("/home/user/firmware/harlo_v1.05.bin");
        QDialog *dialog = nullptr;
        {
            LinkDataGuard guard;   // built from the image, as a click builds it
            dialog = makeUserDialog(page).release();
        }
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        shoot(dialog);
        return;
    }
    if (page == QLatin1String("advanced")) {
        {
            LinkDataGuard guard;
            m_window->SLOT_Show_AdvDlg();
        }
        QVERIFY(QTest::qWaitForWindowExposed(m_window->advancedDialog()));
        shoot(m_window->advancedDialog());
        return;
    }
    QFAIL(qPrintable(QStringLiteral("no look named %1").arg(page)));
}

void ScreenChecks::looks_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("page");
    const struct {
        const char *name;
        int theme, language;
    } looks[] = {{"dark_zh", 0, 2}, {"dark_en", 0, 1}, {"gray_zh", 1, 2}, {"gray_en", 1, 1}};
    for (const auto &l : looks) {
        if (!s_lookTheme.isEmpty() && !QLatin1String(l.name).startsWith(s_lookTheme + QLatin1Char('_')))
            continue;
        for (const char *page : {"output", "input", "delay", "mixer", "wholeunit", "locked", "msgbox", "slotchoice",
                                 "filedialog", "firmware", "about", "advanced", "linkSettings", "sourcePresets", "slotName"})
            QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(QLatin1String(l.name), QLatin1String(page))))
                << l.theme << l.language << QString::fromLatin1(page);
    }
}

void ScreenChecks::looks()
{
    QFETCH(int, theme);
    QFETCH(int, language);
    QFETCH(QString, page);
    switchLook(theme, language);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString size = s_sizeInNames ? QStringLiteral("%1x%2_").arg(screen.width()).arg(screen.height()) : QString();
    const QString fileName = QStringLiteral("look_%1%2.png").arg(size, QLatin1String(QTest::currentDataTag()));
    const Look look = openLook(page, fileName);
    QVERIFY2(look.widget || look.checked, "nothing captured");
    if (!look.checked)
        runChecks(look);
    if (page == QLatin1String("locked")) {
        runLockDialog(m_lookPassword);
        QTRY_VERIFY(!g_deviceLocked);
    }
    if (look.widget && look.widget->isWindow())
        look.widget->close();
    settle(200);
}

// The pages once per theme at a scale above 1 (1.6 on a 4K screen at
// 192 dpi) and at 0.8 (every 1920x1080 screen at 96 dpi): every text
// whole and in place, no control cut by a widget around it.
void ScreenChecks::ownScreenPages_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("page");
    for (int theme : {0, 1})
        for (const char *page : {"output", "input", "delay", "mixer", "wholeunit"})
            QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(QLatin1String(theme == 0 ? "dark" : "gray"),
                                                                 QLatin1String(page))))
                << theme << QString::fromLatin1(page);
}

void ScreenChecks::ownScreenPages()
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    if (screen != QSize(1920, 1080) && screen != QSize(3840, 2160))
        QSKIP("runs on a 3840x2160 or 1920x1080 screen of its own");
    QFETCH(int, theme);
    QFETCH(QString, page);
    switchLook(theme, 1);
    const QString fileName = QStringLiteral("look_%1x%2_%3_en_%4.png")
                                 .arg(screen.width()).arg(screen.height())
                                 .arg(QLatin1String(theme == 0 ? "dark" : "gray"), page);
    const Look look = openLook(page, fileName);
    runChecks(look, true);
    const QStringList placed = readerProblems(m_window);
    QVERIFY2(placed.isEmpty(), qPrintable(placed.join('\n')));
}

namespace {

// A text problem by capture, widget, text and rule, without the figures,
// which move a little between runs on gradient faces; a cut control by
// capture, control and the widget that cuts it.
QString problemKey(const QString &capture, const QString &problem)
{
    const int at = problem.indexOf(QLatin1String("\": "));
    if (at < 0)
        return capture + QLatin1Char('\t') + problem.left(problem.lastIndexOf(QLatin1String(": ")));
    return capture + QLatin1Char('\t') + problem.left(at + 3) + problem.mid(at + 3).section(QLatin1Char(' '), 0, 0);
}

// Problems still open, one key a line: they are printed, not failed, so that
// every other text keeps failing the check; a mended one is reported as gone.
const QSet<QString> &knownProblems()
{
    static const QSet<QString> known = [] {
        QSet<QString> keys;
        QFile file(QFINDTESTDATA("known_text_problems.txt"));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
                if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                    keys.insert(line);
        return keys;
    }();
    return known;
}

} // namespace

// The page's own checks, then every text of the window or dialog captured
// and, with wholeControls, every control of it: none shown only in part.
void ScreenChecks::runChecks(const Look &look, bool wholeControls)
{
    QWidget *root = look.widget && look.widget->isWindow() ? look.widget : m_window;
    QElapsedTimer reading;
    reading.start();
    QStringList found = TextChecks::problems(look.shot, root, screenRect(root).topLeft());
    const int textCount = found.size();
    if (wholeControls)
        found << LayoutChecks::cutControls(root);
    QStringList texts, cut;
    QSet<QString> seen;
    for (int i = 0; i < found.size(); ++i) {
        const QString &problem = found.at(i);
        const bool text = i < textCount;
        const QString key = problemKey(look.fileName, problem);
        seen.insert(key);
        const bool known = knownProblems().contains(key);
        std::printf("%s%s in %s: %s\n", known ? "known " : "", text ? "text problem" : "cut control",
                    qPrintable(look.fileName), qPrintable(problem));
        if (!known)
            (text ? texts : cut) << problem;
    }
    for (const QString &key : knownProblems())
        if (key.startsWith(look.fileName + QLatin1Char('\t')) && !seen.contains(key))
            std::printf("known problem gone: %s\n", qPrintable(key));
    std::printf("texts of %s read in %lld ms\n", qPrintable(look.fileName), reading.elapsed());
    for (const auto &check : lookChecks())
        if (check.first == look.page) {
            check.second(this, look);
            if (QTest::currentTestFailed())
                return;
        }
    QVERIFY2(texts.isEmpty(), qPrintable(QStringLiteral("%1 texts a reader cannot read in place").arg(texts.size())));
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 controls shown only in part").arg(cut.size())));
}

// Qt's own open dialog through the program's hook, on a folder with two
// presets: captured and checked from inside its loop, then a name is typed
// until the completer lists it and Open is clicked once.
void ScreenChecks::fileDialogLook(const QString &fileName, Look *look)
{
    QTemporaryDir dir;
    for (const char *name : {"Bass Boost.qxsh", "harlo-demo.qxsh"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("preset");
    }
    installQFileDialogHook();
    bool opened = false;
    double completerReads = -1;
    QTimer poll;
    int polls = 0;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++polls > 100)
                poll.stop();
            return;
        }
        poll.stop();
        auto *tree = dialog->findChild<QTreeView *>("treeView");
        // The folder's two files are listed before the capture.
        for (int i = 0; i < 100 && tree && tree->model()->rowCount(tree->rootIndex()) < 2; ++i)
            settle(50);
        settle(300);
        look->widget = dialog;
        look->fileName = fileName;
        look->shot = capture(fileName);
        look->shot.copy(screenRect(dialog)).save(fileName);
        runChecks(*look);
        look->checked = true;
        if (auto *name = dialog->findChild<QLineEdit *>("fileNameEdit")) {
            name->setFocus();
            QTest::keyClicks(name, QStringLiteral("harlo-demo.qxsh"));
            QWidget *popup = name->completer() ? name->completer()->popup() : nullptr;
            for (int i = 0; i < 60 && !(popup && popup->isVisible()); ++i)
                settle(50);
            std::printf("the completer popup %s\n", popup && popup->isVisible() ? "shows" : "did not show");
            // A window of its own, outside the dialog: its names read too.
            if (auto *list = qobject_cast<QAbstractItemView *>(popup); list && list->isVisible()) {
                settle(100);
                const QImage shot = capture(QString(fileName).replace(QLatin1String(".png"), QLatin1String("_completer.png")));
                const QRect row = list->visualRect(list->model()->index(0, 0)).adjusted(2, 1, -2, -1);
                completerReads = textContrast(shot, row.translated(screenRect(list->viewport()).topLeft()));
                std::printf("the completer list contrast: %.2f\n", completerReads);
            }
            auto *open = dialog->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Open);
            const QPoint at = open->mapTo(dialog, open->rect().center());
            // A user's press and release, with the time between them a hand takes.
            QTest::mousePress(dialog->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            settle(150);
            QTest::mouseRelease(dialog->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            settle(300);
        }
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start(50);
    const QString chosen = getOpenFileName(m_window, QStringLiteral("Open"), dir.path(), QStringLiteral("Config Files (*.qxsh)"));
    setFileDialogHook(nullptr);
    look->widget = nullptr;   // gone with its loop
    opened = chosen.endsWith(QLatin1String("harlo-demo.qxsh"));
    std::printf("file dialog answered \"%s\"\n", qPrintable(chosen));
    QVERIFY2(look->checked, "the file dialog did not open");
    QVERIFY2(opened, "the first click on Open did not open the file the completer listed");
    QVERIFY2(completerReads >= 4.5, qPrintable(QStringLiteral("the completer's names read %1:1").arg(completerReads, 0, 'f', 2)));
}

// Every page a reader opens, in both languages: texts fit and stand where
// they belong (the same checks a capture loop calls per capture), and the
// title bar cannot be dragged off the screen.
void ScreenChecks::readersFindTextsInPlace()
{
    for (int language : {2, 1}) {
        g_languageCode = language;
        {
            LinkDataGuard guard;
            SetLanguage::instance()->setLanguage(language);
        }
        for (const char *tab : {"QBtn_inputeq", "QBtn_eq_gui", "QBtn_mixer_gui", "QBtn_setting"}) {
            clickTab(tab);
            QVERIFY2(lookSettled(m_window), tab);
            const QStringList problems = readerProblems(m_window);
            QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1, %2:\n%3").arg(QLatin1String(tab)).arg(language)
                                                        .arg(problems.join('\n'))));
        }
    }
    const QStringList dragged = dragProblems(m_window);
    QVERIFY2(dragged.isEmpty(), qPrintable(dragged.join('\n')));
}

// The check runs as three processes, so none outlasts a test's time limit
// on a slow machine: `--pages` runs every slot but the look table,
// `--looks=dark` and `--looks=gray` the look table of one theme (`looks`
// alone: both themes in one process). A new slot
// lands in the pages part by itself. `--size-in-names` puts the screen's
// size into the look captures' names (the runs on screens of their own).
static QStringList checkArguments(const QObject &checks, int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--looks="))) {
            ScreenChecks::s_lookTheme = a.mid(8);
            args << QStringLiteral("looks");
        } else if (a == QLatin1String("--size-in-names")) {
            ScreenChecks::s_sizeInNames = true;
        } else if (a == QLatin1String("--pages")) {
            const QStringList own{"initTestCase", "cleanupTestCase", "looks", "looks_data", "ownScreenPages",
                                  "ownScreenPages_data"};
            const QMetaObject *meta = checks.metaObject();
            for (int m = meta->methodOffset(); m < meta->methodCount(); ++m) {
                const QMetaMethod method = meta->method(m);
                const QString name = QString::fromLatin1(method.name());
                if (method.access() == QMetaMethod::Private && method.methodType() == QMetaMethod::Slot
                    && !own.contains(name))
                    args << name;
            }
        } else {
            args << a;
        }
    }
    return args;
}

int main(int argc, char **argv)
{
    HarloApplication app(argc, argv);
    releaseLinkDataLockWhileIdle();
    ScreenChecks checks;
    const QStringList args = checkArguments(checks, argc, argv);
    if (!ScreenChecks::s_lookTheme.isEmpty() && ScreenChecks::s_lookTheme != QLatin1String("dark")
        && ScreenChecks::s_lookTheme != QLatin1String("gray")) {
        std::fprintf(stderr, "--looks= takes dark or gray\n");
        return 2;
    }
    return QTest::qExec(&checks, args);
}

#include "ScreenChecks.moc"
