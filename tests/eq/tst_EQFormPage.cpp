// Page 0's own logic on the real main window, without a device: the GEQ/PEQ
// switch, bypass all, undo and redo, the band re-sort, clip lamps, the wheel,
// Tab and the strip row's scrolling, the data lock across a question, a
// reload over a bridged pair, a link member's bridged partner on every path
// that spreads an edit, and the language switch of the three EQ pages and
// their channel strips.
#include "app/HarloApplication.h"
#include "app/SetLanguage.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/CH_OutRoute.h"
#include "device/PageState.h"
#include "device/Units.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "device/UndoHistory.h"
#include "eq/CCFStatic.h"
#include "eq/EQFilter.h"
#include "eq/EQForm.h"
#include "eq/EQGlobalForm.h"
#include "eq/HLP_Dlg.h"
#include "eq/InputEQForm.h"
#include "channels/CH_InRoute.h"
#include "channels/Channel_LineDlg.h"
#include "eq/OutEQControls.h"
#include "eq/XOverDlg.h"
#include "pages/DelayForm.h"
#include "pages/SingleDelayForm.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/LineButton.h"
#include "widgets/myPushButton.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/Contrast.h"
#include "tests/support/LoopLockProbe.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/WidgetTest.h"

#include <QAbstractAnimation>
#include <QElapsedTimer>
#include <QHash>
#include <QRegion>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

EqBandEntry &band(int output, int b) { return g_workImage.outputs[output].bands[b]; }

void linkOutputs(std::initializer_list<int> outputs)
{
    for (int o : outputs)
        g_outputLinkGroup[o] = 100;
}

void bridgeFirstPair() { g_systemBlocks[0][SystemByte::BridgeBits] |= 1 << 2; } // outputs 4 and 5

QByteArray imageBytes()
{
    QByteArray b;
    for (const ParameterImage *image : {&g_workImage, &g_bypassImage, &g_bypassAllImage})
        b += QByteArray(reinterpret_cast<const char *>(image), int(sizeof(ParameterImage)));
    return b;
}

QVector<int> gainsOf(int output)
{
    QVector<int> g;
    for (int b = 0; b < kOutputEqBands; ++b)
        g << band(output, b).gain;
    return g;
}

void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

// What the application paints and re-polishes while it lives: per widget the
// region its paint events covered, and the style changes of every widget.
class PaintLog : public QObject
{
public:
    PaintLog() { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    QHash<QObject *, QRegion> painted;
    QStringList styleChanges;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted[watched] += static_cast<QPaintEvent *>(event)->region();
        else if (event->type() == QEvent::StyleChange)
            styleChanges << QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char(' ')
                    + watched->objectName();
        return false;
    }
};

// Until the window has settled: the timers a page switch or a row change
// leaves (layout, bridge buttons, scroll) have run and nothing paints.
bool settled()
{
    return QTest::qWaitFor([] {
        PaintLog log;
        QTest::qWait(100);
        return log.painted.isEmpty();
    }, 5000);
}

// Runs what is posted, the repaint among them, but no timer: the pages' own
// timers (layout, bridge buttons, a row's first place) keep out of a count.
void paintPending()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

// The window as the screen shows it (the offscreen screen reads the backing store).
QImage screenImage(QWidget *window)
{
    return window->windowHandle()->screen()->grabWindow(window->winId()).toImage();
}

QImage lampImage(CH_OutRoute *strip)
{
    const QPixmap *p = strip->findChild<QLabel *>("label_CLIP_ICO")->pixmap();
    return p ? p->toImage() : QImage();
}

} // namespace

class tst_EQFormPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void geqSwitchCancelChangesNothing();
    void geqSwitchResetsGroupAndHistories_data();
    void geqSwitchResetsGroupAndHistories();
    void lockIsFreeWhileAQuestionWaits();

    void resetEq_data();
    void resetEq();
    void bypassAllThenRestoreIsExact();
    void bypassAllWithNothingToBypassOnlyUnselects();
    void singlyBypassedBandSurvivesBypassAll();

    void firstEditIsUndoable_data();
    void firstEditIsUndoable();
    void pushAfterUndoDropsTheFuture();
    void undoOfBridgedOutputReachesPartner();
    void readAllClearsTheHistories();

    void gainEditCopiesFrequencyToTheGroup_data();
    void gainEditCopiesFrequencyToTheGroup();
    void resortWaitsForTheLastEdit();
    void keyboardListFollowsTheResort();

    void clipLamps_data();
    void clipLamps();
    void wheel_data();
    void wheel();
    void tabSkipsOutputsNotShown_data();
    void tabSkipsOutputsNotShown();
    void reloadOverTheSecondOfABridgedPair();
    void bridgedMemberKeepsItsPartner_data();
    void bridgedMemberKeepsItsPartner();
    void languageSwitch_data();
    void languageSwitch();
    void stripRowScrollsOnceAtATime();
    void crossoverWindowRefreshesOnlyWhenOpen();
    void secondUnitsCurveGoesAndComesBack();
    void switchRepaintsOnlyTheStripsThatChanged_data();
    void switchRepaintsOnlyTheStripsThatChanged();
    void userSwitchesRepolishNoWidget_data();
    void userSwitchesRepolishNoWidget();
    void stripRowScrollMovesItsPixels_data();
    void stripRowScrollMovesItsPixels();

private:
    OutEQControls *strip(int position) const { return m_page->bandStrip(position); }
    NumSpin *spinOf(int position, const char *name) const
    {
        return strip(position)->findChild<NumSpin *>(QLatin1String(name));
    }
    myPushButton *button(const char *name) const { return m_page->findChild<myPushButton *>(QLatin1String(name)); }
    void reload();
    // The curve as painted now, without the animated handle.
    QImage curveImage() const;

    TestSettingsDir m_settings;
    std::unique_ptr<MsgBoxRecorder> m_box;
    Zentor *m_window = nullptr;
    EQForm *m_page = nullptr;
};

