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
#include "device/LinkTimings.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/AdvDlg.h"
#include "dialogs/LoadDisplayDlg.h"
#include "dialogs/QCustomProgressbar.h"
#include "sim/SimulatedAmplifier.h"
#include "tests/TestSupport.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/SimulatorPlug.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {
constexpr int kLinkWaitMs = 15000;
// Sending 120 bands takes about 12 s.
constexpr int kSendAllMs = 60000;
const QString kLauncherTitle = QStringLiteral("Harlo Launcher");
const QString kTimedOutText = QStringLiteral("设备未能及时接收全部修改，部分修改未写入设备，程序即将关闭");
const QString kLinkLostText = QStringLiteral("USB连接已断开，部分修改未写入设备，程序即将关闭");

// The bandwidth of every band of the units' live records that differs from q.
int bandsWithout(const SimulatedAmplifier *sim, bool outputs, int q, int units = 1)
{
    int n = 0;
    const int channels = outputs ? kUnitOutputs : kUnitInputs;
    const int bands = outputs ? kOutputEqBands : kInputEqBands;
    for (int unit = 1; unit <= units; ++unit)
        for (int c = 0; c < channels; ++c) {
            const QByteArray r = outputs ? sim->outputRecord(unit, 0, c) : sim->inputRecord(unit, 0, c);
            for (int b = 0; b < bands; ++b)
                n += (quint8(r.at(b * 8 + 4)) | quint8(r.at(b * 8 + 5)) << 8) != q ? 1 : 0;
        }
    return n;
}

// Option > Advanced Features, the value typed into a field, Return.
bool typeIntoAdvanced(Zentor &w, const QString &field, const QString &text)
{
    w.SLOT_Show_AdvDlg();
    AdvDlg *dialog = w.advancedDialog();
    auto *spin = dialog->findChild<NumSpin *>(field);
    if (!spin || !QTest::qWaitForWindowActive(dialog))
        return false;
    typeKeys(spin, text);
    QTest::keyClick(spin->findChild<QLineEdit *>(), Qt::Key_Return);
    return true;
}

// Stepped to its end instead of waited for.
bool finishCloseFade(Zentor &w)
{
    for (auto *a : w.findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (a->targetObject() == &w && a->propertyName() == "windowOpacity" && a->state() == QAbstractAnimation::Running) {
            a->setCurrentTime(a->totalDuration());
            return true;
        }
    }
    return false;
}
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
    void waitsForEveryBand_data();
    void waitsForEveryBand();
    void closeButtonAnswersUnderTheBacklog();
    void waitsForTheLastEdit_data();
    void waitsForTheLastEdit();
    void lostLinkEndsTheWait();
    void timeLimitEndsTheWait();

private:
    // A connected window whose outward quit steps are recorded in m_steps;
    // the frames the unit had got when the link was stopped in m_framesAtStop.
    bool connectRecordedWindow();
    QString quitState() const;

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    Zentor *m_window = nullptr;
    SimulatedAmplifier *m_sim = nullptr;
    QStringList m_steps;
    int m_framesAtStop = -1;
    std::function<void()> m_atStop;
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
    m_box.calls.clear();
    m_steps.clear();
    m_framesAtStop = -1;
    m_atStop = nullptr;
    m_sim = plugInFreshSimulator();
}

void tst_ZentorQuit::cleanup()
{
    delete m_window;
    m_window = nullptr;
    g_linkActive = 0;
    HidTransport::install(nullptr);
    LauncherArguments().apply();
    LinkTimings::setForTests(LinkTimings());
    g_uiScale = 1.0f;
}

