// The main window's device connection against the simulated amplifier,
// through the real link worker.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/USBTempForm.h"
#include "app/Zentor.h"
#include "device/DataCommunication.h"
#include "device/DisplayScale.h"
#include "device/FirmwareParts.h"
#include "device/GlobalConstants.h"
#include "device/HID_UsbTool.h"
#include "device/HidHotplugMonitor.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "dialogs/AdvDlg.h"
#include "dialogs/LoadDisplayDlg.h"
#include "dialogs/QCustomProgressbar.h"
#include "presets/PGForm.h"
#include "presets/PresetFileBtn.h"
#include "sim/SimulatedAmplifier.h"
#include "sim/SimulatorState.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/SimulatorPlug.h"
#include "tests/support/WidgetTest.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Counts how often a widget is shown.
class ShowCounter : public QObject
{
public:
    int shown = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

constexpr int kLinkWaitMs = 15000;

} // namespace

class tst_ZentorLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void autoConnectReadsTheDevice();
    void secondUnitAppears();
    void unplugAndPlugIn();
    void manualConnectWithoutDevice();
    void foreignDeviceIsNeverOpened();
    void versionMismatch();
    void versionAnswers_data();
    void versionAnswers();
    void unitLeftInUpgradeMode();
    void disconnectButton();
    void lateWorkerNewsAfterTheLinkEnds();
    void veilGoesWithItsLink_data();
    void veilGoesWithItsLink();
    void backlogShowsOnTheVeil();
    void transferTakesTheBacklogsVeil();
    void secondUnitCheckEndsWithTheLink_data();
    void secondUnitCheckEndsWithTheLink();
    void waitDeliversBlockingCalls();
    void connectingToTheDemoWritesNothing();
    void badImageWarnsOnce_data();
    void badImageWarnsOnce();
    void dataErrorRestoreAsksFirst_data();
    void dataErrorRestoreAsksFirst();
    void closingStopsTheWorker(); // last: it closes the window the others share

private:
    Zentor *window();
    Zentor *newWindow();
    Zentor *connectedWindow();

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    SimulatedAmplifier *m_sim = nullptr;
    // One window for the tests, disconnected and reconnected between them as
    // the link button does; a test that needs a new one builds it, and the
    // tests after keep using that.
    Zentor *m_window = nullptr;
    bool m_windowSpent = false; // closed: the next test builds a new one
};

void tst_ZentorLink::initTestCase()
{
    QVERIFY(m_settings.isValid());
    startWidgetTests();
    // A test that loads bad values counts the warnings; none may block.
}

void tst_ZentorLink::init()
{
    m_sim = plugInFreshSimulatorFor(m_window);
    m_box.calls.clear();
}

void tst_ZentorLink::cleanup()
{
    m_sim = nullptr;
    if (m_window && m_windowSpent) {
        m_windowSpent = false;
        QVERIFY(closeWindowAndUnplug(m_window));
    } else {
        QVERIFY(unplugSharedWindow(m_window, kLinkWaitMs));
    }
}

void tst_ZentorLink::cleanupTestCase()
{
    QVERIFY(closeWindowAndUnplug(m_window));
}

Zentor *tst_ZentorLink::window()
{
    if (!m_window)
        m_window = new Zentor;
    return m_window;
}

Zentor *tst_ZentorLink::newWindow()
{
    delete m_window;
    m_window = new Zentor;
    return m_window;
}

Zentor *tst_ZentorLink::connectedWindow()
{
    return connectAndWaitForReadAll(window(), kLinkWaitMs) ? m_window : nullptr;
}