void tst_EQFormPage::initTestCase()
{
    QVERIFY(m_settings.isValid());
    startWidgetTests();
    {
        LinkDataGuard guard;
        initParameterImage();
    }
    m_window = new Zentor;
    qApp->installEventFilter(m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_page = g_outputEqPage;
    QVERIFY(m_page && m_page->isVisible());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void tst_EQFormPage::init()
{
    m_box = std::make_unique<MsgBoxRecorder>();
    SetLanguage::instance()->setLanguage(2);
    {
        LinkDataGuard guard;
        initParameterImage();
        clearEditHistoriesForNewImage();
        g_cascadePresent = false;
        g_secondUnitModel = 0;
        g_showMasterUnit = 1;
        g_deviceLocked = 0;
        std::fill(std::begin(g_lampStatus), std::end(g_lampStatus), 0);
        // The system blocks outlive initParameterImage: no pair stays bridged.
        g_systemBlocks[0][SystemByte::BridgeBits] = 0;
        g_systemBlocks[1][SystemByte::BridgeBits] = 0;
    }
    if (m_window->currentPage() != 0)
        click(m_window->findChild<myPushButton *>(QStringLiteral("QBtn_eq_gui")));
    m_page->resortTimer()->stop(); // a re-sort left from the case before would reselect its band
    m_page->updateChannelButtons();
    m_page->setCurrentChannel(0);
    reload();
}

void tst_EQFormPage::cleanup()
{
    m_box.reset();
    setMsgBoxHook(nullptr);
}

void tst_EQFormPage::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
}

void tst_EQFormPage::reload()
{
    m_page->reloadFromRecord(false);
}

QImage tst_EQFormPage::curveImage() const
{
    QImage image(m_page->curve()->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    m_page->curve()->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

// --- GEQ/PEQ ----------------------------------------------------------------------

void tst_EQFormPage::geqSwitchCancelChangesNothing()
{
    linkOutputs({0, 1});
    g_linkKindEnabled[0] = 1;
    band(0, 2).gain = 650;
    band(0, 4).type = 3;
    band(1, 2).gain = 630;
    reload();
    pushOutputHistory(0);
    const QByteArray before = imageBytes();
    const int snapshots = g_outputHistory[0].snapshots.size();

    m_box->answer(false);
    click(button("QBtn_GEQPEQ"));
    QCOMPARE(m_box->calls.size(), 1);
    QCOMPARE(m_box->last().text, QStringLiteral("确定转为图示均衡？\n（所有设置将会丢失）"));
    QCOMPARE(m_box->last().mode, MsgBoxButtonMode::OkCancel);
    QVERIFY(imageBytes() == before);
    QVERIFY(!button("QBtn_GEQPEQ")->isSelected());
    QCOMPARE(m_page->geqMode(), 0);
    QCOMPARE(g_outputHistory[0].snapshots.size(), snapshots);
    QVERIFY(spinOf(0, "QSpin_Freq")->isEnabled());
}

void tst_EQFormPage::geqSwitchResetsGroupAndHistories_data()
{
    QTest::addColumn<bool>("eqKind");
    QTest::addColumn<int>("toMode");
    QTest::newRow("to GEQ, EQ kind on") << true << 1;
    QTest::newRow("to GEQ, EQ kind off") << false << 1;
    QTest::newRow("to PEQ, EQ kind off") << false << 0;
}

void tst_EQFormPage::geqSwitchResetsGroupAndHistories()
{
    QFETCH(bool, eqKind);
    QFETCH(int, toMode);
    linkOutputs({0, 3});
    g_linkKindEnabled[0] = eqKind ? 1 : 0;
    for (int o : {0, 3}) {
        g_workImage.outputs[o].eqMode = quint8(1 - toMode);
        band(o, 2) = {700, 650, 90, 0, 3};
        g_bypassImage.outputs[o].bands[5].gain = 680;
    }
    band(7, 1).gain = 640;   // an output outside the group with a history
    pushOutputHistory(7);
    reload();
    pushOutputHistory(0);
    band(0, 6).gain = 610;
    pushOutputHistory(0);
    QCOMPARE(g_outputHistory[0].snapshots.size(), 2);

    m_box->answer(true);
    click(button("QBtn_GEQPEQ"));
    QCOMPARE(m_box->last().text, toMode ? QStringLiteral("确定转为图示均衡？\n（所有设置将会丢失）")
                                        : QStringLiteral("确定转为参量均衡？\n（所有设置将会丢失）"));
    QCOMPARE(m_page->geqMode(), toMode);
    QCOMPARE(button("QBtn_GEQPEQ")->isSelected(), toMode == 1);
    // The current output starts again from the defaults.
    for (int b = 0; b < kOutputEqBands; ++b) {
        const EqBandEntry &d = g_defaultImage.outputs[0].bands[b];
        QCOMPARE(band(0, b).gain, d.gain);
        QCOMPARE(band(0, b).frequency, d.frequency);
        QCOMPARE(int(band(0, b).type), 0);
        QCOMPARE(int(g_bypassImage.outputs[0].bands[b].gain), kGainZero);
    }
    QCOMPARE(int(g_workImage.outputs[0].eqMode), toMode);
    // The group follows the mode whatever the kind; band values only with it.
    QCOMPARE(int(g_workImage.outputs[3].eqMode), toMode);
    QCOMPARE(int(g_bypassImage.outputs[3].bands[5].gain), kGainZero);
    QCOMPARE(int(band(3, 2).gain), eqKind ? kGainZero : 650);
    QCOMPARE(int(band(3, 2).frequency), eqKind ? int(g_defaultImage.outputs[3].bands[2].frequency) : 700);
    QCOMPARE(int(band(3, 2).type), toMode == 1 || eqKind ? 0 : 3);
    // Every history was emptied, then the new state of the group recorded once.
    QCOMPARE(g_outputHistory[7].snapshots.size(), 0);
    QCOMPARE(g_outputHistory[0].snapshots.size(), 1);
    QCOMPARE(g_outputHistory[3].snapshots.size(), 1);
    QVERIFY(!button("QBtn_undo")->isEnabled());
    QVERIFY(!button("QBtn_redo")->isEnabled());
    // GEQ has no frequency or Q editing and no allpass.
    QCOMPARE(spinOf(3, "QSpin_Freq")->isEnabled(), toMode == 0);
    QCOMPARE(spinOf(3, "QSpin_EQBW")->isEnabled(), toMode == 0);
    QCOMPARE(strip(3)->findChild<myPushButton *>("QB_allpass")->isEnabled(), toMode == 0);
    // Tab walks no frequency spin in GEQ.
    QCOMPARE(m_window->focusList().contains(spinOf(3, "QSpin_Freq")), toMode == 0);
}

// The question's nested loop sleeps without the data lock: the link worker
// gets it while the box is up.
void tst_EQFormPage::lockIsFreeWhileAQuestionWaits()
{
    const QByteArray before = imageBytes();
    bool workerGotLock = false;
    bool guardHeldAtBox = false;
    setMsgBoxHook([&](const QString &, int, int, int) {
        guardHeldAtBox = LinkDataGuard::heldByThisThread();
        workerGotLock = lockFreeWhileALoopSleeps();
        return MsgBoxOutcome{false, 0};
    });
    click(button("QBtn_GEQPEQ"));
    QVERIFY(guardHeldAtBox); // the click came in under the application's guard
    QVERIFY(workerGotLock);
    QVERIFY(imageBytes() == before);
}

// --- Bypass all -------------------------------------------------------------------

void tst_EQFormPage::resetEq_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("eqKind");
    QTest::newRow("cancelled") << false << true;
    QTest::newRow("EQ kind on") << true << true;
    QTest::newRow("EQ kind off") << true << false;
}

void tst_EQFormPage::resetEq()
{
    QFETCH(bool, confirmed);
    QFETCH(bool, eqKind);
    linkOutputs({0, 8});
    g_linkKindEnabled[0] = eqKind ? 1 : 0;
    for (int o : {0, 8})
        band(o, 1) = {90, 655, 40, 0, 3};
    reload();
    typeInto(spinOf(5, "QSpin_EQDB"), QStringLiteral("1"));
    const QByteArray before = imageBytes();
    m_box->answer(confirmed);
    click(button("QBtn_EQ_Reset"));
    QCOMPARE(m_box->last().text, QStringLiteral("确定重置所有均衡？"));
    if (!confirmed) {
        QVERIFY(imageBytes() == before);
        QVERIFY(button("QBtn_undo")->isEnabled());
        return;
    }
    for (int b = 0; b < kOutputEqBands; ++b)
        QVERIFY(std::memcmp(&band(0, b), &g_defaultImage.outputs[0].bands[b], sizeof(EqBandEntry)) == 0);
    QCOMPARE(int(band(8, 1).gain), eqKind ? kGainZero : 655);
    QCOMPARE(int(band(8, 1).type), eqKind ? 0 : 3);
    QCOMPARE(spinOf(1, "QSpin_EQDB")->value(), kGainZero);
    QCOMPARE(spinOf(5, "QSpin_EQDB")->value(), kGainZero);
    QVERIFY(g_outputHistory[0].snapshots.isEmpty());
    QVERIFY(!button("QBtn_undo")->isEnabled());
    QVERIFY(!button("QBtn_EQ_Bypass")->isSelected());
}

void tst_EQFormPage::bypassAllThenRestoreIsExact()
{
    linkOutputs({0, 2});
    g_linkKindEnabled[0] = 1;
    const int gains[kOutputEqBands] = {660, 540, 600, 720, 480, 615, 600, 599, 700, 601};
    for (int b = 0; b < kOutputEqBands; ++b) {
        band(0, b).gain = quint16(gains[b]);
        band(2, b).gain = quint16(gains[kOutputEqBands - 1 - b]);
    }
    reload();
    const QVector<int> own = gainsOf(0), linked = gainsOf(2);
    myPushButton *bypass = button("QBtn_EQ_Bypass");
    QVERIFY(bypass->isSelected());

    m_box->answer(true);
    click(bypass);
    QCOMPARE(m_box->last().text, QStringLiteral("确定直通所有均衡?"));
    QCOMPARE(gainsOf(0), QVector<int>(kOutputEqBands, kGainZero));
    QCOMPARE(gainsOf(2), QVector<int>(kOutputEqBands, kGainZero));
    QVERIFY(!bypass->isSelected());
    QCOMPARE(spinOf(0, "QSpin_EQDB")->value(), kGainZero);

    m_box->answer(true);
    click(bypass);
    QCOMPARE(m_box->last().text, QStringLiteral("确定恢复所有均衡?"));
    QCOMPARE(gainsOf(0), own);
    QCOMPARE(gainsOf(2), linked);
    QVERIFY(bypass->isSelected());
    QCOMPARE(spinOf(0, "QSpin_EQDB")->value(), 660);

    // A cancelled question leaves everything and the button as it was.
    const QByteArray before = imageBytes();
    m_box->answer(false);
    click(bypass);
    QVERIFY(imageBytes() == before);
    QVERIFY(bypass->isSelected());
}

void tst_EQFormPage::bypassAllWithNothingToBypassOnlyUnselects()
{
    myPushButton *bypass = button("QBtn_EQ_Bypass");
    QVERIFY(!m_page->bypassPossible());
    const QByteArray before = imageBytes();
    click(bypass);
    QVERIFY(m_box->calls.isEmpty());
    QVERIFY(!bypass->isSelected());
    QVERIFY(imageBytes() == before);
}

void tst_EQFormPage::singlyBypassedBandSurvivesBypassAll()
{
    band(0, 3).gain = 650;
    band(0, 6).gain = 560;
    reload();
    // Band 3 bypassed on its own strip.
    click(strip(3)->findChild<myPushButton *>("QB_ByPass"));
    QCOMPARE(int(band(0, 3).gain), kGainZero);

    m_box->answer(true);
    click(button("QBtn_EQ_Bypass"));
    m_box->answer(true);
    click(button("QBtn_EQ_Bypass"));
    QCOMPARE(int(band(0, 6).gain), 560);
    QCOMPARE(int(band(0, 3).gain), kGainZero);
    // Its own bypass still gives its gain back.
    click(strip(3)->findChild<myPushButton *>("QB_ByPass"));
    QCOMPARE(int(band(0, 3).gain), 650);
}

// --- Undo and redo ----------------------------------------------------------------

void tst_EQFormPage::firstEditIsUndoable_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("gain stepped by key, spin keeps the focus") << "key";
    QTest::newRow("gain typed, spin left") << "typed";
    QTest::newRow("slider dragged") << "slider";
    QTest::newRow("crossover frequency typed") << "crossover";
}

void tst_EQFormPage::firstEditIsUndoable()
{
    QFETCH(QString, how);
    QVERIFY(!button("QBtn_undo")->isEnabled());
    QVERIFY(!button("QBtn_redo")->isEnabled());
    const EqBandEntry before = band(0, 2);
    const CrossoverEntry crossoverBefore = g_workImage.outputs[0].crossover;
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    if (how == QLatin1String("key")) {
        NumSpin *gain = spinOf(2, "QSpin_EQDB");
        gain->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(gain->hasFocus());
        QTest::keyClick(gain, Qt::Key_Up);
        QCOMPARE(int(band(0, 2).gain), kGainZero + g_eqGainStep);
        QVERIFY(gain->hasFocus());
    } else if (how == QLatin1String("typed")) {
        typeInto(spinOf(2, "QSpin_EQDB"), QStringLiteral("4"));
        QCOMPARE(int(band(0, 2).gain), kGainZero + 40);
    } else if (how == QLatin1String("slider")) {
        auto *slider = strip(2)->findChild<PixmapSlider *>("QSlider_DB");
        slider->setValue(650, true); // as a drag step sets it
        QCOMPARE(int(band(0, 2).gain), 650);
    } else {
        NumSpin *hp = m_page->highPassPanel()->findChild<NumSpin *>("QSP_Hi_Freq");
        typeInto(hp, QStringLiteral("123"));
        QCOMPARE(int(g_workImage.outputs[0].crossover.highPassFrequency), 123);
    }
    QVERIFY(button("QBtn_undo")->isEnabled());
    click(button("QBtn_undo"));
    QVERIFY(std::memcmp(&band(0, 2), &before, sizeof before) == 0);
    QVERIFY(std::memcmp(&g_workImage.outputs[0].crossover, &crossoverBefore, sizeof crossoverBefore) == 0);
    QCOMPARE(spinOf(2, "QSpin_EQDB")->value(), int(before.gain));
    // Nothing is left to undo; the edit can be redone once.
    QVERIFY(!button("QBtn_undo")->isEnabled());
    QVERIFY(button("QBtn_redo")->isEnabled());
    click(button("QBtn_redo"));
    QVERIFY(band(0, 2).gain != before.gain || g_workImage.outputs[0].crossover.highPassFrequency == 123);
    QVERIFY(!button("QBtn_redo")->isEnabled());
    QVERIFY(button("QBtn_undo")->isEnabled());
}

void tst_EQFormPage::pushAfterUndoDropsTheFuture()
{
    NumSpin *gain = spinOf(1, "QSpin_EQDB");
    typeInto(gain, QStringLiteral("2"));
    typeInto(gain, QStringLiteral("5"));
    QCOMPARE(int(band(0, 1).gain), 650);
    click(button("QBtn_undo"));
    QCOMPARE(int(band(0, 1).gain), 620);
    QVERIFY(button("QBtn_redo")->isEnabled());
    typeInto(gain, QStringLiteral("-3"));
    QCOMPARE(int(band(0, 1).gain), 570);
    QVERIFY(!button("QBtn_redo")->isEnabled());
    click(button("QBtn_redo"));
    QCOMPARE(int(band(0, 1).gain), 570);
    // Undo goes back over the new edit to the state before it, not to +5 dB.
    click(button("QBtn_undo"));
    QCOMPARE(int(band(0, 1).gain), 620);
    click(button("QBtn_undo"));
    QCOMPARE(int(band(0, 1).gain), kGainZero);
    QVERIFY(!button("QBtn_undo")->isEnabled());
}

void tst_EQFormPage::undoOfBridgedOutputReachesPartner()
{
    bridgeFirstPair();
    m_page->setCurrentChannel(4);
    typeInto(spinOf(6, "QSpin_EQDB"), QStringLiteral("6"));
    QCOMPARE(int(band(5, 6).gain), 660);
    click(button("QBtn_undo"));
    QCOMPARE(int(band(4, 6).gain), kGainZero);
    QCOMPARE(int(band(5, 6).gain), kGainZero);
    click(button("QBtn_redo"));
    QCOMPARE(int(band(5, 6).gain), 660);
}

void tst_EQFormPage::readAllClearsTheHistories()
{
    typeInto(spinOf(1, "QSpin_EQDB"), QStringLiteral("2"));
    typeInto(spinOf(1, "QSpin_EQDB"), QStringLiteral("3"));
    QVERIFY(button("QBtn_undo")->isEnabled());
    m_window->SLOT_ReDataOver(1);
    // Only the whole-unit record starts again, from the data just read.
    for (int o = 0; o < kOutputCount; ++o)
        QCOMPARE(g_outputHistory[o].snapshots.size(), o == 11 ? 1 : 0);
    QVERIFY(!button("QBtn_undo")->isEnabled());
    QVERIFY(!button("QBtn_redo")->isEnabled());
}

// --- Band edits -------------------------------------------------------------------

// After a gain edit the group takes the band's frequency and bandwidth
// whatever the kind switch; the gain itself follows only with the EQ kind.
void tst_EQFormPage::gainEditCopiesFrequencyToTheGroup_data()
{
    QTest::addColumn<bool>("eqKind");
    QTest::newRow("EQ kind off") << false;
    QTest::newRow("EQ kind on") << true;
}

void tst_EQFormPage::gainEditCopiesFrequencyToTheGroup()
{
    QFETCH(bool, eqKind);
    linkOutputs({0, 6});
    g_linkKindEnabled[0] = eqKind ? 1 : 0;
    band(0, 4) = {520, 600, 80, 0, 0};
    band(6, 4) = {470, 690, 30, 0, 1};
    reload();
    typeInto(spinOf(4, "QSpin_EQDB"), QStringLiteral("5"));
    QCOMPARE(int(band(0, 4).gain), 650);
    QCOMPARE(int(band(6, 4).frequency), 520);
    QCOMPARE(int(band(6, 4).bandwidth), 80);
    // A spread gain adds the difference, clamped, and makes the band peaking.
    QCOMPARE(int(band(6, 4).gain), eqKind ? 720 : 690);
    QCOMPARE(int(band(6, 4).type), eqKind ? 0 : 1);
    // The strip's number is lit on the edited band.
    QCOMPARE(g_selectedEqBand, 4);
}

// --- Re-sort ----------------------------------------------------------------------

void tst_EQFormPage::resortWaitsForTheLastEdit()
{
    QTimer *timer = m_page->resortTimer();
    QSignalSpy resorts(timer, &QTimer::timeout);
    // Band 1 (63 Hz) is moved up past 250 Hz, then past 1 kHz. No event runs
    // between the edits, so the timer cannot fire in between however slow
    // the machine is; only its clock moves on.
    typeInto(spinOf(1, "QSpin_Freq"), QStringLiteral("300"));
    QVERIFY(timer->isActive());
    QTest::qSleep(150);
    const int leftBeforeSecond = timer->remainingTime();
    QElapsedTimer sinceLast;
    typeInto(spinOf(1, "QSpin_Freq"), QStringLiteral("1200"));
    sinceLast.start();
    // The second edit starts the wait again.
    QVERIFY2(timer->remainingTime() > leftBeforeSecond,
             qPrintable(QString("%1 then %2").arg(leftBeforeSecond).arg(timer->remainingTime())));
    QCOMPARE(int(band(0, 1).frequency), 1200);
    QCOMPARE(resorts.count(), 0);
    QCOMPARE(strip(1)->band(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(resorts.count(), 1, 15000);
    QVERIFY2(sinceLast.elapsed() >= 280, qPrintable(QString::number(sinceLast.elapsed())));
    // 1200 Hz lies between 1000 and 2000: band 1 is shown sixth.
    QCOMPARE(strip(5)->band(), 1);
    QCOMPARE(strip(4)->band(), 5);
    QCOMPARE(strip(1)->band(), 2);
    QCOMPARE(spinOf(5, "QSpin_Freq")->value(), 1200);
    QCOMPARE(m_page->selectedBand(), 1);
    QCOMPARE(g_selectedEqBand, 5);
    QTRY_VERIFY(spinOf(5, "QSpin_Freq")->hasFocus());
    // Once only: the timer stopped with the re-sort.
    QVERIFY(!timer->isActive());
    QCOMPARE(resorts.count(), 1);
}

void tst_EQFormPage::keyboardListFollowsTheResort()
{
    // Band 8 (8 kHz) is an allpass band: its gain spin leaves the list.
    band(0, 8).type = 3;
    reload();
    m_window->updateFocusList();
    QVERIFY(!m_window->focusList().contains(spinOf(8, "QSpin_EQDB")));
    QVERIFY(m_window->focusList().contains(spinOf(0, "QSpin_EQDB")));
    // Moved to 20 Hz it is shown first; the list follows the band.
    typeInto(spinOf(8, "QSpin_Freq"), QStringLiteral("20"));
    QTRY_COMPARE(strip(0)->band(), 8);
    const QList<NumSpin *> &list = m_window->focusList();
    QVERIFY(!list.contains(spinOf(0, "QSpin_EQDB")));
    QVERIFY(list.contains(spinOf(8, "QSpin_EQDB")));
    QVERIFY(!spinOf(0, "QSpin_EQDB")->isEnabled());
    QVERIFY(spinOf(8, "QSpin_EQDB")->isEnabled());
}

// --- Strip row --------------------------------------------------------------------

void tst_EQFormPage::clipLamps_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<QByteArray>("lamps");  // bytes 0..3 of the output's unit
    QTest::addColumn<bool>("cascade");
    QTest::addColumn<int>("level");
    // Each row its own output: a lit lamp stays lit for 3 s.
    QTest::newRow("both bits") << 1 << QByteArray("\x02\x00\x02\x00", 4) << false << 2;
    QTest::newRow("first word only") << 2 << QByteArray("\x04\x00\x00\x00", 4) << false << 1;
    QTest::newRow("second word only") << 3 << QByteArray("\x00\x00\x08\x00", 4) << false << 0;
    QTest::newRow("high byte, output 9") << 9 << QByteArray("\x00\x02\x00\x02", 4) << false << 2;
    QTest::newRow("a neighbour's bits") << 4 << QByteArray("\x20\x00\x20\x00", 4) << false << 0;
    QTest::newRow("unit 2, output 13") << 13 << QByteArray("\x02\x00\x00\x00", 4) << true << 1;
    QTest::newRow("unit 2 without cascade") << 14 << QByteArray("\x04\x00\x04\x00", 4) << false << 0;
}

void tst_EQFormPage::clipLamps()
{
    QFETCH(int, output);
    QFETCH(QByteArray, lamps);
    QFETCH(bool, cascade);
    QFETCH(int, level);
    QVERIFY(g_clipIcons.size() == 3);
    g_cascadePresent = cascade;
    CH_OutRoute *route = m_page->m_outputStrips[output];
    const QImage idle = lampImage(route);
    QCOMPARE(idle, g_clipIcons.at(0).toImage());
    std::memcpy(g_lampStatus + (output < kUnitOutputs ? 0 : kLampBytesPerUnit), lamps.constData(), 4);
    m_page->updateClipLamps();
    QCOMPARE(lampImage(route), g_clipIcons.at(level).toImage());
}

void tst_EQFormPage::wheel_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("moved");
    QTest::newRow("no focus") << false << "middle" << -120 << 0;
    QTest::newRow("down in the middle") << true << "middle" << -120 << 50;
    QTest::newRow("up in the middle") << true << "middle" << 120 << -50;
    QTest::newRow("down at the end") << true << "max" << -120 << 0;
    QTest::newRow("up at the start") << true << "min" << 120 << 0;
}

void tst_EQFormPage::wheel()
{
    QFETCH(bool, focused);
    QFETCH(QString, at);
    QFETCH(int, delta);
    QFETCH(int, moved);
    QScrollArea *area = m_page->stripScrollArea();
    QScrollBar *bar = area->horizontalScrollBar();
    QTRY_VERIFY(!m_page->scrollAnimationRunning());
    QVERIFY(bar->maximum() > 200);
    const int start = at == QLatin1String("max") ? bar->maximum() : at == QLatin1String("min") ? 0 : 150;
    bar->setValue(start);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    if (focused) {
        area->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(area->hasFocus());
    } else {
        area->clearFocus();
        QVERIFY(!area->hasFocus());
    }
    QWidget *target = area->viewport();
    const QPoint pos = target->rect().center();
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
    QCOMPARE(bar->value(), start + moved);
}

void tst_EQFormPage::tabSkipsOutputsNotShown_data()
{
    QTest::addColumn<bool>("cascade");
    QTest::addColumn<int>("bridges"); // byte 35 of unit 1 (bit 2: 4/5, bit 3: 6/7), of unit 2 << 8
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("next") << false << 0 << 4 << 5;
    QTest::newRow("past 10, 11 and an absent unit 2") << false << 0 << 9 << 0;
    QTest::newRow("past 10 and 11 to unit 2") << true << 0 << 9 << 12;
    QTest::newRow("past 22, 23") << true << 0 << 21 << 0;
    // A bridged pair is one channel: its second output is never current.
    QTest::newRow("over bridged 5") << false << 0x04 << 4 << 6;
    QTest::newRow("onto a bridged pair's first") << false << 0x04 << 3 << 4;
    QTest::newRow("over bridged 5 and 7") << false << 0x0C << 6 << 8;
    QTest::newRow("over bridged 17 (model 0)") << true << 0x0400 << 16 << 18;
}

void tst_EQFormPage::tabSkipsOutputsNotShown()
{
    QFETCH(bool, cascade);
    QFETCH(int, bridges);
    QFETCH(int, from);
    QFETCH(int, to);
    g_cascadePresent = cascade;
    g_systemBlocks[0][SystemByte::BridgeBits] = quint8(bridges);
    g_systemBlocks[1][SystemByte::BridgeBits] = quint8(bridges >> 8);
    m_page->updateChannelButtons();
    m_page->setCurrentChannel(from);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTest::keyClick(m_window, Qt::Key_Tab);
    QCOMPARE(g_currentOutputChannel, to);
    QVERIFY(m_page->m_outputStrips[to]->isVisible());
}

// The device bridges 6/7 while output 7 is current: the reload moves the
// page to output 6, and the band strips follow it, so a band edit reaches
// both outputs of the pair.
void tst_EQFormPage::reloadOverTheSecondOfABridgedPair()
{
    m_page->setCurrentChannel(7);
    band(6, 3).gain = 640;
    band(7, 3).gain = 560;
    g_systemBlocks[0][SystemByte::BridgeBits] |= 0x08;
    reload();
    QCOMPARE(g_currentOutputChannel, 6);
    QCOMPARE(m_page->curve()->channel(), 6);
    for (int i = 0; i < kOutputEqBands; ++i)
        QCOMPARE(strip(i)->channel(), 6);
    QCOMPARE(spinOf(3, "QSpin_EQDB")->value(), 640);
    typeInto(spinOf(3, "QSpin_EQDB"), QStringLiteral("5"));
    QCOMPARE(int(band(6, 3).gain), 650);
    QCOMPARE(int(band(7, 3).gain), 650);
}

namespace {

// The fields a spread edit of output 0 changes, as "name:shown/member" pairs.
int fieldOf(int output, const QString &name)
{
    const OutputChannelRecord &r = g_workImage.outputs[output];
    if (name == QLatin1String("frequency"))
        return r.bands[5].frequency;
    if (name == QLatin1String("bandGain"))
        return r.bands[5].gain;
    if (name == QLatin1String("bandwidth"))
        return r.bands[5].bandwidth;
    if (name == QLatin1String("highPass"))
        return r.crossover.highPassFrequency;
    if (name == QLatin1String("gain"))
        return r.gain;
    if (name == QLatin1String("delay"))
        return r.delay;
    return -1;
}

QByteArray outputRecordBytes(int o)
{
    return QByteArray(reinterpret_cast<const char *>(g_workImage.outputBytes(o)), kOutputRecordSize);
}

} // namespace

// Outputs 0 and 6 linked (on the delay page: both in group A), 6/7 bridged:
// whatever path spreads an edit of output 0 to 6, output 7 ends as 6's copy.
void tst_EQFormPage::bridgedMemberKeepsItsPartner_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // Before: 0 has band 5 at 1000 Hz, 0 dB, index 64, high-pass 100 Hz,
    // gain 600, delay 96; 6 has 500 Hz, -5 dB, index 100, 40 Hz, 500, 200.
    // Above the plot's top is +12 dB: a difference of +120 on 6.
    QTest::newRow("band drag") << "band drag" << "frequency:2000/2000 bandGain:720/670";
    // Right Q handle to 2000 Hz, ratio 2: two octaves are index 195.
    QTest::newRow("Q-handle drag") << "Q drag" << "bandwidth:195/195 frequency:1000/500";
    QTest::newRow("crossover drag") << "crossover drag" << "highPass:200/140";
    QTest::newRow("channel strip gain") << "strip gain" << "gain:570/470";
    // +3 dB on the band strip; its frequency and bandwidth go to the group.
    QTest::newRow("band strip gain") << "band gain" << "bandGain:630/580 frequency:1000/1000 bandwidth:64/64";
    QTest::newRow("delay page reset") << "delay reset" << "delay:0/0 gain:600/600";
    QTest::newRow("delay page restore") << "delay restore" << "delay:96/200 gain:600/500";
}

