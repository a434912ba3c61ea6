// The output page's curve in the real window against the simulated amplifier,
// every other output's curve shown: after each path that changes another
// output or the theme, the curve painted through its cached layer matches
// the curve painted at once; and the same on the input and whole-unit pages.
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/Channel_InLineDlg.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/LoadDisplayDlg.h"
#include "dialogs/OptionsMenuBtn.h"
#include "eq/CCFStatic.h"
#include "eq/EQFilter.h"
#include "eq/EQForm.h"
#include "eq/EQGlobalForm.h"
#include "eq/InputEQForm.h"
#include "presets/PGForm.h"
#include "presets/PresetFileBtn.h"
#include "presets/PresetFileCodec.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/Contrast.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/SimulatorPlug.h"
#include "tests/support/WidgetTest.h"
#include "widgets/LineButton.h"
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
// Counted from 1 among the slot buttons, so slot 2 is the button at index 1. The simulator takes
// the number as it stands; its index 0 holds the live settings that the work image is compared
// with.
constexpr int kRecallSlot = 2;

// Copies the bytes out of the work image while the link data is locked. The result is a snapshot:
// a later change to the image does not reach it, which the before and after comparisons rely on.
QByteArray outputRecord(int output)
{
    LinkDataGuard guard;
    return QByteArray(reinterpret_cast<const char *>(g_workImage.outputBytes(output)), kOutputRecordSize);
}

// A record whose band 5 makes a bump of its own on the curve.
QByteArray withBump(QByteArray record, int hertz, int gain)
{
    // Writes a 16-bit value low byte first. A frequency of 7000, 0x1B58, is stored as 58 then 1B.
    auto put16 = [&record](int at, int value) {
        record[at] = char(value & 0xff);
        record[at + 1] = char(value >> 8);
    };
    // The bands lie at the start of the record, so band 5 begins five entries in. The offsets
    // written below are those of the frequency, gain, bandwidth and type that bumpInput sets by
    // name; byte 6 of the entry keeps its value.
    const int entry = 5 * int(sizeof(EqBandEntry));
    put16(entry + 0, hertz);
    put16(entry + 2, gain);
    put16(entry + 4, 40);
    record[entry + 7] = 0;
    return record;
}

} // namespace

// One window and one simulated amplifier serve all rows, and the rows run in the order they are
// added, so edits made by one row are still there in the next. init() resets only the link groups,
// the link kind and the shown output. A new row must therefore make a change that shows whatever
// the earlier rows left, which is why the paths that write a bump use different frequencies and
// gains.
class tst_CCFStaticLayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void pathsThatChangeTheCurves_data();
    void pathsThatChangeTheCurves();
    void eachPageFollowsItsOwnFlagsAndData_data();
    void eachPageFollowsItsOwnFlagsAndData();

private:
    CCFStatic *curve() const { return m_page->curve(); }
    // Paints through the layer as it stands, so a stale layer shows up in the image.
    QImage paintCached() const;
    // Paints from the current data with caching off for that one paint, then turns it on again.
    // This is the reference image the cached one is held against.
    QImage paintDirect() const;
    // Takes a point in the curve's own coordinates. Types other than press and release are sent as
    // a move.
    void mouse(QEvent::Type type, const QPoint &at);
    // Drags band 4 of the shown output up by rows, then leaves the curve.
    void dragBand(int rows);
    void click(const char *buttonName);
    // Carries out one named path and, where the change arrives through the link or a signal, waits
    // until it has. A name it does not know does nothing.
    void perform(const QString &path);

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    SimulatedAmplifier *m_sim = nullptr;
    Zentor *m_window = nullptr;
    // Found among the window's children, so it lives no longer than the window; cleanupTestCase
    // clears it before closing the window.
    EQForm *m_page = nullptr;
    QTemporaryDir m_dir;
};

