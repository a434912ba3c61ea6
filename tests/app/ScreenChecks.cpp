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
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/HidTransport.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "sim/SimulatedAmplifier.h"
#include "tests/TestSupport.h"
#include "tests/support/MsgBoxRecorder.h"
#include "widgets/myPushButton.h"
#include "device/FirmwareFile.h"
#include "device/FirmwareParts.h"
#include "device/LinkTimings.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/UpgradeDlg.h"
#include "dialogs/UpgradeProcessDlg.h"
#include "tests/support/FirmwareBuilder.h"

#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QProgressBar>
#include <QScreen>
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
    void firmwareFileDialog();
    void aboutBox();
    void upgradeProgressMidTransfer();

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
    // Pages seed the simulator here with what their capture should show.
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
    m_window->startFirmwareUpgrade(path);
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

int main(int argc, char **argv)
{
    HarloApplication app(argc, argv);
    releaseLinkDataLockWhileIdle();
    ScreenChecks checks;
    return QTest::qExec(&checks, argc, argv);
}

#include "ScreenChecks.moc"