void tst_EQFormPage::bridgedMemberKeepsItsPartner()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    {
        LinkDataGuard guard;
        std::fill(std::begin(g_linkKindEnabled), std::end(g_linkKindEnabled), 1);
        linkOutputs({0, 6});
        for (int o : {0, 6}) {
            OutputChannelRecord &r = g_workImage.outputs[o];
            r.eqMode = 0;
            r.bands[5] = {quint16(o ? 500 : 1000), quint16(o ? 550 : 600), quint16(o ? 100 : 64), 0, 0};
            r.crossover.highPassFrequency = quint16(o ? 40 : 100);
            r.crossover.lowPassFrequency = 20000;
            r.gain = quint16(o ? 500 : 600);
            r.delay = quint16(o ? 200 : 96);
        }
        g_systemBlocks[0][SystemByte::BridgeBits] |= 0x08;
        copyToBridgePartner(6);
    }
    m_page->setCurrentChannel(0);
    reload();
    QVERIFY(isBridged(6, false));

    CCFStatic *curve = m_page->curve();
    const EQFilter *f = curve->mainFilter();
    const int third = f->plotWidth() / 3; // a decade
    const QPoint plot = curve->plotRect().topLeft();
    QWindow *window = m_window->windowHandle();
    const auto at = [&](const QPoint &p) { return curve->mapTo(m_window, p); };
    const auto centre = [](const QRectF &r) {
        return QPoint((int(r.left()) + int(r.right())) / 2, (int(r.top()) + int(r.bottom())) / 2);
    };
    // Hover onto the handle, press, move with the button held, release.
    const auto drag = [&](const QPoint &from, int item, const QPoint &to) {
        QTest::mouseMove(window, at(from));
        QCOMPARE(curve->hoveredItem(), item);
        QTest::mousePress(window, Qt::LeftButton, {}, at(from));
        QTest::mouseMove(window, at(to));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at(to));
    };

    if (path == QLatin1String("band drag")) {
        // Grabbed at its centre: the pointer's plot x is the frequency's.
        drag(centre(f->itemSquare(5)), 5, plot + QPoint(2 * third, -40));
    } else if (path == QLatin1String("Q drag")) {
        QTest::mouseMove(window, at(centre(f->itemSquare(5)))); // selects band 5: its Q handles show
        drag(f->rightQSquare(5).center(), 5, QPoint(plot.x() + 2 * third, f->rightQSquare(5).center().y()));
    } else if (path == QLatin1String("crossover drag")) {
        // Grabbed at the corner's own x (100 Hz): the pointer's plot x is the frequency's.
        const QPoint from(plot.x() + freqToX(100, f->plotWidth()), centre(f->itemSquare(31)).y());
        drag(from, 31, QPoint(plot.x() + third, from.y()));
    } else if (path == QLatin1String("strip gain")) {
        typeInto(m_page->m_outputStrips[0]->findChild<NumSpin *>(QStringLiteral("QSpin_CH_Gain")),
                 QStringLiteral("-3"));
    } else if (path == QLatin1String("band gain")) {
        int p = 0;
        while (strip(p)->band() != 5)
            ++p;
        typeInto(spinOf(p, "QSpin_EQDB"), QStringLiteral("3"));
    } else {
        click(m_window->findChild<myPushButton *>(QStringLiteral("QBtn_delay_gui")));
        QCOMPARE(m_window->currentPage(), 3);
        for (int o : {0, 6})
            click(g_delayForm->row(o)->findChild<myPushButton *>(QStringLiteral("QBtn_Groud_1")));
        QCOMPARE(g_outputDelayLinkGroup[6], g_outputDelayLinkGroup[0]);
        auto *resetButton = g_delayForm->row(0)->findChild<myPushButton *>(QStringLiteral("QBtn_delaypass"));
        click(resetButton);
        if (path == QLatin1String("delay restore"))
            click(resetButton);
        click(m_window->findChild<myPushButton *>(QStringLiteral("QBtn_eq_gui")));
    }

    for (const QString &pair : expected.split(QLatin1Char(' '))) {
        const QString name = pair.section(QLatin1Char(':'), 0, 0);
        const QStringList values = pair.section(QLatin1Char(':'), 1).split(QLatin1Char('/'));
        QCOMPARE(fieldOf(0, name), values.at(0).toInt());
        QCOMPARE(fieldOf(6, name), values.at(1).toInt());
    }
    QCOMPARE(outputRecordBytes(7), outputRecordBytes(6));
}