// The simulator is filled before the window connects, so the first read-all brings the bumps into
// the work image. The page is looked up only after that read has ended and the veil has gone.
void tst_CCFStaticLayer::initTestCase()
{
    QVERIFY(m_settings.isValid());
    startWidgetTests();
    g_themeIndex = 0;
    m_sim = plugInFreshSimulator();
    // Every output of the unit with a bump of its own; 4 and 5 a bridged pair;
    // a device slot to recall.
    for (int o = 0; o < kUnitOutputs; ++o)
        m_sim->setOutputRecord(1, 0, o, withBump(m_sim->outputRecord(1, 0, o), 200 + 600 * o, 500 + 17 * o));
    // Bit 2 stands for the third pair of outputs, 4 and 5.
    m_sim->setSystemByte(1, SystemByte::BridgeBits, 0x04);
    m_sim->setPresetName(1, kRecallSlot, "Club");
    // The slot starts as a copy of the live outputs. The slot recall row later gives output 3 in
    // it another bump, so that the recall has a change to bring.
    for (int o = 0; o < kUnitOutputs; ++o)
        m_sim->setOutputRecord(1, kRecallSlot, o, m_sim->outputRecord(1, 0, o));
    m_window = new Zentor;
    m_window->resize(1920, 1080);
    QVERIFY(connectAndWaitForReadAll(m_window, kWaitMs));
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kWaitMs);
    m_page = m_window->findChild<EQForm *>();
    QVERIFY(m_page && curve()->isVisible());
    // With every flag set, a change to an output other than the shown one must alter the picture;
    // with its flag clear, that change could not be seen.
    std::fill(std::begin(g_outputCurveVisible), std::end(g_outputCurveVisible), 1);
}

void tst_CCFStaticLayer::cleanupTestCase()
{
    m_sim = nullptr;
    m_page = nullptr;
    QVERIFY(closeWindowAndUnplug(m_window));
}

// Runs before each data row. Link groups are cleared because the link-group row leaves outputs 0
// and 3 in one group, which would spread later edits too.
void tst_CCFStaticLayer::init()
{
    m_box.calls.clear();
    {
        LinkDataGuard guard;
        std::fill(std::begin(g_outputLinkGroup), std::end(g_outputLinkGroup), 0);
        g_linkKindEnabled[0] = 1;
    }
    if (g_currentOutputChannel != 0) {
        LinkDataGuard guard;
        m_page->setCurrentChannel(0);
    }
    // Writes still on their way from the previous row must finish first, or they could change the
    // records while this row compares them.
    QVERIFY(waitUntilLinkIdle(m_sim, kWaitMs));
    // A row that changed a whole record (an undone bridge copy) put its
    // backlog on the veil; the pointer reaches the curve once it has gone.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kWaitMs);
}