void tst_ZentorLink::autoConnectReadsTheDevice()
{
    // A window as the program starts: never connected before.
    newWindow();
    m_sim->setTemperature(1, 42);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    ShowCounter veilShown;
    m_window->loadingVeil()->installEventFilter(&veilShown);

    QElapsedTimer sinceScheduled;
    sinceScheduled.start();
    m_window->scheduleAutoConnect();
    QCOMPARE(int(g_linkActive), 0);
    QTRY_COMPARE_WITH_TIMEOUT(int(g_linkActive), 1, kLinkWaitMs);
    // Not before the start-up delay; a coarse single-shot fires at most 5 % early.
    QVERIFY2(sinceScheduled.elapsed() >= 1425, qPrintable(QString::number(sinceScheduled.elapsed())));

    auto *link = m_window->findChild<myPushButton *>("QBtn_LinkUSB");
    QVERIFY(link->isSelected()); // "已连接"
    auto *name = m_window->findChild<QLabel *>("QLabel_CurEffName");
    QTRY_VERIFY_WITH_TIMEOUT(!name->text().isEmpty(), kLinkWaitMs);
    QCOMPARE(name->text(), QStringLiteral("自定义"));
    QVERIFY(veilShown.shown > 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kLinkWaitMs);
    QCOMPARE(int(g_statusHold), 0);

    // Status polls carry the temperature to the read-out.
    auto *temperature = m_window->findChild<USBTempForm *>("widget_temperature");
    QTRY_COMPARE_WITH_TIMEOUT(temperature->temperature(), 42, kLinkWaitMs);
    QVERIFY(m_box.calls.isEmpty());
}

void tst_ZentorLink::secondUnitAppears()
{
    m_sim->setSecondUnit('C');
    QVERIFY(connectedWindow());
    auto *cascade = m_window->findChild<QWidget *>("widget_MACLink");
    QTRY_VERIFY_WITH_TIMEOUT(cascade->isVisible(), kLinkWaitMs);
    QVERIFY(g_cascadePresent);
    auto *slave = m_window->findChild<myPushButton *>("QBtn_MAC2");
    QTest::mouseClick(slave, Qt::LeftButton);
    QCOMPARE(int(g_showMasterUnit), 0);
}

void tst_ZentorLink::unplugAndPlugIn()
{
    QVERIFY(connectedWindow());
    auto *temperature = m_window->findChild<USBTempForm *>("widget_temperature");
    m_sim->unplug();
    QTRY_COMPARE_WITH_TIMEOUT(int(g_linkActive), 0, 5000);
    QTRY_COMPARE(m_box.count(QStringLiteral("USB连接已断开")), 1);
    const MsgBoxRecorder::Call &lost = m_box.calls.first();
    QCOMPARE(lost.kind, 6);
    QCOMPARE(lost.mode, 7);
    QCOMPARE(lost.ms, 2200);
    QVERIFY(!m_window->findChild<myPushButton *>("QBtn_LinkUSB")->isSelected());
    QCOMPARE(temperature->temperature(), 0);
    QVERIFY(m_window->findChild<QLabel *>("QLabel_CurEffName")->text().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->worker(), 5000);
    QCOMPARE(int(g_usbConnected), 0);

    // Plugging it back in reconnects.
    m_box.calls.clear();
    m_sim->plugIn();
    QTRY_COMPARE_WITH_TIMEOUT(int(g_linkActive), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->findChild<QLabel *>("QLabel_CurEffName")->text().isEmpty(), kLinkWaitMs);
    QVERIFY(m_box.calls.isEmpty());
}

void tst_ZentorLink::manualConnectWithoutDevice()
{
    m_sim->unplug();
    window()->SLOT_AutoConnectUSB(); // silent
    QVERIFY(m_box.calls.isEmpty());
    QTest::mouseClick(m_window->findChild<myPushButton *>("QBtn_LinkUSB"), Qt::LeftButton);
    QCOMPARE(m_box.calls.size(), 1);
    QCOMPARE(m_box.last().text, QStringLiteral("未连接设备"));
    QCOMPARE(m_box.last().mode, 7);
    QCOMPARE(m_box.last().ms, 2000);
    QCOMPARE(int(g_linkActive), 0);
}

void tst_ZentorLink::foreignDeviceIsNeverOpened()
{
    window();
    QVERIFY(m_window->deviceMonitor());
    // Another HID device: no connect, only the notice.
    emit m_window->deviceMonitor()->deviceArrived(QStringLiteral("/dev/hidraw-keyboard"));
    QCOMPARE(int(g_linkActive), 0);
    QVERIFY(!g_readHandle);
    QVERIFY(g_devicePath.isEmpty());
    QCOMPARE(m_box.count(QStringLiteral("未连接设备")), 1);

    // While linked, removing some other device changes nothing.
    m_window->SLOT_AutoConnectUSB();
    QTRY_COMPARE(int(g_linkActive), 1);
    emit m_window->deviceMonitor()->deviceRemoved(QStringLiteral("/dev/hidraw-keyboard"));
    QCOMPARE(int(g_linkActive), 1);
}