// Each text the pages and strips retranslate: English after the switch,
// the source text after switching back. Roots: the three pages, the strip
// of output 0 and of input 18 (a high-level input numbered 9).
void tst_EQFormPage::languageSwitch_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // label, caption (painted), plain (the button's own), special (spin)
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("english");
    const auto captions = [](const char *root) {
        const QString r = QLatin1String(root);
        QTest::addRow("%s ID", root) << r << "EQ_Number_Title" << "label" << "ID" << "ID";
        QTest::addRow("%s gain", root) << r << "EQ_dB_Title" << "label" << "增益" << "Gain";
        QTest::addRow("%s frequency", root) << r << "EQ_Freq_Title" << "label" << "频率" << "Freq.";
        QTest::addRow("%s Q", root) << r << "EQ_Q_Title" << "label" << "Q值" << "Q Value";
        QTest::addRow("%s bypass", root) << r << "EQ_Bypass_Title" << "label" << "直通" << "Bypass";
        QTest::addRow("%s allpass", root) << r << "EQ_Allpass_Title" << "label" << "Allpass" << "Allpass";
        QTest::addRow("%s bypass all", root) << r << "QBtn_EQ_Bypass" << "caption" << "直通均衡" << "Bypass EQ";
        QTest::addRow("%s reset", root) << r << "QBtn_EQ_Reset" << "caption" << "重置EQ" << "Reset EQ";
        QTest::addRow("%s GEQ/PEQ", root) << r << "QBtn_GEQPEQ" << "caption" << "参量均衡" << "PEQ";
        QTest::addRow("%s undo", root) << r << "QBtn_undo" << "caption" << "撤消" << "Undo";
    };
    captions("output");
    QTest::newRow("output redo") << "output" << "QBtn_redo" << "caption" << "还原" << "Redo";
    QTest::newRow("output crossover") << "output" << "label_Xover" << "label" << "分频器" << "X-Over";
    QTest::newRow("output high-pass") << "output" << "label_hititle" << "label" << "高通" << "HPF";
    QTest::newRow("output low-pass") << "output" << "label_lotitle" << "label" << "低通" << "LPF";
    QTest::newRow("output bridge 1") << "output" << "QBtn_PBTL_0" << "caption" << "并接" << "PBTL";
    QTest::newRow("output bridge 4") << "output" << "QBtn_PBTL_3" << "caption" << "并接" << "PBTL";

    QTest::newRow("out strip delay") << "output strip" << "QLabel_DelayUint" << "label" << "延时" << "Delay";
    QTest::newRow("out strip dB") << "output strip" << "label_Db" << "label" << "dB" << "dB";
    QTest::newRow("out strip clip") << "output strip" << "label_clip" << "label" << "削波" << "Clip";
    QTest::newRow("out strip clip twin") << "output strip" << "label_clip2" << "label" << "削波" << "Clip";
    QTest::newRow("out strip phase") << "output strip" << "QCH_B_Pharse" << "caption" << "正相" << "0°";
    QTest::newRow("out strip solo") << "output strip" << "QBtn_Solo" << "caption" << "独奏" << "Solo";
    QTest::newRow("out strip gain off") << "output strip" << "QSpin_CH_Gain" << "special" << "关闭" << "OFF";

    captions("input");
    QTest::newRow("input redo") << "input" << "QBtn_redo" << "caption" << "还原" << "Redo";
    QTest::newRow("input reset, plain") << "input" << "QBtn_EQ_Reset" << "plain" << "重置EQ" << "Reset EQ";
    QTest::newRow("input restore, plain") << "input" << "QBtn_EQ_Bypass" << "plain" << "恢复EQ" << "Restore EQ";
    QTest::newRow("input PEQ, plain") << "input" << "QBtn_GEQPEQ" << "plain" << "参量均衡" << "PEQ";

    QTest::newRow("in strip clip") << "input strip" << "label_clip" << "label" << "削波" << "Clip";
    QTest::newRow("in strip phase") << "input strip" << "QCH_B_Pharse" << "caption" << "正相" << "0°";
    QTest::newRow("in strip reset") << "input strip" << "QBtn_bypass" << "caption" << "重置" << "Reset";
    QTest::newRow("in strip name") << "input strip" << "QButton_CH" << "caption" << "高电平9" << "Hi.level9";

    captions("whole unit");
    // The whole-unit page's redo reads "Restore" in English.
    QTest::newRow("whole unit redo") << "whole unit" << "QBtn_redo" << "caption" << "还原" << "Restore";
    QTest::newRow("whole unit clip") << "whole unit" << "label_global_clip" << "label" << "削波" << "Clip";
}