namespace {

QImage paintWithLayer(CCFStatic *curve)
{
    // Without the animated handle, whose phase changes between two paints.
    QImage image(curve->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Filling it gives both paints the same ground, so that
    // pixels the widget leaves alone or blends cannot differ by chance.
    image.fill(Qt::black);
    // Passing only DrawWindowBackground drops DrawChildren, which is among the default flags, so
    // child widgets stay out of the image.
    curve->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

// Caching is turned on again before returning, so the next ordinary paint goes through the layer
// once more.
QImage paintWithoutLayer(CCFStatic *curve)
{
    curve->setLayerCached(false);
    const QImage image = paintWithLayer(curve);
    curve->setLayerCached(true);
    return image;
}

// An input record whose band 5 makes a bump of its own on the curve.
void bumpInput(int input, int hertz, int gain)
{
    LinkDataGuard guard;
    EqBandEntry &band = g_workImage.inputs[input].bands[5];
    band.frequency = quint16(hertz);
    band.gain = quint16(gain);
    band.bandwidth = 40;
    band.type = 0;
}

} // namespace

QImage tst_CCFStaticLayer::paintCached() const { return paintWithLayer(curve()); }

QImage tst_CCFStaticLayer::paintDirect() const { return paintWithoutLayer(curve()); }

// Events go to the native window instead of straight to the curve, so Qt picks the receiving
// widget as it does for a real pointer. Anything lying over the curve would take them.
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
    // The middle of the band's handle in whole pixels: edges at 100.5 and 111.5 give (100 + 111) /
    // 2 = 105.
    const QPoint from((int(square.left()) + int(square.right())) / 2, (int(square.top()) + int(square.bottom())) / 2);
    mouse(QEvent::MouseMove, QPoint(1, 1)); // a move to where the pointer already is would be dropped
    mouse(QEvent::MouseMove, from);
    // Makes sure the press will take hold of band 4; on another handle the drag would edit a
    // different band.
    QCOMPARE(curve()->hoveredItem(), 4);
    mouse(QEvent::MouseButtonPress, from);
    // Widget rows count downwards, so a positive number of rows moves the handle up: 40 raises it,
    // and the -30 of the bridge copy lowers it.
    mouse(QEvent::MouseMove, from - QPoint(0, rows));
    mouse(QEvent::MouseButtonRelease, from - QPoint(0, rows));
    QEvent leave(QEvent::Leave);
    // sendEvent delivers the event before it returns and does not take ownership, so the event can
    // live on the stack.
    QCoreApplication::sendEvent(curve(), &leave);
}

void tst_CCFStaticLayer::click(const char *buttonName)
{
    auto *button = m_page->findChild<myPushButton *>(QString::fromLatin1(buttonName));
    // A disabled button ignores the click, and undo or redo would then pass by without doing
    // anything.
    QVERIFY(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void tst_CCFStaticLayer::perform(const QString &path)
{
    if (path == "link-group spread") {
        // Any shared non-zero group joins the two outputs, so dragging band 4 on output 0 also
        // changes output 3.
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
        // The worker must be gone before the device's record is altered, so that the new value can
        // arrive only through the read after plugging in.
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
            // The bump is put into the work image just long enough to be saved, and the live bytes
            // are put back under the same lock. Without the restore, output 3 would already hold
            // the file's bump and loading would change nothing.
            LinkDataGuard guard;
            const QByteArray bumped = withBump(live, 3000, 490);
            std::copy(bumped.begin(), bumped.end(), g_workImage.outputBytes(3));
            QVERIFY(PresetFileCodec().saveFile(file, true));
            std::copy(live.begin(), live.end(), g_workImage.outputBytes(3));
        }
        FileDialogRecorder files;
        // The answer has to be in place before the slot below asks for a file name.
        files.answer(file);
        {
            LinkDataGuard guard;
            m_window->findChild<PresetFileBtn *>()->OnOpenSiglePreset();
        }
        QTRY_VERIFY_WITH_TIMEOUT(outputRecord(3) != live, kWaitMs);
    } else if (path == "slot recall") {
        m_sim->setOutputRecord(1, kRecallSlot, 3, withBump(m_sim->outputRecord(1, 0, 3), 600, 715));
        // Set before the click, since the click brings up the question this answers.
        m_box.answerChoice(kChoiceRecall);
        PGForm *row = m_window->findChild<PGForm *>();
        myPushButton *button = row->slotButtons().at(kRecallSlot - 1);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(outputRecord(3), m_sim->outputRecord(1, kRecallSlot, 3), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kWaitMs);
    } else if (path == "gray theme" || path == "dark theme") {
        auto *menu = m_window->findChild<OptionsMenuBtn *>();
        // The spy must exist before the slot is called, or a signal sent during that call would be
        // missed.
        QSignalSpy changed(menu, &OptionsMenuBtn::themeChanged);
        if (path == "gray theme") {
            LinkDataGuard guard;
            menu->Slot_GrayTheme_Clicked();
        } else {
            LinkDataGuard guard;
            menu->Slot_DarkTheme_Clicked();
        }
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, kWaitMs);
    }
}

void tst_CCFStaticLayer::pathsThatChangeTheCurves_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("shown");   // the output shown on the page
    // With -1 the row checks only that cached and direct paints agree; the record, curve and build
    // count checks are left out.
    QTest::addColumn<int>("changed"); // the other output the path must change, -1 none
    QTest::addColumn<QString>("before"); // a path that sets the row up first
    QTest::newRow("link-group spread") << "link-group spread" << 0 << 3 << QString();
    QTest::newRow("bridge copy") << "bridge copy" << kBridgedFirst << kBridgedFirst + 1 << QString();
    QTest::newRow("undo") << "undo" << kBridgedFirst << kBridgedFirst + 1 << "bridge copy";
    // Only one earlier path fits in this column, so the test itself performs the bridge copy that
    // the undo needs.
    QTest::newRow("redo") << "redo" << kBridgedFirst << kBridgedFirst + 1 << "undo";
    QTest::newRow("read-all") << "read-all" << 0 << 3 << QString();
    QTest::newRow("file load") << "file load" << 0 << 3 << QString();
    QTest::newRow("slot recall") << "slot recall" << 0 << 3 << QString();
    QTest::newRow("theme switch") << "gray theme" << 0 << -1 << QString();
    QTest::newRow("theme back") << "dark theme" << 0 << -1 << QString();
}

