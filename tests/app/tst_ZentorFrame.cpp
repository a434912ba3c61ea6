#include "app/FrameGeometry.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/ParameterImage.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/SettingsStore.h"
#include "dialogs/QMsgBox.h"
#include "tests/TestSupport.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/MsgBoxRecorder.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QtTest>

namespace {

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QSize design()
{
    return FrameGeometry::designSize(g_uiScale);
}

void press(QWidget &w, const QPoint &local)
{
    sendMouse(w, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
}

// Moves the pointer by delta (global) from where it was pressed.
void dragBy(QWidget &w, const QPoint &pressLocal, const QPoint &pressGlobal, const QPoint &delta)
{
    const QPoint global = pressGlobal + delta;
    QMouseEvent e(QEvent::MouseMove, w.mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    Q_UNUSED(pressLocal);
    QCoreApplication::sendEvent(&w, &e);
}

void release(QWidget &w, const QPoint &local)
{
    sendMouse(w, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
}

// A point of the title band with no control on it: a press there reaches the
// window itself.
QPoint bareTitleBandPoint(QWidget &w)
{
    const int y = int(30 * g_uiScale);
    for (int x = w.width() / 2; x < w.width(); ++x) {
        QWidget *under = w.childAt(x, y);
        if (!under || under->objectName() == QLatin1String("widget_topnav"))
            return QPoint(x, y);
    }
    return QPoint();
}

// Records the outward steps of a way out instead of leaving the test.
struct Exits
{
    QStringList steps;
    void attach(Zentor &w)
    {
        w.quitSequence().startProgram = [this](const QString &program, const QStringList &args) {
            steps << QStringLiteral("start %1 [%2]").arg(program, args.join('|'));
            return true;
        };
        w.quitSequence().exitEventLoop = [this](int code) {
            const bool stored = !SettingsStore(g_keySetting).settings().value("geometry").toByteArray().isEmpty();
            steps << QStringLiteral("exit %1%2").arg(code).arg(stored ? ", state stored" : "");
        };
    }
};

} // namespace

class tst_ZentorFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cleanupTestCase();

    // Each builds its window: what is built, or how it grows, is the test.
    void placedAboveTheCentreWithoutStoredGeometry();
    void storedGeometryComesBack_data();
    void storedGeometryComesBack();
    void badStoredGeometryLandsOnTheScreen_data();
    void badStoredGeometryLandsOnTheScreen();
    void edgeResize_data();
    void edgeResize();
    void systemResizeSnapsBackAndOffersARestart();
    void questionAfterAManagerMoveWithoutAClick();
    void openQuestionMakesWayForTheNext();
    // These share one window, back at its first place and size for each.
    void maximiseAndRestore();
    void doubleClickInTheTitleBand_data();
    void doubleClickInTheTitleBand();
    void dragMovesTheWindow();
    void dragRestoresAMaximisedWindow();
    void dragKeepsTheTopBarOnTheScreen();

private:
    void storeGeometryAt(const QRect &geometry);
    Zentor &sharedWindow();

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    Zentor *m_shared = nullptr;
    QRect m_sharedStart;
};

void tst_ZentorFrame::initTestCase()
{
    QVERIFY(m_settings.isValid());
    // As at start-up: without a theme every image would be looked for, and
    // missed, under a bare name in the working folder.
    applyTheme(0);
    initParameterImage(); // the pages load the image while the window is built
}

void tst_ZentorFrame::init()
{
    // The offscreen screen is 800 x 600: the scale start-up would pick for it,
    // so that the design size fits as it does on a real screen.
    g_uiScale = computeUiScale(96, available().width(), available().height());
    SettingsStore(g_keySetting).settings().clear();
    m_box.calls.clear();
}

void tst_ZentorFrame::cleanup()
{
    g_uiScale = 1.0f;
}

void tst_ZentorFrame::cleanupTestCase()
{
    delete m_shared;
    m_shared = nullptr;
}

// Built once (building is the slow part), shown; restored and moved back to
// where it first stood before each test. None of these tests resizes it.
Zentor &tst_ZentorFrame::sharedWindow()
{
    if (!m_shared) {
        m_shared = new Zentor;
        m_shared->show();
        if (!QTest::qWaitForWindowExposed(m_shared))
            qWarning("main window not exposed");
        m_sharedStart = m_shared->geometry();
    }
    if (m_shared->isMaximised())
        m_shared->on_btnMenu_Max_clicked();
    m_shared->move(m_sharedStart.topLeft());
    return *m_shared;
}

void tst_ZentorFrame::storeGeometryAt(const QRect &geometry)
{
    QWidget w(nullptr, Qt::Window | Qt::FramelessWindowHint);
    w.setGeometry(geometry);
    SettingsStore(g_keySetting).settings().setValue("geometry", w.saveGeometry());
}

void tst_ZentorFrame::placedAboveTheCentreWithoutStoredGeometry()
{
    Zentor w;
    QCOMPARE(w.minimumSize(), design());
    QCOMPARE(w.geometry(), FrameGeometry::initialGeometry(available(), design(), g_uiScale));
}

void tst_ZentorFrame::storedGeometryComesBack_data()
{
    QTest::addColumn<QPoint>("offset"); // from the available area's top-left
    QTest::newRow("well inside") << QPoint(3, 30);
    // Qt's own restore would keep a title bar's height free above it.
    QTest::newRow("just under the top") << QPoint(10, 5);
    QTest::newRow("in the corner") << QPoint(0, 0);
}

void tst_ZentorFrame::storedGeometryComesBack()
{
    QFETCH(QPoint, offset);
    const QPoint at = available().topLeft() + offset;
    // Saved smaller than the design: the check after the restore resizes it.
    storeGeometryAt(QRect(at, design() / 2));
    {
        Zentor w;
        QCOMPARE(w.pos(), at);
        w.show();
        QTRY_COMPARE(w.size(), design());
        QCOMPARE(w.pos(), at);
        w.saveWindowState();
    }
    QCOMPARE(SettingsStore(g_keySetting).settings().value("lastScreenIndex").toInt(), 0);
    Zentor w;
    QCOMPARE(w.geometry(), QRect(at, design()));
}

void tst_ZentorFrame::badStoredGeometryLandsOnTheScreen_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QRect>("from"); // stored from a window there when stored is empty

    QTest::newRow("far right and down") << QByteArray() << QRect(5000, 4000, 790, 462);
    QTest::newRow("far left and up") << QByteArray() << QRect(-9000, -9000, 790, 462);
    QTest::newRow("larger than the screen") << QByteArray() << QRect(0, 0, 3000, 2000);
    QTest::newRow("garbage") << QByteArray("not a geometry at all") << QRect();
    QTest::newRow("truncated") << QByteArray::fromHex("01d9d0cb0003") << QRect();
}

void tst_ZentorFrame::badStoredGeometryLandsOnTheScreen()
{
    QFETCH(QByteArray, stored);
    QFETCH(QRect, from);
    if (stored.isEmpty())
        storeGeometryAt(from);
    else
        SettingsStore(g_keySetting).settings().setValue("geometry", stored);

    Zentor w;
    w.show();
    // The check 500 ms after the restore brings it onto the screen.
    QTRY_VERIFY2_WITH_TIMEOUT(w.size() == design() && available().contains(w.geometry()),
                              qPrintable(QString("%1,%2 %3x%4").arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())),
                              15000);
}