void tst_EQFormPage::languageSwitch()
{
    QFETCH(QString, root);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    const QHash<QString, QObject *> roots{{"output", m_page},
                                          {"output strip", m_page->m_outputStrips[0]},
                                          {"input", g_inputEqPage},
                                          {"input strip", g_inputEqPage->m_inputStrips[18]},
                                          {"whole unit", g_eqGlobalForm}};
    QObject *r = roots.value(root);
    QVERIFY(r);
    QObject *o = r->findChild<QObject *>(name);
    QVERIFY2(o, qPrintable(name));
    const auto shown = [&]() -> QString {
        if (kind == QLatin1String("label"))
            return qobject_cast<QLabel *>(o)->text();
        if (kind == QLatin1String("caption"))
            return qobject_cast<myPushButton *>(o)->captionText();
        if (kind == QLatin1String("plain"))
            return qobject_cast<QAbstractButton *>(o)->text();
        return qobject_cast<QAbstractSpinBox *>(o)->specialValueText();
    };
    QTEST(shown(), "source");
    SetLanguage::instance()->setLanguage(1);
    QCOMPARE(SetLanguage::instance()->language(), 1);
    QTEST(shown(), "english");
    SetLanguage::instance()->setLanguage(2);
    QTEST(shown(), "source");
}