void tst_ZentorLink::versionMismatch()
{
    m_sim->setFirmwareId(1, QByteArray("KVRS-CV2.00"));
    window();
    m_window->SLOT_AutoConnectUSB();
    QTRY_COMPARE_WITH_TIMEOUT(m_box.count(QStringLiteral("版本号与固件版本不匹配")), 1, kLinkWaitMs);
    QCOMPARE(int(g_linkActive), 0);
    QCOMPARE(m_box.count(QStringLiteral("USB连接已断开")), 0);
    const MsgBoxRecorder::Call &call = m_box.last();
    QCOMPARE(call.kind, 1);
    QCOMPARE(call.mode, 0);
    QCOMPARE(call.ms, 0);
}

// What the window does with each answer to unit 1's version read.
void tst_ZentorLink::versionAnswers_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<int>("resends");   // 'R' answers before the identifier
    QTest::addColumn<QString>("notice");   // empty: connected, nothing shown
    QTest::newRow("accepted") << QByteArray("KVRS-CV1.07") << 0 << QString();
    QTest::newRow("resend, then accepted") << QByteArray("KVRS-CV1.00") << 1 << QString();
    QTest::newRow("family right, version wrong") << QByteArray("KVRS-CV2.00") << 0 << "版本号与固件版本不匹配";
    QTest::newRow("resend, then version wrong") << QByteArray("KVRS-CV2.00") << 1 << "版本号与固件版本不匹配";
    QTest::newRow("second-unit model as unit 1") << QByteArray("KVRS-AV1.00") << 0 << "USB连接已断开";
    QTest::newRow("another product") << QByteArray("LVRS-CV1.04") << 0 << "USB连接已断开";
}

void tst_ZentorLink::versionAnswers()
{
    QFETCH(QByteArray, id);
    QFETCH(int, resends);
    QFETCH(QString, notice);
    m_sim->setFirmwareId(1, id);
    window();
    m_window->show();
    auto *link = m_window->findChild<myPushButton *>("QBtn_LinkUSB");
    auto *name = m_window->findChild<QLabel *>("QLabel_CurEffName");
    {
        // The worker waits for the lock: the version read is its first frame
        // and meets the resend answers, not a status poll.
        LinkDataGuard guard;
        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(m_window->worker());
        if (resends)
            m_sim->injectFault(SimulatedAmplifier::Fault::Resend, resends);
    }
    if (notice.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(!name->text().isEmpty(), kLinkWaitMs);
        QVERIFY(link->isSelected());
        QCOMPARE(int(g_linkActive), 1);
        QCOMPARE(m_box.calls.size(), 0);
        LinkDataGuard guard;
        QCOMPARE(g_deviceVersion, QString::fromLatin1(id));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(m_box.count(notice) == 1 && !m_window->worker(), kLinkWaitMs);
        QCOMPARE(m_box.calls.size(), 1);
        QCOMPARE(int(g_linkActive), 0);
        QVERIFY(!link->isSelected());
        QVERIFY(name->text().isEmpty());
        LinkDataGuard guard;
        QCOMPARE(g_deviceVersion, QString());
    }
    int versionReads = 0;
    for (const QByteArray &f : m_sim->receivedFrames())
        versionReads += frameText(f) == read(9, 1, 0, 4) ? 1 : 0;
    QCOMPARE(versionReads, 1 + resends);
}

void tst_ZentorLink::unitLeftInUpgradeMode()
{
    // A cut upgrade left the unit refusing everything: not connected, told
    // so, and every new attempt (the button, a replug) asks the unit again.
    const QString failed = QStringLiteral("固件更新异常，请重新尝试更新");
    m_sim->enterUpgradeMode();
    window();
    m_window->show();
    auto *link = m_window->findChild<myPushButton *>("QBtn_LinkUSB");
    const auto refused = [&](int times) {
        return QTest::qWaitFor([&] { return m_box.count(failed) == times && !m_window->worker(); }, kLinkWaitMs);
    };
    m_window->SLOT_AutoConnectUSB();
    QVERIFY(refused(1));
    QCOMPARE(int(g_linkActive), 0);
    QVERIFY(!link->isSelected());
    QCOMPARE(m_box.last().kind, 2);
    QCOMPARE(m_box.last().mode, 0);
    QCOMPARE(m_box.last().ms, 0);
    QCOMPARE(m_box.count(QStringLiteral("USB连接已断开")), 0);
    // Nothing was read from it, and the link has ended (no polling on).
    for (const QByteArray &f : m_sim->receivedFrames()) {
        const QString t = frameText(f);
        QVERIFY2(isStatusPoll(t) || t == read(9, 1, 0, 4), qPrintable(t));
    }

    QTest::mouseClick(link, Qt::LeftButton);
    QVERIFY(refused(2));
    m_sim->unplug();
    m_sim->plugIn();
    QVERIFY(refused(3));
    QCOMPARE(int(g_linkActive), 0);
    QCOMPARE(m_box.calls.size(), 3);

    // A sound unit plugged in afterwards is read as usual.
    m_sim = plugInFreshSimulator();
    emit m_window->deviceMonitor()->deviceArrived(SimulatedAmplifier::devicePath);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->findChild<QLabel *>("QLabel_CurEffName")->text().isEmpty(), kLinkWaitMs);
    QVERIFY(link->isSelected());
    QCOMPARE(m_box.calls.size(), 3);
}