void tst_ZentorFrame::maximiseAndRestore()
{
    Zentor &w = sharedWindow();
    QCOMPARE(w.geometry(), m_sharedStart);
    const QRect normal = w.geometry();
    w.on_btnMenu_Max_clicked();
    QVERIFY(w.isMaximised());
    QCOMPARE(w.geometry(), available());
    w.on_btnMenu_Max_clicked();
    QVERIFY(!w.isMaximised());
    QCOMPARE(w.geometry(), normal);
}

void tst_ZentorFrame::doubleClickInTheTitleBand_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("toggles");
    // y in design units, times the scale.
    QTest::newRow("in the band") << 30 << true;
    QTest::newRow("below 60 x s") << 63 << false;
    QTest::newRow("on the top edge") << 0 << false;
}

void tst_ZentorFrame::doubleClickInTheTitleBand()
{
    QFETCH(int, y);
    QFETCH(bool, toggles);
    y = int(y * g_uiScale);
    Zentor &w = sharedWindow();
    QCOMPARE(w.geometry(), m_sharedStart);
    QTest::mouseDClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(100, y));
    release(w, QPoint(100, y));
    QCOMPARE(w.isMaximised(), toggles);
}

void tst_ZentorFrame::dragMovesTheWindow()
{
    Zentor &w = sharedWindow();
    QCOMPARE(w.geometry(), m_sharedStart);
    const QPoint start = w.pos();
    const QPoint at(200, int(10 * g_uiScale));
    const QPoint global = w.mapToGlobal(at);
    press(w, at);
    dragBy(w, at, global, QPoint(15, 25));
    QCOMPARE(w.pos(), start + QPoint(15, 25));
    dragBy(w, at, global, QPoint(-40, 5));
    QCOMPARE(w.pos(), start + QPoint(-40, 5));
    release(w, w.mapFromGlobal(global + QPoint(-40, 5)));

    // A press on the top edge band resizes instead of dragging: no sideways move.
    const QPoint edge(200, 1);
    const QPoint before = w.pos();
    press(w, edge);
    dragBy(w, edge, w.mapToGlobal(edge), QPoint(30, 30));
    release(w, edge);
    QCOMPARE(w.pos().x(), before.x());
}

