// The output page's curve in the real window against the simulated amplifier,
// every other output's curve shown: after each path that changes another
// output, the theme or the language, the curve painted through its cached
// layer matches the curve painted at once.
#include "app/SetLanguage.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/LoadDisplayDlg.h"
#include "dialogs/OptionsMenuBtn.h"
#include "eq/CCFStatic.h"
#include "eq/EQFilter.h"
#include "eq/EQForm.h"
#include "presets/PGForm.h"
#include "presets/PresetFileBtn.h"
#include "presets/PresetFileCodec.h"
#include "tests/TestSupport.h"
#include "tests/support/Contrast.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/SimulatorPlug.h"
#include "widgets/myPushButton.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

constexpr int kWaitMs = 15000;
constexpr int kChoiceRecall = 2;
// Antialiased edges composited through the layer round differently, by a
// few units where many curves' edges overlap.
constexpr int kLayerTolerance = 8;
constexpr int kBridgedFirst = 4; // outputs 4 and 5 bridged on the device
constexpr int kRecallSlot = 2;

QByteArray outputRecord(int output)
{
    LinkDataGuard guard;
    return QByteArray(reinterpret_cast<const char *>(g_workImage.outputBytes(output)), kOutputRecordSize);
}

// A record whose band 5 makes a bump of its own on the curve.
QByteArray withBump(QByteArray record, int hertz, int gain)
{
    auto put16 = [&record](int at, int value) {
        record[at] = char(value & 0xff);
        record[at + 1] = char(value >> 8);
    };
    const int entry = 5 * int(sizeof(EqBandEntry));
    put16(entry + 0, hertz);
    put16(entry + 2, gain);
    put16(entry + 4, 40);
    record[entry + 7] = 0;
    return record;
}

} // namespace

class tst_CCFStaticLayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void pathsThatChangeTheCurves_data();
    void pathsThatChangeTheCurves();

private:
    CCFStatic *curve() const { return m_page->curve(); }
    QImage paintCached() const;
    QImage paintDirect() const;
    void mouse(QEvent::Type type, const QPoint &at);
    // Drags band 4 of the shown output up by rows, then leaves the curve.
    void dragBand(int rows);
    void click(const char *buttonName);
    void perform(const QString &path);

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    SimulatedAmplifier *m_sim = nullptr;
    Zentor *m_window = nullptr;
    EQForm *m_page = nullptr;
    QTemporaryDir m_dir;
};

void tst_CCFStaticLayer::initTestCase()
{
    QVERIFY(m_settings.isValid());
    g_uiScale = 1.0f;
    g_themeIndex = 0;
    applyTheme(0);
    m_sim = plugInFreshSimulator();
    // Every output of the unit with a bump of its own; 4 and 5 a bridged pair;
    // a device slot to recall.
    for (int o = 0; o < kUnitOutputs; ++o)
        m_sim->setOutputRecord(1, 0, o, withBump(m_sim->outputRecord(1, 0, o), 200 + 600 * o, 500 + 17 * o));
    m_sim->setSystemByte(1, SystemByte::BridgeBits, 0x04);
    m_sim->setPresetName(1, kRecallSlot, "Club");
    for (int o = 0; o < kUnitOutputs; ++o)
        m_sim->setOutputRecord(1, kRecallSlot, o, m_sim->outputRecord(1, 0, o));
    m_window = new Zentor;
    m_window->resize(1920, 1080);
    QVERIFY(connectAndWaitForReadAll(m_window, kWaitMs));
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kWaitMs);
    m_page = m_window->findChild<EQForm *>();
    QVERIFY(m_page && curve()->isVisible());
    std::fill(std::begin(g_outputCurveVisible), std::end(g_outputCurveVisible), 1);
}

void tst_CCFStaticLayer::cleanupTestCase()
{
    m_sim = nullptr;
    m_page = nullptr;
    QVERIFY(closeWindowAndUnplug(m_window));
}

void tst_CCFStaticLayer::init()
{
    m_box.calls.clear();
    {
        LinkDataGuard guard;
        std::fill(std::begin(g_outputLinkGroup), std::end(g_outputLinkGroup), 0);
        g_linkKindEnabled[0] = 1;
    }
    if (g_currentOutputChannel != 0)
        m_page->setCurrentChannel(0);
    QVERIFY(waitUntilLinkIdle(m_sim, kWaitMs));
}

