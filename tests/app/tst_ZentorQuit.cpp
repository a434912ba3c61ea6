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
#include "dialogs/QMsgBox.h"
#include "presets/PGForm.h"
#include "presets/PresetFileBtn.h"
#include "sim/SimulatedAmplifier.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/PageBoxes.h"
#include "tests/support/SimulatorPlug.h"
#include "widgets/myPushButton.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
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

// The close button's fade while it runs, or null.
QPropertyAnimation *runningFade(Zentor &w)
{
    for (auto *a : w.findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (a->targetObject() == &w && a->propertyName() == "windowOpacity" && a->state() != QAbstractAnimation::Stopped)
            return a;
    }
    return nullptr;
}

// Stepped to its end instead of waited for.
bool finishCloseFade(Zentor &w)
{
    QPropertyAnimation *fade = runningFade(w);
    if (fade)
        fade->setCurrentTime(fade->totalDuration());
    return fade;
}

// The ways out a user or the desktop takes, as the window system delivers them.
void askToQuit(Zentor &w, const QString &way)
{
    if (way == QLatin1String("close button")) {
        auto *close = w.findChild<QPushButton *>(QStringLiteral("btnMenu_Close"));
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, close->mapTo(&w, close->rect().center()));
    } else if (way == QLatin1String("window manager close")) {
        w.windowHandle()->close();
    } else {
        LinkDataGuard guard;   // the quit signal's event holds it
        w.SLOT_CloseWindows(LauncherCommand::Close);   // what a quit signal runs
    }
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
    void oneWaitAndATrueNotice_data();
    void oneWaitAndATrueNotice();
    void editDuringTheFadeIsWaitedFor();
    void advancedDialogStepsAsideOverATransfer();
    void quitTakesTypedText_data();
    void quitTakesTypedText();
    void quitUnderANotice_data();
    void quitUnderANotice();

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
    m_box.showWith = nullptr;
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
    quit.startProgram = [this](const QString &, const QStringList &) {
        m_steps << QStringLiteral("start: %1").arg(quitState());
        return true;
    };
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
    // The restart question answered while the bands go out: the new copy
    // starts once the unit holds them.
    QTest::newRow("outputs, restart after a display change") << "QSpin_QValue" << "restart" << 1;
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
    const bool restart = way == QLatin1String("restart");
    if (restart)   // a resize before it is start-up's own
        QTRY_VERIFY_WITH_TIMEOUT(w.startupSettled(), kLinkWaitMs);
    QVERIFY(typeIntoAdvanced(w, field, QStringLiteral("3")));
    const int q = w.advancedDialog()->findChild<NumSpin *>(field)->value();
    QCOMPARE(bandsWithout(m_sim, outputs, q, units), (outputs ? 120 : 108) * units);
    int missingAtStop = -1;
    m_atStop = [&] { missingAtStop = bandsWithout(m_sim, outputs, q, units); };

    int missingAtQuestion = -1;
    if (way == QLatin1String("button")) {
        w.on_btnMenu_Close_clicked();
    } else if (restart) {
        // The display changes; OK to the question that follows.
        m_box.showWith = [&](const QString &, int, int, int) {
            missingAtQuestion = bandsWithout(m_sim, outputs, q, units);
            return MsgBoxOutcome{true, 0};
        };
        w.resize(w.size() + QSize(20, 20));
        QTRY_COMPARE_WITH_TIMEOUT(m_box.calls.size(), 1, kLinkWaitMs);
        QVERIFY2(missingAtQuestion > 0, qPrintable(QString::number(missingAtQuestion)));
    } else {
        LinkDataGuard guard;   // the quit signal's event holds it
        w.SLOT_CloseWindows(LauncherCommand::Close);   // what a quit signal runs
    }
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
    const QString done = QStringLiteral("stored 1, claim dropped 1, worker ended 1");
    QCOMPARE(m_steps, (QStringList{(restart ? "start: " : "launcher 0: ") + done, "exit 0"}));
    QCOMPARE(m_box.calls.size(), restart ? 1 : 0);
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

