// The one screen check: drives the real main window against the simulated
// amplifier on a real X server (Xvfb, 2560x1440 at 96 dpi in scripts/test.sh),
// clicks through it as a user would and saves a capture of every page and
// main dialog into the working directory (the build tree). A capture whose
// area of interest is blank fails the check. Skips without DISPLAY.
//
// Pages add their own slot below: open the page as a user would, wait for
// it to settle, capture() it and require structure where it must show.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/CH_Map_Button.h"
#include "channels/CH_OutRoute.h"
#include "channels/Channel_LineDlg.h"
#include "widgets/LineButton.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/HidTransport.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "eq/CCFStatic.h"
#include "eq/EQFilter.h"
#include "eq/EQForm.h"
#include "eq/OutEQControls.h"
#include "sim/SimulatedAmplifier.h"
#include "sim/SimulatorState.h"
#include "tests/TestSupport.h"
#include "tests/support/MsgBoxRecorder.h"
#include "widgets/myPushButton.h"

#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kLinkWaitMs = 20000;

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

} // namespace

class ScreenChecks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void connectedWindow();
    void outputCurve();
    void outputStrips();
    void outputEqPage();

private:
    // Grabs the screen, saves it as fileName in the working directory.
    QImage capture(const QString &fileName);
    // Fails unless the widget's area of the capture is far from uniform.
    void requireStructure(const QImage &shot, QWidget *widget, const char *what);
    QRect screenRect(QWidget *widget) const;
    void clickTab(const char *buttonName);
    void settle(int ms = 600);

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    SimulatedAmplifier *m_sim = nullptr;
    Zentor *m_window = nullptr;
};

void ScreenChecks::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server");
    QVERIFY(m_settings.isValid());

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
    HidTransport::install(std::move(amp));

    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    g_uiScale = computeUiScale(screen->logicalDotsPerInch(), area.width(), area.height());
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
    settle(1500);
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
}

void ScreenChecks::outputCurve()
{
    clickTab("QBtn_eq_gui");
    auto *curve = m_window->findChild<CCFStatic *>("QOutputEQ_Map");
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
    settle(1500); // a few status polls light the clip lamps

    const QImage shot = capture(QStringLiteral("output_strips.png"));
    requireStructure(shot, g_outputEqPage->stripScrollArea(), "the strip row");
    requireStructure(shot, g_outputEqPage->m_outputStrips[0], "the first strip");
    requireStructure(shot, third, "the current strip");
    requireStructure(shot, g_outputEqPage->curveRow(), "the curve-visibility row");

    // The type menu, open on the current strip.
    auto *picker = third->findChild<CH_Map_Button *>("QB_CH_TypeName");
    double menuSpread = -1;
    QTimer::singleShot(800, this, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            const QImage menuShot = capture(QStringLiteral("output_strips_menu.png"));
            menuSpread = spread(menuShot, screenRect(popup));
            popup->close();
        }
    });
    QTest::mouseClick(picker, Qt::LeftButton);
    std::printf("the type menu spread: %.4f\n", menuSpread);
    QVERIFY2(menuSpread > 0.02, "the type menu did not open or is blank");
}

// Page 0 as a whole: crossover panels, strip row, volume panel, the curve
// with its row and commands, and the ten band strips.
void ScreenChecks::outputEqPage()
{
    clickTab("QBtn_eq_gui");
    QVERIFY(g_outputEqPage);
    g_outputEqPage->setCurrentChannel(0);
    settle(1200);
    const QImage shot = capture(QStringLiteral("output_eq_page.png"));
    requireStructure(shot, g_outputEqPage, "page 0");
    requireStructure(shot, g_outputEqPage->findChild<QWidget *>("QMainEQ_Child"), "the band-strip area");
    requireStructure(shot, g_outputEqPage->curve(), "the curve area");
    requireStructure(shot, g_outputEqPage->findChild<QWidget *>("widget_hlp"), "the crossover area");
    for (int i = 0; i < 10; ++i)
        QVERIFY2(g_outputEqPage->bandStrip(i)->isVisible(), "a band strip is hidden");
}

int main(int argc, char **argv)
{
    HarloApplication app(argc, argv);
    releaseLinkDataLockWhileIdle();
    ScreenChecks checks;
    return QTest::qExec(&checks, argc, argv);
}

#include "ScreenChecks.moc"