void tst_ZentorLink::disconnectButton()
{
    m_sim->setSecondUnit('C');
    QVERIFY(connectedWindow());
    QTRY_VERIFY_WITH_TIMEOUT(g_cascadePresent, kLinkWaitMs);
    QTest::mouseClick(m_window->findChild<myPushButton *>("QBtn_MAC2"), Qt::LeftButton);
    QTest::mouseClick(m_window->findChild<myPushButton *>("QBtn_LinkUSB"), Qt::LeftButton);
    QCOMPARE(int(g_linkActive), 0);
    QCOMPARE(int(g_showMasterUnit), 1);
    QVERIFY(m_window->findChild<QWidget *>("widget_MACLink")->isHidden());
    QCOMPARE(m_box.count(QStringLiteral("USB连接已断开")), 1);
    // A new attempt while the old worker still ends is refused with a notice.
    if (m_window->worker()) {
        QTest::mouseClick(m_window->findChild<myPushButton *>("QBtn_LinkUSB"), Qt::LeftButton);
        QCOMPARE(m_box.last().text, QStringLiteral("通信服务进程正被占用，稍候（几秒）待进程停止后再操作"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->worker(), 5000);
}

// A read-all end, a name change and a transfer's start and progress the
// worker sent just before the link ended are delivered after it: the window
// stays as a disconnected one, with no veil.
void tst_ZentorLink::lateWorkerNewsAfterTheLinkEnds()
{
    m_sim->setSecondUnit('C');
    QVERIFY(connectedWindow());
    DataCommunication *worker = m_window->worker();
    QVERIFY(worker);
    // Queued as the worker thread's signals are, ahead of the unlink.
    QMetaObject::invokeMethod(worker, [worker] {
        emit worker->reDataOver(2);
        emit worker->updateEffName();
        emit worker->showProcessBar();
        emit worker->submitPersent(1);
        emit worker->sendDownPresetFile(false);
    }, Qt::QueuedConnection);
    {
        LinkDataGuard guard;
        m_window->SLOT_USB_UnLink(true);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->worker(), kLinkWaitMs);
    QCoreApplication::processEvents();
    QVERIFY(m_window->findChild<QLabel *>("QLabel_CurEffName")->text().isEmpty());
    QVERIFY(!g_cascadePresent);
    QVERIFY(m_window->findChild<QWidget *>("widget_MACLink")->isHidden());
    QVERIFY(m_window->loadingVeil()->isHidden());
}

// A link started and ended before the news of its read-all came (a double
// click on the connection button): the veil that news would lay stays away,
// and the button under it answers the next click.
void tst_ZentorLink::veilGoesWithItsLink_data()
{
    QTest::addColumn<bool>("stopQueued");
    QTest::newRow("started and stopped in one pass") << false;
    QTest::newRow("stop queued before the veil shows") << true;
}

void tst_ZentorLink::veilGoesWithItsLink()
{
    QFETCH(bool, stopQueued);
    Zentor *w = window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto *link = w->findChild<myPushButton *>("QBtn_LinkUSB");
    const QPoint linkCentre = link->mapTo(w, link->rect().center());
    QTest::mouseClick(link, Qt::LeftButton);
    QVERIFY(w->worker());
    if (stopQueued)
        QMetaObject::invokeMethod(w, [w] { w->SLOT_USB_UnLink(true); }, Qt::QueuedConnection);
    // No event runs here: the worker reads the version, queues the read-all
    // and reports its start and first progress to the window.
    QElapsedTimer clock;
    clock.start();
    const QString third = read(9, 1, 0, 6);
    while (!framesWithoutPolls(*m_sim).contains(third) && clock.elapsed() < kLinkWaitMs)
        QTest::qSleep(1);
    QVERIFY(framesWithoutPolls(*m_sim).contains(third));
    if (!stopQueued)
        QTest::mouseClick(link, Qt::LeftButton);   // the double click's second
    QVERIFY(QTest::qWaitFor([w] { return !w->worker(); }, kLinkWaitMs));
    QCoreApplication::processEvents();
    QVERIFY(w->loadingVeil()->isHidden());
    QCOMPARE(int(g_linkActive), 0);

    // Nothing lies over the button: a click there connects again.
    QWidget *under = w->childAt(linkCentre);
    QVERIFY(under == link || link->isAncestorOf(under));
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(w, linkCentre));
    QVERIFY(link->isSelected());
    auto *name = w->findChild<QLabel *>("QLabel_CurEffName");
    QVERIFY(QTest::qWaitFor([name] { return !name->text().isEmpty(); }, kLinkWaitMs));
    QVERIFY(QTest::qWaitFor([w] { return w->loadingVeil()->isHidden(); }, kLinkWaitMs));
}

// A Q unify leaves seconds of writes to send: the veil shows them going out
// as it shows a file load, and goes with the link.
void tst_ZentorLink::backlogShowsOnTheVeil()
{
    Zentor *w = connectedWindow();
    QVERIFY(w);
    LoadDisplayDlg *veil = w->loadingVeil();
    QVERIFY(QTest::qWaitFor([veil] { return veil->isHidden(); }, kLinkWaitMs));
    w->SLOT_Show_AdvDlg();
    AdvDlg *dialog = w->advancedDialog();
    const auto hideDialog = qScopeGuard([dialog] { dialog->hide(); });
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto *q = dialog->findChild<NumSpin *>(QStringLiteral("QSpin_QValue"));
    // Return reaches the box through the window's key filter.
    qApp->installEventFilter(w);
    const auto removeFilter = qScopeGuard([w] { qApp->removeEventFilter(w); });
    typeKeys(q, QStringLiteral("3"));
    QTest::keyClick(q->findChild<QLineEdit *>(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([veil] { return veil->isVisible(); }, 1000));
    QVERIFY(veil->coversTransfer());
    QVERIFY2(veil->maximum() >= 100, qPrintable(QString::number(veil->maximum())));
    QVERIFY(QTest::qWaitFor([veil] { return veil->indicator()->value() >= 10; }, kLinkWaitMs));
    QVERIFY(veil->coversTransfer());
    m_sim->unplug();
    QVERIFY(QTest::qWaitFor([veil] { return veil->isHidden(); }, kLinkWaitMs));
    QCOMPARE(int(g_linkActive), 0);
}

// The backlog's veil lets the page's clicks through; a slot recall clicked
// under it takes the veil over, with its own progress, and the veil holds
// the pages again until the recall has ended.
void tst_ZentorLink::transferTakesTheBacklogsVeil()
{
    // A fresh window: in the one kept, the test before left the Advanced
    // dialog hidden by its backlog.
    Zentor *w = newWindow();
    QVERIFY(connectAndWaitForReadAll(w, kLinkWaitMs));
    LoadDisplayDlg *veil = w->loadingVeil();
    QVERIFY(QTest::qWaitFor([veil] { return veil->isHidden(); }, kLinkWaitMs));
    qApp->installEventFilter(w);
    const auto removeFilter = qScopeGuard([w] { qApp->removeEventFilter(w); });
    w->SLOT_Show_AdvDlg();
    AdvDlg *dialog = w->advancedDialog();
    const auto hideDialog = qScopeGuard([dialog] { dialog->hide(); });
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    m_sim->setReplyDelay(15);
    auto *q = dialog->findChild<NumSpin *>(QStringLiteral("QSpin_QValue"));
    typeKeys(q, QStringLiteral("3"));
    QTest::keyClick(q->findChild<QLineEdit *>(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([veil] { return veil->coversTransfer(); }, kLinkWaitMs));
    QVERIFY(!veil->holdsInput());
    QVERIFY(w->unsentWritesWatch()->showsOnVeil());

    m_box.answerChoice(2);   // "调用"
    myPushButton *slot = w->findChild<PGForm *>(QStringLiteral("widget_PG"))->slotButtons().at(0);
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, slot->mapTo(w, slot->rect().center()));
    QCOMPARE(m_box.calls.size(), 1);   // the click came through
    QVERIFY(QTest::qWaitFor([w] { return !w->unsentWritesWatch()->showsOnVeil(); }, kLinkWaitMs));
    QVERIFY(veil->holdsInput());
    QCOMPARE(veil->maximum(), w->worker()->queuedFrameCount());
    QVERIFY(QTest::qWaitFor([veil] { return veil->isHidden(); }, 60000));
}

// The version check of a second unit waits for the veil; a link that ends
// meanwhile takes it along. The next link asks unit 2 only once its own
// status shows it chained.
void tst_ZentorLink::secondUnitCheckEndsWithTheLink_data()
{
    QTest::addColumn<QString>("end");      // how the link ends after unit 2 was seen
    QTest::addColumn<bool>("unit2Back");   // still chained on the next link
    QTest::newRow("unplugged, back without unit 2") << "unplug" << false;
    QTest::newRow("unplugged, back with unit 2") << "unplug" << true;
    QTest::newRow("unit 2 reported after the link button ended it") << "late news" << false;
}

void tst_ZentorLink::secondUnitCheckEndsWithTheLink()
{
    QFETCH(QString, end);
    QFETCH(bool, unit2Back);
    const bool lateNews = end == QLatin1String("late news");
    if (!lateNews) {
        m_sim->setSecondUnit('C');
        m_sim->setSecondUnitLinkAfterPolls(8); // seen by a poll after the read-all
    }
    QVERIFY(connectedWindow());
    QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kLinkWaitMs);
    DataCommunication *worker = m_window->worker();
    QVERIFY(worker);
    if (lateNews) {
        // Queued as the worker thread's signal is, ahead of the unlink.
        QMetaObject::invokeMethod(worker, [worker] { emit worker->sig_linkCasMac(); }, Qt::QueuedConnection);
        {
            LinkDataGuard guard;
            m_window->SLOT_USB_UnLink(true);
        }
    } else {
        bool seen = false;
        connect(worker, &DataCommunication::sig_linkCasMac, this, [&seen] { seen = true; });
        QTRY_VERIFY_WITH_TIMEOUT(seen, kLinkWaitMs);
        m_sim->unplug(); // well within the check's 800 ms
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->worker(), kLinkWaitMs);
    QCOMPARE(int(g_linkActive), 0);
    if (!lateNews && !unit2Back)
        m_sim->setSecondUnit(0);
    m_sim->clearRecords();
    if (lateNews)
        QTest::mouseClick(m_window->findChild<myPushButton *>("QBtn_LinkUSB"), Qt::LeftButton);
    else
        m_sim->plugIn();

    auto *name = m_window->findChild<QLabel *>("QLabel_CurEffName");
    QTRY_VERIFY_WITH_TIMEOUT(g_linkActive && !name->text().isEmpty(), kLinkWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(bool(g_cascadePresent), unit2Back, kLinkWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kLinkWaitMs);
    // Longer than the check's period with the veil gone.
    QTest::qWait(1200);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));

    QCOMPARE(int(g_linkActive), 1);
    QCOMPARE(bool(g_cascadePresent), unit2Back);
    QStringList toUnit2;
    int versionReads = 0;
    for (const QByteArray &f : m_sim->receivedFrames()) {
        const QString text = frameText(f);
        if (text.contains(QLatin1String(" u2 ")))
            toUnit2 << text;
        if (text == read(DeviceFrame::BlockSystem, 2, 0, 4))
            ++versionReads;
    }
    if (unit2Back)
        QCOMPARE(versionReads, 1);
    else
        QVERIFY2(toUnit2.isEmpty(), qPrintable(toUnit2.join(QStringLiteral(", "))));
}