bool tst_ZentorQuit::connectRecordedWindow()
{
    m_window = new Zentor;
    // Return reaches a dialog's box through the window's key filter.
    qApp->installEventFilter(m_window);
    if (!connectAndWaitForReadAll(m_window, kLinkWaitMs) || !waitUntilLinkIdle(m_sim, kLinkWaitMs)
        || !QTest::qWaitFor([this] { return m_window->loadingVeil()->isHidden(); }, kLinkWaitMs))
        return false;
    QuitSequence &quit = m_window->quitSequence();
    const auto stop = quit.stopWorker;
    quit.stopWorker = [this, stop] {
        if (m_atStop)
            m_atStop();
        stop();
        m_framesAtStop = m_sim->receivedFrames().size();
    };
    quit.tellLauncher = [this](int command) { m_steps << QStringLiteral("launcher %1: %2").arg(command).arg(quitState()); };
    quit.exitEventLoop = [this](int code) { m_steps << QStringLiteral("exit %1").arg(code); };
    return true;
}

QString tst_ZentorQuit::quitState() const
{
    const bool stored = !SettingsStore(g_keySetting).settings().value("geometry").toByteArray().isEmpty();
    const bool claimDropped = SettingsStore(g_keyUsb).readText(g_keyPath).isEmpty();
    return QStringLiteral("stored %1, claim dropped %2, worker ended %3")
        .arg(stored).arg(claimDropped).arg(!m_window->worker());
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

// A Q unify sets every band at once and takes seconds to send: a quit at
// once waits, under the veil and its progress, until the unit holds every
// band, and only then stops the link.
void tst_ZentorQuit::waitsForEveryBand_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("units");
    QTest::newRow("outputs, close button") << "QSpin_QValue" << "button" << 1;
    QTest::newRow("inputs, quit signal") << "QSpin_InQValue" << "signal" << 1;
    // 240 bands: unit 2's records are on their way behind unit 1's.
    QTest::newRow("outputs of two units, close button") << "QSpin_QValue" << "button" << 2;
}