void tst_CCFStaticLayer::pathsThatChangeTheCurves()
{
    QFETCH(QString, path);
    QFETCH(int, shown);
    QFETCH(int, changed);
    QFETCH(QString, before);
    if (shown != 0) {
        LinkDataGuard guard;
        m_page->setCurrentChannel(shown);
    }
    // Redo needs two steps of preparation: a bridge copy to undo, then the undo, which
    // perform(before) does.
    if (before == "undo")
        perform("bridge copy");
    if (!before.isEmpty())
        perform(before);
    QCoreApplication::processEvents();
    const QImage earlier = paintCached();
    const QByteArray record = changed >= 0 ? outputRecord(changed) : QByteArray();
    // Read after the first cached paint, so a build caused by setting the row up does not count
    // towards the path.
    const int builds = curve()->layerBuilds();

    perform(path);
    QCoreApplication::processEvents();
    // The cached image is taken first, while the layer is as the path left it; paintDirect
    // switches caching off and on.
    const QImage cached = paintCached();
    const QImage direct = paintDirect();
    if (changed >= 0) {
        // Guards against an empty pass. If the path changed nothing, an outdated layer would match
        // the direct paint just as well.
        QVERIFY2(outputRecord(changed) != record, "the path changes the other output");
        // 60 lies far above the 8 allowed for rounding, so an outdated layer that still showed the
        // earlier curve would fail the comparison below.
        QVERIFY2(largestDifference(earlier, direct) > 60, "and its curve");
    }
    const int difference = largestDifference(cached, direct);
    qInfo("%s: largest difference with and without the layer %d", qPrintable(path), difference);
    QVERIFY(difference <= kLayerTolerance);
    // Agreement alone does not show that the layer was redrawn, so the build count must have risen
    // as well.
    if (changed >= 0)
        QVERIFY(curve()->layerBuilds() > builds);
}

// The input page draws the inputs its own row picks, the whole-unit page the
// outputs of its own flags (no row writes them), the output page those of
// the output row; each page's layer follows its own flags and the data of
// the channels they pick, and no other page's flags.
void tst_CCFStaticLayer::eachPageFollowsItsOwnFlagsAndData_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("shows"); // the curve shows the change
    const QString input = QStringLiteral("QBtn_inputeq"), whole = QStringLiteral("QBtn_setting"),
                  output = QStringLiteral("QBtn_eq_gui");
    QTest::newRow("input page, its row") << input << "input row" << true;
    QTest::newRow("input page, a drawn input's bands") << input << "input bands" << true;
    QTest::newRow("input page, the output flags") << input << "output flag" << false;
    QTest::newRow("whole-unit page, its flags") << whole << "whole-unit flag" << true;
    QTest::newRow("whole-unit page, a drawn output's bands") << whole << "output bands" << true;
    QTest::newRow("whole-unit page, the output flags") << whole << "output flag" << false;
    QTest::newRow("output page, the whole-unit flags") << output << "whole-unit flag" << false;
    QTest::newRow("output page, the input flags") << output << "input flag" << false;
}

