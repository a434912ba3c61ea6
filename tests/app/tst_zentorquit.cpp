// Every way out of the main window with a live link to the simulated
// amplifier: the state is stored, the device claim dropped and the worker's
// thread has ended before the launcher is told and the event loop is left.
#include "app/HarloApplication.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DataCommunication.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/HID_UsbTool.h"
#include "device/LauncherArguments.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "sim/SimulatedAmplifier.h"
#include "tests/TestSupport.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/MsgBoxRecorder.h"

#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QtTest>

namespace {
constexpr int kLinkWaitMs = 15000;
const QString kLauncherTitle = QStringLiteral("Harlo Launcher");
}

class tst_ZentorQuit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void waysOut_data();
    void waysOut();

private:
    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    Zentor *m_window = nullptr;
};

void tst_ZentorQuit::initTestCase()
{
    QVERIFY(m_settings.isValid());
    applyTheme(0);
}

void tst_ZentorQuit::init()
{
    // The offscreen screen is 800 x 600; the scale start-up would pick for it.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    g_uiScale = computeUiScale(96, area.width(), area.height());
    LinkDataGuard guard;
    initParameterImage();
    g_devicePath.clear();
    g_sendQueue.clear();
    g_progressTags.clear();
    g_upgradeTags.clear();
    m_box.calls.clear();
    HidTransport::install(std::make_unique<SimulatedAmplifier>());
}

void tst_ZentorQuit::cleanup()
{
    delete m_window;
    m_window = nullptr;
    g_linkActive = 0;
    HidTransport::install(nullptr);
    LauncherArguments().apply();
    g_uiScale = 1.0f;
}

void tst_ZentorQuit::waysOut_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("launcher");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("close button") << "button" << true << QByteArray("7__MR__close");
    QTest::newRow("window manager close") << "close" << true << QByteArray("7__MR__close");
    QTest::newRow("about box: software update") << "4" << true << QByteArray("7__MR__upgrade__Harlo");
    QTest::newRow("about box: firmware update") << "5" << true << QByteArray("7__MR__firewareupgrade__Harlo");
    QTest::newRow("restart after a display change") << "restart" << true << QByteArray();
    QTest::newRow("close button without launcher") << "button" << false << QByteArray();
}

void tst_ZentorQuit::waysOut()
{
    QFETCH(QString, way);
    QFETCH(bool, launcher);
    QFETCH(QByteArray, message);

    FakeLauncher fake(kLauncherTitle);
    QVERIFY(fake.listening());
    if (launcher)
        LauncherArguments::fromArguments({"HarloControl", kLauncherTitle, "x", "7", "sw", "fw"}).apply();

    m_window = new Zentor;
    Zentor &w = *m_window;
    w.show();
    w.SLOT_AutoConnectUSB();
    auto *name = w.findChild<QLabel *>("QLabel_CurEffName");
    QVERIFY(QTest::qWaitFor([name] { return !name->text().isEmpty(); }, kLinkWaitMs));
    QPointer<DataCommunication> worker = w.worker();
    QVERIFY(worker && worker->isRunning());
    QVERIFY(!SettingsStore(g_keyUsb).readText(g_keyPath).isEmpty());

    // What has happened by the time each outward step runs.
    QStringList steps;
    const auto state = [&] {
        const bool stored = !SettingsStore(g_keySetting).settings().value("geometry").toByteArray().isEmpty();
        const bool claimDropped = SettingsStore(g_keyUsb).readText(g_keyPath).isEmpty();
        const bool workerEnded = !worker && !w.worker();
        return QStringLiteral("stored %1, claim dropped %2, worker ended %3")
            .arg(stored).arg(claimDropped).arg(workerEnded);
    };
    const auto tell = w.quitSequence().tellLauncher;
    double opacityAtFirstStep = -1.0;
    w.quitSequence().tellLauncher = [&, tell](int command) {
        if (steps.isEmpty())
            opacityAtFirstStep = w.windowOpacity();
        steps << QStringLiteral("launcher %1: %2").arg(command).arg(state());
        tell(command);
    };
    w.quitSequence().startProgram = [&](const QString &program, const QStringList &args) {
        steps << QStringLiteral("start %1 [%2]: %3").arg(program, args.join('|'), state());
        return true;
    };
    w.quitSequence().exitEventLoop = [&](int code) { steps << QStringLiteral("exit %1").arg(code); };

    const QString done = QStringLiteral("stored 1, claim dropped 1, worker ended 1");
    QStringList expected;
    if (way == "button") {
        w.on_btnMenu_Close_clicked();
        QVERIFY(steps.isEmpty()); // the fade-out comes first
        // Its second is stepped, not waited for.
        QPropertyAnimation *fade = nullptr;
        for (auto *a : w.findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (a->targetObject() == &w && a->propertyName() == "windowOpacity")
                fade = a;
        }
        QVERIFY(fade && fade->state() == QAbstractAnimation::Running);
        QVERIFY(w.windowOpacity() > 0.0);
        QVERIFY(steps.isEmpty());
        fade->setCurrentTime(fade->totalDuration());
        QTRY_COMPARE_WITH_TIMEOUT(steps.size(), 2, kLinkWaitMs);
        QCOMPARE(opacityAtFirstStep, 0.0);
        expected << "launcher 0: " + done;
    } else if (way == "close") {
        w.close();
        expected << "launcher 0: " + done;
    } else if (way == "restart") {
        // The command line as main copied it: Qt never saw the launcher's texts.
        const QStringList started{"HarloControl", "-reverse", "x", "7", "sw", "fw"};
        LauncherArguments::storeCommandLine(started);
        m_box.answer(true);
        QTRY_VERIFY_WITH_TIMEOUT(w.startupSettled(), kLinkWaitMs);
        w.resize(w.size() + QSize(20, 20)); // a resize the window did not make
        QTRY_COMPARE_WITH_TIMEOUT(steps.size(), 2, kLinkWaitMs);
        expected << QStringLiteral("start %1 [%2]: %3")
                        .arg(QCoreApplication::applicationFilePath(), started.mid(1).join('|'), done);
        LauncherArguments::storeCommandLine({});
    } else {
        w.SLOT_CloseWindows(way.toInt());
        expected << QStringLiteral("launcher %1: %2").arg(way, done);
    }
    expected << "exit 0";
    QCOMPARE(steps, expected);
    QVERIFY(!g_readHandle);

    if (message.isEmpty()) {
        QTest::qWait(50);
        QVERIFY(fake.messages.isEmpty());
    } else {
        QTRY_COMPARE(fake.messages, QList<QByteArray>{message});
    }
}

int main(int argc, char **argv)
{
    HarloApplication app(argc, argv);
    releaseLinkDataLockWhileIdle();
    tst_ZentorQuit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zentorquit.moc"