// A lost link ends the wait at once, and the program says what it means;
// the unit plugged in again while that is said is not linked again.
void tst_ZentorQuit::lostLinkEndsTheWait()
{
    QVERIFY(connectRecordedWindow());
    Zentor &w = *m_window;
    int linkedDuringNotice = -1;
    m_box.showWith = [&](const QString &, int, int, int) {
        m_sim->plugIn();
        QEventLoop box;   // as the box's own loop, until the old link has gone
        QTimer poll;
        connect(&poll, &QTimer::timeout, &box, [&] {
            if (!w.worker())
                box.quit();
        });
        poll.start(10);
        box.exec();
        w.SLOT_AutoConnectUSB();   // what an arrival or the relink timer runs
        linkedDuringNotice = g_linkActive;
        return MsgBoxOutcome{};
    };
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
    QCOMPARE(linkedDuringNotice, 0);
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

// A unit slower than the limit, by every way out: the quit waits once, for
// the limit, and stops the link before it says that some changes did not
// reach the unit; the unit then holds what it held when that was said.
void tst_ZentorQuit::oneWaitAndATrueNotice_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("close button") << "close button";
    QTest::newRow("quit signal") << "quit signal";
    QTest::newRow("window manager close") << "window manager close";
}

void tst_ZentorQuit::oneWaitAndATrueNotice()
{
    QFETCH(QString, way);
    LinkTimings limits;
    limits.quitWaitLimitMs = 800;
    LinkTimings::setForTests(limits);
    QVERIFY(connectRecordedWindow());
    Zentor &w = *m_window;
    QVERIFY(typeIntoAdvanced(w, QStringLiteral("QSpin_QValue"), QStringLiteral("3")));
    const int q = w.advancedDialog()->findChild<NumSpin *>(QStringLiteral("QSpin_QValue"))->value();
    m_sim->setReplyDelay(40);   // the bands take seconds more than the limit
    int framesAtNotice = -1;
    int missingAtNotice = -1;
    m_box.showWith = [&](const QString &, int, int, int) {
        framesAtNotice = m_sim->receivedFrames().size();
        missingAtNotice = bandsWithout(m_sim, true, q);
        // The box is up a while, its loop waiting for the user as exec() does.
        QEventLoop box;
        QTimer::singleShot(300, &box, &QEventLoop::quit);
        box.exec();
        return MsgBoxOutcome{};
    };
    int missingAtStop = -1;
    m_atStop = [&] { missingAtStop = bandsWithout(m_sim, true, q); };

    askToQuit(w, way);
    QVERIFY(QTest::qWaitFor([&] {
        finishCloseFade(w);
        return m_steps.contains(QStringLiteral("exit 0"));
    }, kLinkWaitMs));
    QCOMPARE(m_box.calls.size(), 1);
    QCOMPARE(m_box.last().text, kTimedOutText);
    QVERIFY2(missingAtNotice > 0, qPrintable(QString::number(missingAtNotice)));
    QCOMPARE(missingAtStop, missingAtNotice);
    QTest::qWait(100);
    QCOMPARE(m_sim->receivedFrames().size(), framesAtNotice);
    QCOMPARE(m_steps, (QStringList{"launcher 0: stored 1, claim dropped 1, worker ended 1", "exit 0"}));
}