void tst_CCFStaticLayer::eachPageFollowsItsOwnFlagsAndData()
{
    QFETCH(QString, tab);
    QFETCH(QString, change);
    QFETCH(bool, shows);
    constexpr int other = 3;
    // Starting with the three sets of flags clear, a flag set later is the only one of its kind,
    // and its effect can be told apart.
    std::fill(std::begin(g_outputCurveVisible), std::end(g_outputCurveVisible), 0);
    std::fill(std::begin(g_outputCurveVisibleAlt), std::end(g_outputCurveVisibleAlt), 0);
    std::fill(std::begin(g_inputCurveVisible), std::end(g_inputCurveVisible), 0);
    // The channel whose data changes is drawn already.
    if (change == "input bands")
        g_inputCurveVisible[other] = 1;
    if (change == "output bands")
        g_outputCurveVisibleAlt[other] = 1;
    // Gives input 3 a bump to show when its flag is set. The input bands change later moves it
    // from 300 to 5000, so the curve differs even though it was drawn before.
    bumpInput(other, 300, 700);
    auto clickTab = [this](const QString &name) {
        auto *button = m_window->findChild<myPushButton *>(name);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    };
    clickTab(tab);
    CCFStatic *shown = nullptr;
    if (tab == "QBtn_inputeq")
        shown = m_window->findChild<InputEQForm *>()->curve();
    else if (tab == "QBtn_setting")
        shown = m_window->findChild<EQGlobalForm *>()->findChild<CCFStatic *>(QStringLiteral("QOutputEQ_Map"));
    else
        shown = curve();
    QVERIFY(shown);
    QTRY_VERIFY(shown->isVisible());
    QCoreApplication::processEvents();
    const QImage earlier = paintWithLayer(shown);

    if (change == "input row") {
        Channel_InLineDlg *row = m_window->findChild<InputEQForm *>()->curveRow();
        LineButton *button = nullptr;
        for (LineButton *b : row->findChildren<LineButton *>())
            if (b->property("channel").toInt() == other)
                button = b;
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        // The flag is not written here but by the row's own click handling, which this confirms
        // before the picture is judged.
        QCOMPARE(int(g_inputCurveVisible[other]), 1);
    } else if (change == "input flag") {
        g_inputCurveVisible[other] = 1;
    } else if (change == "input bands") {
        bumpInput(other, 5000, 520);
    } else if (change == "output flag") {
        g_outputCurveVisible[other] = 1;
    } else if (change == "whole-unit flag") {
        g_outputCurveVisibleAlt[other] = 1;
    } else if (change == "output bands") {
        // Read before the guard below is taken, because outputRecord takes the guard itself.
        const QByteArray bumped = withBump(outputRecord(other), 7000, 480);
        LinkDataGuard guard;
        std::copy(bumped.begin(), bumped.end(), g_workImage.outputBytes(other));
    }
    shown->update();
    QCoreApplication::processEvents();
    const QImage cached = paintWithLayer(shown);
    const QImage direct = paintWithoutLayer(shown);
    // Measured against the direct paint, so it tells whether the page's data moved the curve,
    // whatever the layer did.
    const int moved = largestDifference(earlier, direct);
    const int difference = largestDifference(cached, direct);
    qInfo("%s: the change moved the curve by %d; with and without the layer %d", qPrintable(change), moved, difference);
    if (shows)
        QVERIFY2(moved > 60, "the change shows on the page");
    else
        QVERIFY2(moved <= kLayerTolerance, "the change is another page's");
    QVERIFY(difference <= kLayerTolerance);

    std::fill(std::begin(g_outputCurveVisibleAlt), std::end(g_outputCurveVisibleAlt), 0);
    std::fill(std::begin(g_inputCurveVisible), std::end(g_inputCurveVisible), 0);
    // Puts back the flags initTestCase set and returns to the output page, which the next row's
    // init() and the curve paths work on.
    std::fill(std::begin(g_outputCurveVisible), std::end(g_outputCurveVisible), 1);
    clickTab(QStringLiteral("QBtn_eq_gui"));
}

HARLO_APP_TEST_MAIN(tst_CCFStaticLayer)
#include "tst_CCFStaticLayer.moc"