void tst_EQFormPage::stripRowScrollsOnceAtATime()
{
    g_cascadePresent = true;
    m_page->updateChannelButtons();
    QTRY_VERIFY(!m_page->scrollAnimationRunning());
    QScrollBar *bar = m_page->stripScrollArea()->horizontalScrollBar();
    bar->setValue(0);
    QVERIFY(bar->maximum() > 0);
    m_page->setCurrentChannel(20);
    QTest::qWait(100);
    m_page->setCurrentChannel(2);
    auto running = [this] {
        int n = 0;
        for (auto *a : m_page->findChildren<QPropertyAnimation *>())
            n += a->state() == QAbstractAnimation::Running && a->targetObject()
                    == m_page->stripScrollArea()->horizontalScrollBar() ? 1 : 0;
        return n;
    };
    QCOMPARE(running(), 1);
    QTRY_VERIFY(!m_page->scrollAnimationRunning());
    // The second target holds: strip 2 is centred (or the row's start).
    QWidget *s = m_page->m_outputStrips[2];
    const int target = qBound(0, s->x() + s->width() / 2 - m_page->stripScrollArea()->viewport()->width() / 2,
                              bar->maximum());
    QTest::qWait(100);
    QCOMPARE(bar->value(), target);
}

void tst_EQFormPage::crossoverWindowRefreshesOnlyWhenOpen()
{
    g_xoverDialog = nullptr;
    typeInto(m_page->lowPassPanel()->findChild<NumSpin *>("QSP_Lo_Freq"), QStringLiteral("9000"));
    QCOMPARE(int(g_workImage.outputs[0].crossover.lowPassFrequency), 9000);
    auto window = std::make_unique<XOverDlg>();
    typeInto(m_page->lowPassPanel()->findChild<NumSpin *>("QSP_Lo_Freq"), QStringLiteral("8000"));
    QCOMPARE(int(g_workImage.outputs[0].crossover.lowPassFrequency), 8000);
    const QStringList shown = XOverDlg::rowTexts(0);
    for (int c = 0; c < XOverDlg::kColumns; ++c)
        QCOMPARE(window->table()->item(0, c)->text(), shown.at(c));
    QVERIFY(shown.contains(QStringLiteral("8000")));
    window.reset();
    QVERIFY(!g_xoverDialog);
    typeInto(m_page->lowPassPanel()->findChild<NumSpin *>("QSP_Lo_Freq"), QStringLiteral("7000"));
}