// Nothing was left when the close button was clicked, then an edit came
// during the fade (a slow unit answers it late): at the fade's end the
// window shows again with the veil over it, and the program ends once the
// unit holds the edit.
void tst_ZentorQuit::editDuringTheFadeIsWaitedFor()
{
    QVERIFY(connectRecordedWindow());
    Zentor &w = *m_window;
    askToQuit(w, QStringLiteral("close button"));
    QPropertyAnimation *fade = runningFade(w);
    QVERIFY(fade);
    fade->pause();   // stepped by the test from here
    fade->setCurrentTime(fade->totalDuration() / 2);
    QVERIFY(w.windowOpacity() < 1.0);
    const int before = quint8(m_sim->systemBlock(1).at(SystemByte::PowerOnDelay));
    const int typed = before == 0 ? 7 : 0;
    m_sim->setReplyDelay(1000);
    QVERIFY(typeIntoAdvanced(w, QStringLiteral("QSpin_DelayOn"), QString::number(typed)));
    int heldAtStop = -1;
    m_atStop = [&] { heldAtStop = quint8(m_sim->systemBlock(1).at(SystemByte::PowerOnDelay)); };

    fade->setCurrentTime(fade->totalDuration());
    QVERIFY(m_steps.isEmpty());
    QCOMPARE(w.windowOpacity(), 1.0);
    LoadDisplayDlg *veil = w.loadingVeil();
    QVERIFY(veil->isVisible());
    QVERIFY(veil->holdsInput());
    QVERIFY(w.advancedDialog()->isHidden());
    QVERIFY(QTest::qWaitFor([&] { return m_steps.contains(QStringLiteral("exit 0")); }, kLinkWaitMs));
    QCOMPARE(heldAtStop, typed);
    QCOMPARE(m_box.calls.size(), 0);
    // The wait did not fade the window a second time.
    QVERIFY(!runningFade(w));
}

// A slot recall's veil is up when the quit is asked for: the Advanced
// dialog steps aside at once, not only when the wait's own veil comes, and
// the quit waits for the recall's last write (the unit's main output on).
void tst_ZentorQuit::advancedDialogStepsAsideOverATransfer()
{
    QVERIFY(connectRecordedWindow());
    Zentor &w = *m_window;
    w.SLOT_Show_AdvDlg();
    QVERIFY(QTest::qWaitForWindowActive(w.advancedDialog()));
    m_sim->setReplyDelay(20);   // the recall takes a while
    m_box.answerChoice(2);      // "调用"
    myPushButton *slot = w.findChild<PGForm *>(QStringLiteral("widget_PG"))->slotButtons().at(0);
    QTest::mouseClick(slot, Qt::LeftButton);
    LoadDisplayDlg *veil = w.loadingVeil();
    QTRY_VERIFY_WITH_TIMEOUT(veil->holdsInput(), kLinkWaitMs);
    QVERIFY(!w.unsentWritesWatch()->showsOnVeil());   // the recall's own
    QVERIFY(w.advancedDialog()->isVisible());
    int unsentAtStop = -1;
    m_atStop = [&] { unsentAtStop = w.worker() ? w.worker()->unsentWrites().total() : -1; };

    w.SLOT_CloseWindows(LauncherCommand::Close);
    QVERIFY(w.advancedDialog()->isHidden());
    QVERIFY(m_steps.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return m_steps.contains(QStringLiteral("exit 0")); }, kLinkWaitMs));
    QCOMPARE(unsentAtStop, 0);
    QCOMPARE(int(quint8(m_sim->systemBlock(1).at(SystemByte::MainOn))), 1);
}

// Text typed into a box and left by a click on a caption: the box keeps
// it, with the focus. Every way out takes it as a focus change would, and
// waits for the unit to hold it.
void tst_ZentorQuit::quitTakesTypedText_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("way");
    QTest::newRow("band gain, close button") << "band gain" << "-4.5" << "close button";
    QTest::newRow("output gain, quit signal") << "output gain" << "-7" << "quit signal";
    QTest::newRow("crossover frequency, window manager close") << "crossover frequency" << "150" << "window manager close";
    QTest::newRow("power-on delay, quit signal") << "power-on delay" << "4" << "quit signal";
}