void tst_ZentorFrame::dragKeepsTheTopBarOnTheScreen()
{
    Zentor &w = sharedWindow();
    QCOMPARE(w.geometry(), m_sharedStart);
    const QPoint start = w.pos();
    // Grabbed low in the title band and pulled far up: the bar stops at the top.
    const QPoint at(300, int(55 * g_uiScale));
    const QPoint global = w.mapToGlobal(at);
    press(w, at);
    dragBy(w, at, global, QPoint(20, -start.y() - 300));
    QCOMPARE(w.pos(), QPoint(start.x() + 20, available().top()));
    // Back down, the window follows the pointer as grabbed.
    dragBy(w, at, global, QPoint(20, 10));
    QCOMPARE(w.pos(), start + QPoint(20, 10));
    // Down past the screen's bottom, the title band stays above it.
    dragBy(w, at, global, QPoint(0, available().bottom() + 200 - global.y()));
    QCOMPARE(w.pos().y(), available().bottom() + 1 - int(60 * g_uiScale));
    release(w, w.mapFromGlobal(global));
}

void tst_ZentorFrame::dragRestoresAMaximisedWindow()
{
    Zentor &w = sharedWindow();
    QCOMPARE(w.geometry(), m_sharedStart);
    w.on_btnMenu_Max_clicked();
    QVERIFY(w.isMaximised());
    const QPoint at(400, int(10 * g_uiScale));
    const QPoint global = w.mapToGlobal(at);
    press(w, at);
    dragBy(w, at, global, QPoint(0, 3));
    QVERIFY(!w.isMaximised());
    QCOMPARE(w.size(), design());
    // The pointer keeps its relative horizontal place in the restored window.
    const int offset = FrameGeometry::restoreOffsetX(design().width(), global.x(), available().width());
    QCOMPARE(w.pos(), QPoint(global.x() - offset, global.y() - 2));
    const QPoint restoredAt = w.pos();
    dragBy(w, at, global, QPoint(10, 20));
    QCOMPARE(w.pos(), restoredAt + QPoint(10, 20));
    release(w, w.mapFromGlobal(global + QPoint(10, 20)));
}

void tst_ZentorFrame::edgeResize_data()
{
    QTest::addColumn<QString>("edge");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<QSize>("grown");

    QTest::newRow("left outwards") << "left" << QPoint(-20, 0) << QPoint(-20, 0) << QSize(20, 0);
    QTest::newRow("left inwards stays") << "left" << QPoint(30, 0) << QPoint(0, 0) << QSize(0, 0);
    QTest::newRow("top outwards") << "top" << QPoint(0, -12) << QPoint(0, -12) << QSize(0, 12);
    QTest::newRow("right outwards") << "right" << QPoint(25, 0) << QPoint(0, 0) << QSize(24, 0);
    QTest::newRow("bottom outwards") << "bottom" << QPoint(0, 9) << QPoint(0, 0) << QSize(0, 8);
    QTest::newRow("corner outwards") << "corner" << QPoint(11, 13) << QPoint(0, 0) << QSize(10, 12);
}

void tst_ZentorFrame::edgeResize()
{
    QFETCH(QString, edge);
    QFETCH(QPoint, delta);
    QFETCH(QPoint, moved);
    QFETCH(QSize, grown);
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect before = w.geometry();
    const int mid = w.height() / 2;
    QPoint at;
    if (edge == "left")
        at = QPoint(0, mid);
    else if (edge == "right")
        at = QPoint(w.width() - 1, mid);
    else if (edge == "top")
        at = QPoint(w.width() / 2, 0);
    else if (edge == "bottom")
        at = QPoint(w.width() / 2, w.height() - 1);
    else
        at = QPoint(w.width() - 1, w.height() - 1);

    const QPoint global = w.mapToGlobal(at);
    press(w, at);
    dragBy(w, at, global, delta);
    release(w, w.mapFromGlobal(global + delta));
    QCOMPARE(w.pos(), before.topLeft() + moved);
    QCOMPARE(w.size(), before.size() + grown);
}