// A second unit's output shown on the curve: when the unit leaves, its
// button goes and so does its curve, while the flag stays; when the unit
// returns, the curve is drawn again.
void tst_EQFormPage::secondUnitsCurveGoesAndComesBack()
{
    constexpr int ch16 = 17;
    g_cascadePresent = true;
    m_window->refreshCascadeDisplay();
    EqBandEntry &bump = band(ch16, 5);
    bump.frequency = 2000;
    bump.gain = 720;
    bump.bandwidth = 30;
    reload();
    LineButton *button = m_page->findChild<Channel_LineDlg *>()->button(ch16);
    QCOMPARE(button->label(), QStringLiteral("CH16"));
    QVERIFY(button->isVisible());
    const QImage hidden = curveImage();
    click(button);
    QVERIFY(button->isSelected());
    const QImage shown = curveImage();
    QVERIFY2(largestDifference(hidden, shown) > 60, "CH16's curve is drawn");

    const int builds = m_page->curve()->layerBuilds();
    g_cascadePresent = false;
    m_window->refreshCascadeDisplay();
    QVERIFY(!button->isVisible());
    QCOMPARE(int(g_outputCurveVisible[ch16]), 1);
    // Painted again without being asked, and without CH16's curve.
    QTRY_VERIFY(m_page->curve()->layerBuilds() > builds);
    QCOMPARE(largestDifference(curveImage(), hidden), 0);

    g_cascadePresent = true;
    m_window->refreshCascadeDisplay();
    QVERIFY(button->isVisible());
    QVERIFY(button->isSelected());
    QCOMPARE(largestDifference(curveImage(), shown), 0);
    click(button);
    QVERIFY(!button->isSelected());
}

// --- What a switch costs ----------------------------------------------------------

void tst_EQFormPage::switchRepaintsOnlyTheStripsThatChanged_data()
{
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("linked");       // outputs in the new output's joint group
    QTest::addColumn<QList<int>>("wholeStrips");  // strips whose own face changes
    QTest::addColumn<QList<int>>("buttonsOnly");  // strips where only the channel button does
    QTest::newRow("plain") << 3 << QList<int>{} << QList<int>{0, 3} << QList<int>{};
    QTest::newRow("into a joint pair") << 5 << QList<int>{5, 6} << QList<int>{0, 5} << QList<int>{6};
    QTest::newRow("the current one again") << 0 << QList<int>{} << QList<int>{} << QList<int>{0};
}