void tst_ZentorQuit::waitsForEveryBand()
{
    QFETCH(QString, field);
    QFETCH(QString, way);
    QFETCH(int, units);
    if (units == 2)
        m_sim->setSecondUnit('C');
    QVERIFY(connectRecordedWindow());
    Zentor &w = *m_window;
    if (units == 2) {   // found by the status poll, then read
        QTRY_VERIFY_WITH_TIMEOUT(g_cascadePresent, kLinkWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(w.loadingVeil()->isHidden(), kLinkWaitMs);
        QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    }
    const bool outputs = field == QLatin1String("QSpin_QValue");
    QVERIFY(typeIntoAdvanced(w, field, QStringLiteral("3")));
    const int q = w.advancedDialog()->findChild<NumSpin *>(field)->value();
    QCOMPARE(bandsWithout(m_sim, outputs, q, units), (outputs ? 120 : 108) * units);
    int missingAtStop = -1;
    m_atStop = [&] { missingAtStop = bandsWithout(m_sim, outputs, q, units); };

    if (way == QLatin1String("button"))
        w.on_btnMenu_Close_clicked();
    else
        w.SLOT_CloseWindows(LauncherCommand::Close);   // what a quit signal runs
    LoadDisplayDlg *veil = w.loadingVeil();
    QVERIFY(veil->isVisible());
    QVERIFY(w.advancedDialog()->isHidden());   // it would cover the progress
    QVERIFY(veil->coversTransfer());
    QVERIFY(veil->holdsInput());   // nothing is edited under the quit's wait
    QVERIFY(veil->maximum() >= 100);
    int shown = 0;
    bool faded = false;
    QVERIFY(QTest::qWaitFor([&] {
        shown = std::max(shown, veil->indicator()->value());
        if (way == QLatin1String("button") && !faded)
            faded = finishCloseFade(w);
        return m_steps.contains(QStringLiteral("exit 0"));
    }, kSendAllMs));
    QCOMPARE(missingAtStop, 0);
    QVERIFY2(shown > veil->maximum() / 2, qPrintable(QString::number(shown)));
    QCOMPARE(m_steps, (QStringList{"launcher 0: stored 1, claim dropped 1, worker ended 1", "exit 0"}));
    QCOMPARE(m_box.calls.size(), 0);
    // Nothing goes out after the link has been stopped.
    QTest::qWait(100);
    QCOMPARE(m_sim->receivedFrames().size(), m_framesAtStop);
}

// A Q unify's backlog lays the veil over the whole window, the close button
// left out, and lets the page's clicks through: a click on the close
// button, as the window system delivers it, waits under the veil, which
// now holds the page, until the unit holds every band, then quits.
void tst_ZentorQuit::closeButtonAnswersUnderTheBacklog()
{
    QVERIFY(connectRecordedWindow());
    Zentor &w = *m_window;
    const QString field = QStringLiteral("QSpin_QValue");
    QVERIFY(typeIntoAdvanced(w, field, QStringLiteral("3")));
    const int q = w.advancedDialog()->findChild<NumSpin *>(field)->value();
    LoadDisplayDlg *veil = w.loadingVeil();
    QTRY_VERIFY_WITH_TIMEOUT(veil->isVisible(), kLinkWaitMs);
    QVERIFY(w.advancedDialog()->isHidden());   // it would cover the progress
    QVERIFY(bandsWithout(m_sim, true, q) > 0);
    auto *close = w.findChild<QPushButton *>(QStringLiteral("btnMenu_Close"));
    QVERIFY(close);
    const QPoint at = close->mapTo(&w, close->rect().center());
    QCOMPARE(w.childAt(at), close);
    const auto underVeil = [&](QWidget *widget) { return widget && (widget == veil || veil->isAncestorOf(widget)); };
    QVERIFY(!underVeil(w.childAt(w.rect().center())));
    QVERIFY(!veil->holdsInput());
    int missingAtStop = -1;
    m_atStop = [&] { missingAtStop = bandsWithout(m_sim, true, q); };

    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(underVeil(w.childAt(w.rect().center())));
    QVERIFY(veil->holdsInput());
    bool faded = false;
    QVERIFY(QTest::qWaitFor([&] {
        if (!faded)
            faded = finishCloseFade(w);
        return m_steps.contains(QStringLiteral("exit 0"));
    }, kSendAllMs));
    QVERIFY(faded);
    QCOMPARE(missingAtStop, 0);
    QCOMPARE(m_box.calls.size(), 0);
}

// An edit made just before the quit, wherever it is on its way: still in
// the image, raised by the scanner and not built yet, or queued behind a
// frame the unit has not answered yet.
void tst_ZentorQuit::waitsForTheLastEdit_data()
{
    QTest::addColumn<QString>("stage");
    QTest::newRow("in the image") << "image";
    QTest::newRow("raised, not built") << "raised";
    QTest::newRow("queued, not sent") << "queued";
    QTest::newRow("window manager close") << "close";
}

void tst_ZentorQuit::waitsForTheLastEdit()
{
    QFETCH(QString, stage);
    QVERIFY(connectRecordedWindow());
    Zentor &w = *m_window;
    // Power-on delay (system id 5), and for the queued case the main-source
    // attenuation (id 8) as well.
    const QList<int> bytes = stage == QLatin1String("queued")
        ? QList<int>{SystemByte::PowerOnDelay, SystemByte::SourceAttenuation}
        : QList<int>{SystemByte::PowerOnDelay};
    const QStringList fields{QStringLiteral("QSpin_DelayOn"), QStringLiteral("QSpin_MainSourceDec")};
    const QByteArray before = m_sim->systemBlock(1);
    QByteArray heldAtStop;
    m_atStop = [&] { heldAtStop = m_sim->systemBlock(1); };
    if (stage == QLatin1String("queued"))
        m_sim->setReplyDelay(300);
    for (int k = 0; k < bytes.size(); ++k) {
        const int value = quint8(before.at(bytes[k])) == 0 ? 7 : 0;
        QVERIFY(typeIntoAdvanced(w, fields[k], QString::number(value)));
        QVERIFY(g_systemBlocks[0][bytes[k]] != quint8(before.at(bytes[k])));
    }
    const auto raised = [&] {
        LinkDataGuard guard;
        for (int b : bytes)
            if (g_shadowSystemBlocks[0][b] != g_systemBlocks[0][b])
                return false;
        return true;
    };

    if (stage == QLatin1String("raised") || stage == QLatin1String("queued")) {
        // No event runs here: the scanner's requests wait for the slot that builds them.
        QElapsedTimer clock;
        clock.start();
        while (!raised() && clock.elapsed() < kLinkWaitMs)
            QTest::qSleep(1);
        QVERIFY(raised());
        LinkDataGuard guard;
        QVERIFY(g_sendQueue.isEmpty());
    }
    if (stage == QLatin1String("queued")) {
        // The second write behind the first, whose reply is slow to come.
        const auto queuedBehind = [] {
            LinkDataGuard guard;
            for (int k = 1; k < g_sendQueue.size(); ++k)
                if (frameText(g_sendQueue.at(k)) == write(9, 1, 0, 8, 0, 8))
                    return true;
            return false;
        };
        QVERIFY(QTest::qWaitFor(queuedBehind, kLinkWaitMs));
    }
    if (stage == QLatin1String("close"))
        w.close();
    else
        w.SLOT_CloseWindows(LauncherCommand::Close);
    QVERIFY(QTest::qWaitFor([&] { return m_steps.contains(QStringLiteral("exit 0")); }, kLinkWaitMs));
    for (int b : bytes)
        QCOMPARE(int(quint8(heldAtStop.at(b))), int(g_systemBlocks[0][b]));
    QCOMPARE(m_steps.first(), QStringLiteral("launcher 0: stored 1, claim dropped 1, worker ended 1"));
    QCOMPARE(m_box.calls.size(), 0);
}

// A lost link ends the wait at once, and the program says what it means.
void tst_ZentorQuit::lostLinkEndsTheWait()
{
    QVERIFY(connectRecordedWindow());
    Zentor &w = *m_window;
    QVERIFY(typeIntoAdvanced(w, QStringLiteral("QSpin_QValue"), QStringLiteral("3")));
    const int before = m_sim->receivedFrames().size();
    w.SLOT_CloseWindows(LauncherCommand::Close);
    QVERIFY(QTest::qWaitFor([&] { return m_sim->receivedFrames().size() > before + 10; }, kLinkWaitMs));
    QVERIFY(m_steps.isEmpty());
    QElapsedTimer sinceLoss;
    sinceLoss.start();
    m_sim->unplug();
    QVERIFY(QTest::qWaitFor([&] { return m_steps.contains(QStringLiteral("exit 0")); }, kLinkWaitMs));
    QVERIFY2(sinceLoss.elapsed() < 3000, qPrintable(QString::number(sinceLoss.elapsed())));
    QCOMPARE(m_box.calls.size(), 1);
    QCOMPARE(m_box.last().text, kLinkLostText);
    QCOMPARE(m_steps, (QStringList{"launcher 0: stored 1, claim dropped 1, worker ended 1", "exit 0"}));
}

// A unit that takes longer than the limit: the program says so and quits.
void tst_ZentorQuit::timeLimitEndsTheWait()
{
    LinkTimings limits;
    limits.quitWaitLimitMs = 500;
    LinkTimings::setForTests(limits);
    QVERIFY(connectRecordedWindow());
    Zentor &w = *m_window;
    QVERIFY(typeIntoAdvanced(w, QStringLiteral("QSpin_QValue"), QStringLiteral("3")));
    const int q = w.advancedDialog()->findChild<NumSpin *>(QStringLiteral("QSpin_QValue"))->value();
    int missingAtStop = -1;
    m_atStop = [&] { missingAtStop = bandsWithout(m_sim, true, q); };
    QElapsedTimer clock;
    clock.start();
    w.SLOT_CloseWindows(LauncherCommand::Close);
    QVERIFY(m_steps.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return m_steps.contains(QStringLiteral("exit 0")); }, kLinkWaitMs));
    QVERIFY2(clock.elapsed() >= 500 && clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(missingAtStop > 0);
    QCOMPARE(m_box.calls.size(), 1);
    QCOMPARE(m_box.last().text, kTimedOutText);
    QVERIFY(m_window->loadingVeil()->isHidden());
}

int main(int argc, char **argv)
{
    HarloApplication app(argc, argv);
    releaseLinkDataLockWhileIdle();
    tst_ZentorQuit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zentorquit.moc"