void tst_ZentorFrame::systemResizeSnapsBackAndOffersARestart()
{
    Zentor w;
    Exits exits;
    exits.attach(w);
    w.show();
    // The first 3000 ms belong to start-up.
    QTRY_VERIFY_WITH_TIMEOUT(w.startupSettled(), 15000);
    const QPoint at = w.pos();

    // A resize the window did not make itself.
    w.resize(design() + QSize(40, 30));
    QCOMPARE(w.geometry(), QRect(at, design()));
    QVERIFY(w.displayChangePending());

    // Cancel: nothing happens, the question is cleared.
    QTRY_COMPARE_WITH_TIMEOUT(m_box.calls.size(), 1, 15000);
    QCOMPARE(m_box.last().text, QStringLiteral("监测到分辨率改变，是否重启软件以适应当前分辨率？"));
    QCOMPARE(m_box.last().kind, int(MsgBoxKind::Tip));
    QCOMPARE(m_box.last().mode, int(MsgBoxButtonMode::OkCancel));
    QCOMPARE(m_box.last().ms, 0);
    QVERIFY(!w.displayChangePending());
    QVERIFY(exits.steps.isEmpty());

    // OK: the program starts again with the same arguments and quits.
    m_box.answer(true);
    w.resize(design() + QSize(10, 10));
    QTRY_COMPARE_WITH_TIMEOUT(m_box.calls.size(), 2, 15000);
    QCOMPARE(exits.steps.size(), 2);
    QCOMPARE(exits.steps.at(0), QStringLiteral("start %1 [%2]")
                                    .arg(QCoreApplication::applicationFilePath(),
                                         QCoreApplication::arguments().mid(1).join('|')));
    QCOMPARE(exits.steps.at(1), QStringLiteral("exit 0, state stored"));

    // Quitting happens once.
    w.SLOT_CloseWindows(0);
    QCOMPARE(exits.steps.size(), 2);
}

// The window manager moves the window and sees the release; Qt goes on
// taking the left button for held. The question still comes, centred on the
// window's screen, and a cancel brings the close button back on the screen.
void tst_ZentorFrame::questionAfterAManagerMoveWithoutAClick()
{
    Zentor w;
    Exits exits;
    exits.attach(w);
    QList<Qt::Edges> handed;
    w.managerMoveResize() = [&handed](QWindow *, Qt::Edges edges) {
        handed << edges;
        return true;
    };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.startupSettled(), 15000);

    // A change of display arms the question; a drag by the top band follows.
    w.resize(design() + QSize(40, 30));
    QVERIFY(w.displayChangePending());
    const QPoint at = bareTitleBandPoint(w);
    QVERIFY(!at.isNull());
    QCursor::setPos(w.mapToGlobal(at));
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(w.windowHandle(), at + QPoint(3, 0));
    QCOMPARE(handed, QList<Qt::Edges>{Qt::Edges()});
    QVERIFY(w.isDragging());

    // The manager carries it, pointer and all, until its right half is past
    // the screen's edge; the release reaches only the manager.
    const QPoint carried(available().right() - w.width() / 2, w.y() + 5);
    QCursor::setPos(QCursor::pos() + (carried - w.pos()));
    w.move(carried);

    QTRY_COMPARE_WITH_TIMEOUT(m_box.calls.size(), 1, 15000);
    QVERIFY(!w.isDragging());
    QCOMPARE(m_box.last().text, QStringLiteral("监测到分辨率改变，是否重启软件以适应当前分辨率？"));
    QCOMPARE(m_box.last().area, available());
    QVERIFY(exits.steps.isEmpty());
    // Cancelled: the window stays at its scale, its top band and close
    // button on the screen.
    QCOMPARE(w.pos(), QPoint(available().right() + 1 - w.width(), carried.y()));

    // Qt's own idea of the button goes with a release.
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, w.mapFromGlobal(QCursor::pos()));
}

// A display change while the question is open (its screen may be the one
// that went) closes it; the next is asked where the window is now.
void tst_ZentorFrame::openQuestionMakesWayForTheNext()
{
    Zentor w;
    Exits exits;
    exits.attach(w);
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(w.startupSettled(), 15000);

    // The real box this time, watched from a timer while it runs modally.
    // Each box is built on the stack: the next may have the address of the last.
    QMsgBox::installAsMessageHook();
    const auto recorderBack = qScopeGuard([this] { m_box.install(); });
    int seen = 0;
    bool boxUp = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMsgBox *>(QApplication::activeModalWidget());
        if (!box || boxUp) {
            boxUp = box != nullptr;
            return;
        }
        boxUp = true;
        ++seen;
        QTimer::singleShot(10000, box, &QWidget::close); // never left open
        if (seen == 1)
            w.resize(design() + QSize(20, 20)); // another change of display
        else
            box->findChild<QPushButton *>("QB_cancel")->click();
    });
    watch.start(50);

    w.resize(design() + QSize(40, 30));
    QTRY_COMPARE_WITH_TIMEOUT(seen, 2, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 15000);
    watch.stop();
    QVERIFY(!w.displayChangePending());
    QVERIFY(exits.steps.isEmpty());
}

QTEST_MAIN(tst_ZentorFrame)
#include "tst_ZentorFrame.moc"