void tst_ZentorLink::closingStopsTheWorker()
{
    QVERIFY(connectedWindow());
    QPointer<DataCommunication> worker = m_window->worker();
    QVERIFY(worker);
    QVERIFY(worker->isRunning());
    m_windowSpent = true;
    m_window->close();
    // Gone before close() returned: the thread has ended and the device is closed.
    QVERIFY(!worker);
    QVERIFY(!m_window->worker());
    QVERIFY(!g_readHandle);
    g_linkActive = 0;
}

void tst_ZentorLink::waitDeliversBlockingCalls()
{
    QObject receiver;
    bool called = false;
    QThread *thread = QThread::create([&] {
        QMetaObject::invokeMethod(&receiver, [&] { called = true; }, Qt::BlockingQueuedConnection);
    });
    thread->start();
    QTimer::singleShot(0, [&] {
        // Inside a dispatched event, with the link lock held, as a close would be.
        QVERIFY(LinkDataGuard::heldByThisThread());
        Zentor::waitForWorkerThread(thread, &receiver);
    });
    QTRY_VERIFY(thread->isFinished());
    QVERIFY(called);
    delete thread;
}

// The demo a new user starts with: connecting and looking at both units
// changes nothing on the device, its preset keeps its name.
void tst_ZentorLink::connectingToTheDemoWritesNothing()
{
    QString why;
    QVERIFY2(SimulatorState::load(*m_sim, QStringLiteral(HARLO_DEMO_STATE), &why), qPrintable(why));
    QVERIFY(connectedWindow());
    QTRY_VERIFY_WITH_TIMEOUT(g_cascadePresent, kLinkWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    // The second unit's pages, the whole-unit page included.
    QTest::mouseClick(m_window->findChild<myPushButton *>("QBtn_MAC2"), Qt::LeftButton);
    QTest::mouseClick(m_window->findChild<myPushButton *>("QBtn_setting"), Qt::LeftButton);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    QTest::mouseClick(m_window->findChild<myPushButton *>("QBtn_MAC1"), Qt::LeftButton);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    const QStringList writes = writesReceived(m_sim);
    QVERIFY2(writes.isEmpty(), qPrintable(writes.join(QStringLiteral(", "))));
    QVERIFY(m_sim->presetName(1, 0).startsWith("Demo Stage"));
    QCOMPARE(m_window->findChild<QLabel *>("QLabel_CurEffName")->text(), QStringLiteral("Demo Stage"));
}

// Puts an output gain code no box takes into a record of the simulator.
static void putBadGain(SimulatedAmplifier *sim, int unit, int group, int output)
{
    QByteArray record = sim->outputRecord(unit, group, output);
    record[OutputOffset::Gain] = char(0x84); // 900, above 12 dB
    record[OutputOffset::Gain + 1] = char(0x03);
    sim->setOutputRecord(unit, group, output, record);
}

void tst_ZentorLink::badImageWarnsOnce_data()
{
    QTest::addColumn<bool>("secondUnit");
    QTest::newRow("one unit") << false;
    QTest::newRow("two units") << true;
}

// One bad image, one warning: the connect (with both units' reads), each
// recall and each file load warns once, and nothing that shows the same
// values again does (another current output, another page).
void tst_ZentorLink::badImageWarnsOnce()
{
    QFETCH(bool, secondUnit);
    constexpr int kSlot = 4, kChoiceRecall = 2;
    const int units = secondUnit ? 2 : 1;
    putBadGain(m_sim, 1, 0, 0);
    // A slot of zeros holds out-of-range values by the dozen.
    for (int unit = 1; unit <= units; ++unit) {
        for (int k = 0; k < kUnitOutputs; ++k)
            m_sim->setOutputRecord(unit, kSlot, k, QByteArray(kOutputRecordSize, '\0'));
        for (int i = 0; i < kUnitInputs; ++i)
            m_sim->setInputRecord(unit, kSlot, i, QByteArray(kInputRecordSize, '\0'));
    }
    if (secondUnit)
        m_sim->setSecondUnit('C');
    QStringList prompts;
    const auto previous = NumSpin::dataErrorPrompt;
    const auto restore = qScopeGuard([this, previous] {
        NumSpin::dataErrorPrompt = previous;
        qApp->removeEventFilter(m_window);
    });
    NumSpin::dataErrorPrompt = [&prompts](const QString &, const QString &info) {
        prompts << info;
        return NumSpin::IgnoreDataError;
    };
    auto settled = [this, secondUnit] {
        return (!secondUnit || QTest::qWaitFor([] { return g_cascadePresent; }, kLinkWaitMs))
            && QTest::qWaitFor([this] { return m_window->loadingVeil()->isHidden(); }, kLinkWaitMs)
            && waitUntilLinkIdle(m_sim, kLinkWaitMs);
    };
    // Everything else that shows the image's values again: Tab steps the
    // current output, two pages shown and the output page again.
    auto showAgain = [this] {
        for (int k = 0; k < 3; ++k)
            QTest::keyClick(m_window, Qt::Key_Tab);
        for (const char *tab : {"QBtn_inputeq", "QBtn_delay_gui", "QBtn_eq_gui"})
            QTest::mouseClick(m_window->findChild<myPushButton *>(tab), Qt::LeftButton);
        for (int k = 0; k < 3; ++k)
            QTest::keyClick(m_window, Qt::Key_Tab);
    };
    QVERIFY(connectedWindow());
    // Shortcuts reach the active window only; a dialog of an earlier test
    // may have been the last one active.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    qApp->installEventFilter(m_window);
    QVERIFY(settled());
    QCOMPARE(prompts, QStringList{QString::fromUtf8("通道音量Pos数据错误：900")});
    showAgain();
    QCOMPARE(prompts.size(), 1);

    auto *row = m_window->findChild<PGForm *>();
    QVERIFY(row);
    for (int recall = 1; recall <= 2; ++recall) {
        m_box.answerChoice(kChoiceRecall);
        QTest::mouseClick(row->slotButtons().at(kSlot - 1), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(prompts.size(), 1 + recall, kLinkWaitMs);
        QVERIFY(settled());
        showAgain();
        QCOMPARE(prompts.size(), 1 + recall);
        LinkDataGuard guard;
        QCOMPARE(g_workImage.outputs[0].gain, quint16(0));
    }

    // A scene file of those records, loaded (Ctrl+O): once more, once,
    // though the pages show it again when it has been sent.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString scene = dir.filePath(QStringLiteral("Bad.qxsh"));
    auto *fileButton = m_window->findChild<PresetFileBtn *>(QStringLiteral("QB_File_Menu"));
    {
        LinkDataGuard guard;
        QVERIFY(fileButton->codec().saveFile(scene, true));
    }
    FileDialogRecorder files;
    files.answer(scene);
    m_sim->clearRecords();
    QTest::keyClick(m_window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(files.requests.size(), 1);
    QCOMPARE(prompts.size(), 4);
    QTRY_VERIFY_WITH_TIMEOUT(!writesReceived(m_sim).isEmpty(), kLinkWaitMs);
    QVERIFY(settled());
    showAgain();
    QCOMPARE(prompts.size(), 4);
    QCOMPARE(g_suppressDataErrorBox, quint8(0));
}

void tst_ZentorLink::dataErrorRestoreAsksFirst_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("cancelled") << false;
    QTest::newRow("confirmed") << true;
}

// "恢复出厂" in the warning erases the stored presets of both units: the
// unit is reset only when the question that follows is confirmed.
void tst_ZentorLink::dataErrorRestoreAsksFirst()
{
    QFETCH(bool, confirmed);
    putBadGain(m_sim, 1, 0, 3);
    const QByteArray slotName = m_sim->presetName(1, 2);
    const auto previous = NumSpin::dataErrorPrompt;
    const auto restore = qScopeGuard([previous] { NumSpin::dataErrorPrompt = previous; });
    NumSpin::dataErrorPrompt = [](const QString &, const QString &) { return NumSpin::RestoreFactory; };
    m_box.answer(confirmed);
    QVERIFY(connectedWindow());
    QCOMPARE(m_box.count(QString::fromUtf8("确定恢复出厂设置？")), 1);
    if (confirmed) {
        // Silent from here until the link ends (the unit restarts).
        QCOMPARE(g_suppressDataErrorBox, quint8(g_linkActive ? 1 : 0));
        QTRY_COMPARE_WITH_TIMEOUT(m_sim->factoryResets(), 1, kLinkWaitMs);
        QCOMPARE(writesReceived(m_sim), QStringList{write(9, 1, 0, 96, 0, 8)});
        return;
    }
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    QCOMPARE(m_sim->factoryResets(), 0);
    const QStringList writes = writesReceived(m_sim);
    QVERIFY2(writes.isEmpty(), qPrintable(writes.join(QStringLiteral(", "))));
    QCOMPARE(m_sim->presetName(1, 2), slotName);
    QCOMPARE(g_suppressDataErrorBox, quint8(0));
}

HARLO_APP_TEST_MAIN(tst_ZentorLink)

#include "tst_ZentorLink.moc"