QImage tst_CCFStaticLayer::paintCached() const
{
    // Without the animated handle, whose phase changes between two paints.
    QImage image(curve()->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    curve()->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

QImage tst_CCFStaticLayer::paintDirect() const
{
    curve()->setLayerCached(false);
    const QImage image = paintCached();
    curve()->setLayerCached(true);
    return image;
}

void tst_CCFStaticLayer::mouse(QEvent::Type type, const QPoint &at)
{
    QWindow *window = m_window->windowHandle();
    const QPoint p = curve()->mapTo(m_window, at);
    if (type == QEvent::MouseButtonPress)
        QTest::mousePress(window, Qt::LeftButton, {}, p);
    else if (type == QEvent::MouseButtonRelease)
        QTest::mouseRelease(window, Qt::LeftButton, {}, p);
    else
        QTest::mouseMove(window, p);
}

void tst_CCFStaticLayer::dragBand(int rows)
{
    const QRectF square = curve()->mainFilter()->itemSquare(4);
    const QPoint from((int(square.left()) + int(square.right())) / 2, (int(square.top()) + int(square.bottom())) / 2);
    mouse(QEvent::MouseMove, QPoint(1, 1)); // a move to where the pointer already is would be dropped
    mouse(QEvent::MouseMove, from);
    QCOMPARE(curve()->hoveredItem(), 4);
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, from - QPoint(0, rows));
    mouse(QEvent::MouseButtonRelease, from - QPoint(0, rows));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(curve(), &leave);
}

void tst_CCFStaticLayer::click(const char *buttonName)
{
    auto *button = m_page->findChild<myPushButton *>(QString::fromLatin1(buttonName));
    QVERIFY(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void tst_CCFStaticLayer::perform(const QString &path)
{
    if (path == "link-group spread") {
        g_outputLinkGroup[0] = g_outputLinkGroup[3] = 4;
        dragBand(40);
    } else if (path == "bridge copy") {
        dragBand(-30);
    } else if (path == "undo") {
        click("QBtn_undo");
    } else if (path == "redo") {
        click("QBtn_redo");
    } else if (path == "read-all") {
        // Changed on the device while it is unplugged; plugged in, it is read again.
        m_sim->unplug();
        QTRY_COMPARE_WITH_TIMEOUT(int(g_linkActive), 0, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->worker(), kWaitMs);
        m_sim->setOutputRecord(1, 0, 3, withBump(m_sim->outputRecord(1, 0, 3), 9000, 710));
        m_sim->plugIn();
        QTRY_COMPARE_WITH_TIMEOUT(int(g_linkActive), 1, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(outputRecord(3), m_sim->outputRecord(1, 0, 3), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kWaitMs);
    } else if (path == "file load") {
        const QString file = m_dir.filePath(QStringLiteral("bump.qxsh"));
        const QByteArray live = outputRecord(3);
        {
            LinkDataGuard guard;
            const QByteArray bumped = withBump(live, 3000, 490);
            std::copy(bumped.begin(), bumped.end(), g_workImage.outputBytes(3));
            QVERIFY(PresetFileCodec().saveFile(file, true));
            std::copy(live.begin(), live.end(), g_workImage.outputBytes(3));
        }
        FileDialogRecorder files;
        files.answer(file);
        m_window->findChild<PresetFileBtn *>()->OnOpenSiglePreset();
        QTRY_VERIFY_WITH_TIMEOUT(outputRecord(3) != live, kWaitMs);
    } else if (path == "slot recall") {
        m_sim->setOutputRecord(1, kRecallSlot, 3, withBump(m_sim->outputRecord(1, 0, 3), 600, 715));
        m_box.answerChoice(kChoiceRecall);
        PGForm *row = m_window->findChild<PGForm *>();
        myPushButton *button = row->slotButtons().at(kRecallSlot - 1);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(outputRecord(3), m_sim->outputRecord(1, kRecallSlot, 3), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kWaitMs);
    } else if (path == "gray theme" || path == "dark theme") {
        auto *menu = m_window->findChild<OptionsMenuBtn *>();
        QSignalSpy changed(menu, &OptionsMenuBtn::themeChanged);
        if (path == "gray theme")
            menu->Slot_GrayTheme_Clicked();
        else
            menu->Slot_DarkTheme_Clicked();
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, kWaitMs);
    } else if (path == "English" || path == "Chinese") {
        SetLanguage::instance()->setLanguage(path == "English" ? 1 : 2);
    }
}

void tst_CCFStaticLayer::pathsThatChangeTheCurves_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("shown");   // the output shown on the page
    QTest::addColumn<int>("changed"); // the other output the path must change, -1 none
    QTest::addColumn<QString>("before"); // a path that sets the row up first
    QTest::newRow("link-group spread") << "link-group spread" << 0 << 3 << QString();
    QTest::newRow("bridge copy") << "bridge copy" << kBridgedFirst << kBridgedFirst + 1 << QString();
    QTest::newRow("undo") << "undo" << kBridgedFirst << kBridgedFirst + 1 << "bridge copy";
    QTest::newRow("redo") << "redo" << kBridgedFirst << kBridgedFirst + 1 << "undo";
    QTest::newRow("read-all") << "read-all" << 0 << 3 << QString();
    QTest::newRow("file load") << "file load" << 0 << 3 << QString();
    QTest::newRow("slot recall") << "slot recall" << 0 << 3 << QString();
    QTest::newRow("theme switch") << "gray theme" << 0 << -1 << QString();
    QTest::newRow("theme back") << "dark theme" << 0 << -1 << QString();
    QTest::newRow("language switch") << "English" << 0 << -1 << QString();
    QTest::newRow("language back") << "Chinese" << 0 << -1 << QString();
}

void tst_CCFStaticLayer::pathsThatChangeTheCurves()
{
    QFETCH(QString, path);
    QFETCH(int, shown);
    QFETCH(int, changed);
    QFETCH(QString, before);
    if (shown != 0)
        m_page->setCurrentChannel(shown);
    if (before == "undo")
        perform("bridge copy");
    if (!before.isEmpty())
        perform(before);
    QCoreApplication::processEvents();
    const QImage earlier = paintCached();
    const QByteArray record = changed >= 0 ? outputRecord(changed) : QByteArray();
    const int builds = curve()->layerBuilds();

    perform(path);
    QCoreApplication::processEvents();
    const QImage cached = paintCached();
    const QImage direct = paintDirect();
    if (changed >= 0) {
        QVERIFY2(outputRecord(changed) != record, "the path changes the other output");
        QVERIFY2(largestDifference(earlier, direct) > 60, "and its curve");
    }
    const int difference = largestDifference(cached, direct);
    qInfo("%s: largest difference with and without the layer %d", qPrintable(path), difference);
    QVERIFY(difference <= kLayerTolerance);
    if (changed >= 0)
        QVERIFY(curve()->layerBuilds() > builds);
}

QTEST_MAIN(tst_CCFStaticLayer)
#include "tst_CCFStaticLayer.moc"