// The old and the new current strip repaint, a strip whose selection follows
// the group only under its button; every other strip keeps its pixels.
void tst_EQFormPage::switchRepaintsOnlyTheStripsThatChanged()
{
    QFETCH(int, to);
    QFETCH(QList<int>, linked);
    QFETCH(QList<int>, wholeStrips);
    QFETCH(QList<int>, buttonsOnly);
    {
        LinkDataGuard guard;
        for (int o : linked)
            g_outputLinkGroup[o] = 100;
    }
    QVERIFY(settled());

    PaintLog log;
    click(m_page->m_outputStrips[to]->findChild<myPushButton *>(QStringLiteral("QButton_CH")));
    // Only what the switch itself repaints: the centring scroll stays put.
    for (auto *a : m_page->findChildren<QPropertyAnimation *>())
        a->stop();
    paintPending();
    QCOMPARE(g_currentOutputChannel, to);

    for (int o = 0; o < kOutputCount; ++o) {
        CH_OutRoute *s = m_page->m_outputStrips[o];
        if (!s->isVisible())
            continue;
        const QRegion region = log.painted.value(s);
        auto *channelButton = s->findChild<myPushButton *>(QStringLiteral("QButton_CH"));
        const QRect button(channelButton->mapTo(s, QPoint(0, 0)), channelButton->size());
        if (wholeStrips.contains(o))
            QVERIFY2(region.contains(QRect(0, 0, s->width(), 10)), qPrintable(QStringLiteral("strip %1").arg(o)));
        else if (buttonsOnly.contains(o))
            QVERIFY2(!region.isEmpty() && (region - QRegion(button)).isEmpty(),
                     qPrintable(QStringLiteral("strip %1 beyond its button").arg(o)));
        else
            QVERIFY2(region.isEmpty(), qPrintable(QStringLiteral("strip %1 repainted").arg(o)));
    }
}

void tst_EQFormPage::userSwitchesRepolishNoWidget_data()
{
    QTest::addColumn<QString>("page");  // where the click is made
    QTest::addColumn<QString>("click");
    QTest::newRow("output strip") << "QBtn_eq_gui" << "output 3";
    QTest::newRow("input strip") << "QBtn_inputeq" << "input 2";
    QTest::newRow("to the Input EQ tab") << "QBtn_eq_gui" << "QBtn_inputeq";
    QTest::newRow("back to the Home tab") << "QBtn_inputeq" << "QBtn_eq_gui";
}

// A style sheet set again with the text it already has re-polishes the widget
// and its children all the same: a switch sets none.
void tst_EQFormPage::userSwitchesRepolishNoWidget()
{
    QFETCH(QString, page);
    QFETCH(QString, click);
    ::click(m_window->findChild<myPushButton *>(page));
    QApplication::processEvents();
    QWidget *target = nullptr;
    if (click == QLatin1String("output 3"))
        target = m_page->m_outputStrips[3]->findChild<myPushButton *>(QStringLiteral("QButton_CH"));
    else if (click == QLatin1String("input 2"))
        target = g_inputEqPage->m_inputStrips[2]->findChild<myPushButton *>(QStringLiteral("QButton_CH"));
    else
        target = m_window->findChild<myPushButton *>(click);
    QVERIFY(target && target->isVisible());

    PaintLog log;
    ::click(target);
    QApplication::processEvents();
    QCOMPARE(log.styleChanges, QStringList());
    if (click == QLatin1String("input 2"))
        QCOMPARE(g_currentInputChannel, 2);
    else if (click == QLatin1String("output 3"))
        QCOMPARE(g_currentOutputChannel, 3);
    else
        QCOMPARE(m_window->currentPage(), click == QLatin1String("QBtn_inputeq") ? 2 : 0);
}

void tst_EQFormPage::stripRowScrollMovesItsPixels_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("theme");
    QTest::newRow("output row") << false << 0;
    QTest::newRow("output row, gray") << false << 1;
    QTest::newRow("input row") << true << 0;
    QTest::newRow("input row, gray") << true << 1;
}

// A scroll step copies the row's pixels and paints only the strip edge it
// brings in; the screen then shows what a full repaint shows. A step that
// moves nothing paints nothing.
void tst_EQFormPage::stripRowScrollMovesItsPixels()
{
    QFETCH(bool, input);
    QFETCH(int, theme);
    g_cascadePresent = true;
    if (theme != 0) {
        g_themeIndex = theme; // as the options menu's theme switch
        applyTheme(theme);
        m_window->ThemeChangedUI();
    }
    ::click(m_window->findChild<myPushButton *>(input ? QStringLiteral("QBtn_inputeq") : QStringLiteral("QBtn_eq_gui")));
    if (input)
        g_inputEqPage->updateChannelButtons();
    else
        m_page->updateChannelButtons();
    QScrollArea *area = input ? g_inputEqPage->stripScrollArea() : m_page->stripScrollArea();
    QTRY_VERIFY(!(input ? g_inputEqPage->scrollAnimationRunning() : m_page->scrollAnimationRunning()));
    QVERIFY(settled());
    QScrollBar *bar = area->horizontalScrollBar();
    bar->setValue(100);
    QVERIFY(settled());
    const int from = bar->value(); // a page's start-up timer may have put it back
    QVERIFY(bar->maximum() > from + 50);
    QWidget *viewport = area->viewport();
    const QRect shown(viewport->mapTo(m_window, QPoint(0, 0)), viewport->size());
    const QImage before = screenImage(m_window).copy(shown);

    // The bridge buttons float over the output row; a placement timer raises
    // them now and then, which repaints what lies under them.
    QWidget *content = area->widget();
    QRegion bridgeButtons;
    for (auto *b : content->findChildren<myPushButton *>(QString(), Qt::FindDirectChildrenOnly))
        bridgeButtons += QRect(b->mapTo(m_window, QPoint(0, 0)), b->size());
    bridgeButtons += bridgeButtons.translated(-50, 0); // where the step takes them
    PaintLog log;
    auto paintedOf = [&](QObject *o) {
        auto *w = qobject_cast<QWidget *>(o);
        return w ? log.painted.value(o).translated(w->mapTo(m_window, QPoint(0, 0))) - bridgeButtons : QRegion();
    };
    bar->setValue(from);
    paintPending();
    for (QObject *o : log.painted.keys())
        QVERIFY2(paintedOf(o).isEmpty(), "a step that moves nothing paints");

    bar->setValue(from + 50);
    paintPending();
    int stripsPainted = 0;
    for (QObject *o : log.painted.keys()) {
        auto *w = qobject_cast<QWidget *>(o);
        const QRect r = paintedOf(o).boundingRect();
        if (!w || w->parentWidget() != content || !r.intersects(shown))
            continue;
        // Only the band the step brought in, at the row's right end.
        ++stripsPainted;
        QVERIFY2(r.left() >= shown.right() - 50 - 1,
                 qPrintable(QStringLiteral("%1 %2 painted from x %3")
                                .arg(QLatin1String(w->metaObject()->className()), w->objectName())
                                .arg(r.left())));
    }
    QVERIFY(stripsPainted >= 1);
    const QImage moved = screenImage(m_window).copy(shown);
    m_window->repaint();
    const QImage repainted = screenImage(m_window).copy(shown);
    QVERIFY(moved == repainted);
    QVERIFY(moved != before);
    // The window's body shows in the gap the output strips leave above their
    // clip row, also in the band the step brought in.
    if (!input) {
        for (CH_OutRoute *strip : m_page->m_outputStrips) {
            const QRect top = strip->findChild<QWidget *>(QStringLiteral("widget"))->geometry();
            const QRect clip = strip->findChild<QWidget *>(QStringLiteral("widget_clip"))->geometry();
            const QPoint gap = strip->mapTo(m_window, QPoint(strip->width() / 2, (top.bottom() + clip.top()) / 2));
            if (!strip->isVisible() || clip.top() <= top.bottom() + 1 || !shown.contains(gap))
                continue;
            QCOMPARE(screenImage(m_window).pixelColor(gap), QColor(theme == 0 ? "#000000" : "#8a8a8a"));
        }
    }
    if (theme != 0) {
        g_themeIndex = 0;
        applyTheme(0);
        m_window->ThemeChangedUI();
    }
}


HARLO_APP_TEST_MAIN(tst_EQFormPage)

#include "tst_EQFormPage.moc"
