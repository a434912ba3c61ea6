// A message box that blocks no window for the window system: the other
// windows' clicks, keys and closes wait for it, as under a modal box, but
// for the way out the main window names.
#include "dialogs/MsgBoxInputHold.h"
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/MessageHelper.h"
#include "dialogs/QMsgBox.h"
#include "tests/support/WidgetTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

// Runs `act` inside the box's own loop once it is up; a guard closes every
// box left open, so that a failing case cannot hang the run.
void whileBoxIsUp(std::function<void()> act)
{
    // The zero timer waits for an event loop, and the callers start none before QMsgBox::run, so
    // act begins inside that box's own loop. This must therefore be called before run, which
    // blocks.
    QTimer::singleShot(0, [act] {
        // Armed before act runs: a failed QVERIFY or QCOMPARE in act merely returns from the
        // lambda, and the box's loop would then go on waiting.
        QTimer::singleShot(5000, [] { QMsgBox::closeOpenBoxes(); });
        act();
    });
}

// Clicks go to the window's handle, so they need window coordinates. For m_page at (10,10), sized
// 80x30, the centre (39,14) maps to (49,24).
QPoint centreIn(QWidget *window, QWidget *child)
{
    return child->mapTo(window, child->rect().center());
}

} // namespace

class tst_MsgBoxInputHold : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void otherWindowsWaitButTheWayOut();
    void withoutAWayOutTheBoxIsModal();
    void onlyTheInnermostBoxTakesInput();

private:
    QWidget *m_window = nullptr;
    QPushButton *m_out = nullptr;
    QPushButton *m_page = nullptr;
    QLineEdit *m_edit = nullptr;
    QWidget *m_other = nullptr;
    int m_outClicks = 0;
    int m_pageClicks = 0;
};

void tst_MsgBoxInputHold::initTestCase()
{
    startWidgetTests();
}

void tst_MsgBoxInputHold::init()
{
    m_window = new QWidget;
    m_window->resize(400, 300);
    m_out = new QPushButton(QStringLiteral("out"), m_window);
    m_out->setGeometry(340, 10, 50, 30);
    m_page = new QPushButton(QStringLiteral("page"), m_window);
    m_page->setGeometry(10, 10, 80, 30);
    m_edit = new QLineEdit(m_window);
    m_edit->setGeometry(10, 60, 120, 30);
    m_outClicks = m_pageClicks = 0;
    // The way out closes the boxes in its own click handler, so a click that gets through also
    // ends the loop that run is waiting in.
    connect(m_out, &QPushButton::clicked, this, [this] {
        ++m_outClicks;
        QMsgBox::closeOpenBoxes();
    });
    connect(m_page, &QPushButton::clicked, this, [this] { ++m_pageClicks; });
    m_window->show();
    m_other = new QWidget;
    m_other->resize(200, 100);
    m_other->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(QTest::qWaitForWindowExposed(m_other));
    // Both press and release must pass, because a push button emits clicked on the release that
    // follows its press. Keys and closes aimed at m_out are not named here.
    MsgBoxInputHold::setWayOut([this](QObject *watched, QEvent *event) {
        const QEvent::Type type = event->type();
        return watched == m_out && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease);
    });
}

void tst_MsgBoxInputHold::cleanup()
{
    // Cleared before the windows go, since the filter outlives each case and compares against
    // m_out, which is about to be deleted.
    MsgBoxInputHold::setWayOut(nullptr);
    delete m_window;
    delete m_other;
}

void tst_MsgBoxInputHold::otherWindowsWaitButTheWayOut()
{
    bool otherStayed = false;
    QString typed;
    whileBoxIsUp([&] {
        QCOMPARE(QMsgBox::openBoxes(), 1);
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreIn(m_window, m_page));
        QTest::keyClicks(m_edit, QStringLiteral("12"));
        // Kept for a check after run: a failed comparison here would skip the click on m_out that
        // ends the box.
        typed = m_edit->text();
        m_other->windowHandle()->close();
        otherStayed = m_other->isVisible();
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreIn(m_window, m_out));
    });
    const MsgBoxOutcome outcome = QMsgBox::run(QStringLiteral("x"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, 0);
    QCOMPARE(m_pageClicks, 0);
    QCOMPARE(typed, QString());
    QVERIFY(otherStayed);
    QCOMPARE(m_outClicks, 1);
    QVERIFY(!outcome.accepted);   // closed as by its title bar
    QCOMPARE(QMsgBox::openBoxes(), 0);
    // With the box gone everything answers again.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreIn(m_window, m_page));
    QCOMPARE(m_pageClicks, 1);
}

void tst_MsgBoxInputHold::withoutAWayOutTheBoxIsModal()
{
    MsgBoxInputHold::setWayOut(nullptr);
    Qt::WindowModality modality = Qt::NonModal;
    whileBoxIsUp([&] {
        // Read inside the loop, as there is no active modal widget left once run has returned.
        modality = QApplication::activeModalWidget()->windowModality();
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreIn(m_window, m_out));
        // With no way out named, the click on m_out is expected to be dropped, so the box has to
        // be closed directly.
        QMsgBox::closeOpenBoxes();
    });
    QMsgBox::run(QStringLiteral("x"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, 0);
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(m_outClicks, 0);
}

void tst_MsgBoxInputHold::onlyTheInnermostBoxTakesInput()
{
    bool outerStayed = false;
    whileBoxIsUp([&] {
        // Taken before the inner box opens, while the outer box is still the active modal one.
        auto *outer = qobject_cast<QMsgBox *>(QApplication::activeModalWidget());
        QVERIFY(outer);
        // Queued from within the outer box's loop, this fires in the inner box's loop, which the
        // run below starts.
        whileBoxIsUp([&, outer] {
            // The outer box's OK waits for the inner box.
            auto *ok = outer->findChild<QPushButton *>(QStringLiteral("QB_next"));
            QTest::mouseClick(outer->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreIn(outer, ok));
            outerStayed = outer->isVisible();
            // One click has to end both nested loops: closeOpenBoxes closes the inner and the
            // outer box, hence one click counted and no box left.
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreIn(m_window, m_out));
        });
        QMsgBox::run(QStringLiteral("inner"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, 0);
    });
    QMsgBox::run(QStringLiteral("outer"), MsgBoxKind::Warning, MsgBoxButtonMode::Ok, 0);
    QVERIFY(outerStayed);
    QCOMPARE(m_outClicks, 1);
    QCOMPARE(QMsgBox::openBoxes(), 0);
}

QTEST_MAIN(tst_MsgBoxInputHold)
#include "tst_MsgBoxInputHold.moc"