void tst_ZentorQuit::quitTakesTypedText()
{
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(QString, way);
    QVERIFY(connectRecordedWindow());
    Zentor &w = *m_window;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const PageBox box = pageBox(&w, m_sim, boxName);
    QVERIFY(box.spin);
    const int value = box.spin->valueFromDisplayText(typed);
    QVERIFY(value != box.onDevice());
    typeKeys(box.spin, typed);
    // A caption takes no focus: the box keeps it and the text.
    QLabel *caption = nullptr;
    for (QLabel *label : box.spin->window()->findChildren<QLabel *>())
        if (!caption && label->isVisible() && !label->text().isEmpty())
            caption = label;
    QVERIFY(caption);
    QTest::mouseClick(caption, Qt::LeftButton);
    QVERIFY2(box.spin->hasFocus(), qPrintable(caption->objectName()));
    QVERIFY2(box.spin->hasTypedText(), qPrintable(caption->objectName() + " " + box.spin->findChild<QLineEdit *>()->text()));
    int onDeviceAtStop = -1;
    m_atStop = [&] { onDeviceAtStop = box.onDevice(); };

    askToQuit(w, way);
    QVERIFY(QTest::qWaitFor([&] {
        finishCloseFade(w);
        return m_steps.contains(QStringLiteral("exit 0"));
    }, kLinkWaitMs));
    QCOMPARE(box.spin->value(), value);
    QCOMPARE(box.inImage(), value);
    QCOMPARE(onDeviceAtStop, value);
    QCOMPARE(m_box.calls.size(), 0);
}

// A notice is up (the tip after a save, "USB disconnected!") when the
// window is closed: the close is not lost, the notice goes and the quit
// runs.
void tst_ZentorQuit::quitUnderANotice_data()
{
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("way");
    for (const char *notice : {"tip after a save", "USB disconnected"})
        for (const char *way : {"close button", "window manager close"})
            QTest::addRow("%s, %s", notice, way) << QString::fromLatin1(notice) << QString::fromLatin1(way);
}

void tst_ZentorQuit::quitUnderANotice()
{
    QFETCH(QString, notice);
    QFETCH(QString, way);
    QVERIFY(connectRecordedWindow());
    Zentor &w = *m_window;
    int boxesAtAsk = -1;
    int boxesAfterAsk = -1;
    // The real box, and the user's close while it is up.
    m_box.showWith = [&](const QString &text, int kind, int mode, int ms) {
        QTimer::singleShot(0, &w, [&] {
            boxesAtAsk = QMsgBox::openBoxes();
            askToQuit(w, way);
            boxesAfterAsk = QMsgBox::openBoxes();
        });
        return QMsgBox::run(text, kind, mode, ms);
    };
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FileDialogRecorder files;
    QString text;
    if (notice == QLatin1String("tip after a save")) {
        files.answer(dir.filePath(QStringLiteral("Saved.qxsh")));
        auto *fileButton = w.findChild<PresetFileBtn *>(QStringLiteral("QB_File_Menu"));
        {
            LinkDataGuard guard;
            QVERIFY(QMetaObject::invokeMethod(fileButton, "OnSaveSiglePreset"));
        }
        text = QStringLiteral("保存场景成功");
    } else {
        m_sim->unplug();
        text = QStringLiteral("USB连接已断开");
    }
    QVERIFY(QTest::qWaitFor([&] {
        finishCloseFade(w);
        return m_steps.contains(QStringLiteral("exit 0"));
    }, kLinkWaitMs));
    QCOMPARE(m_box.calls.size(), 1);
    QCOMPARE(m_box.last().text, text);
    QCOMPARE(m_box.last().mode, MsgBoxButtonMode::NoButtons);
    QCOMPARE(boxesAtAsk, 1);
    QCOMPARE(boxesAfterAsk, 0);
    QCOMPARE(QMsgBox::openBoxes(), 0);
    QCOMPARE(m_steps, (QStringList{"launcher 0: stored 1, claim dropped 1, worker ended 1", "exit 0"}));
}

HARLO_APP_TEST_MAIN(tst_ZentorQuit)

#include "tst_ZentorQuit.moc"
