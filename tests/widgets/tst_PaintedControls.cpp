/*
 * Drives the painted controls as a user would and reads the outcome back from rendered pixels,
 * cursor shapes, signal counts and ink colours. Where a pixel is sampled, the widget is first
 * shown and waited for, because the colour depends on what has really been painted. The cursor
 * case steers its widget through global channel numbers and the work image, which all cases of the
 * process share, so it sets them to zero at its end. The unit label case is table driven: a row
 * names how the focus leaves a number box, and the label's ink must follow the focus.
 */
#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "widgets/CircularButton.h"
#include "widgets/Circlewidget.h"
#include "widgets/LineButton.h"
#include "widgets/NumLabel.h"
#include "widgets/NumSpin.h"
#include "widgets/TypedTextHold.h"
#include "tests/support/TextChecks.h"
#include "tests/support/KitImages.h"
#include "tests/support/WidgetTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

class TestPaintedControls : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the first case, so what it prepares is shared by all
    // cases and not renewed between them.
    void initTestCase()
    {
        startWidgetTests();
        initParameterImage();
    }

    void lineButtonWidthAndStates();
    void circularButtonFills();
    void circleHaloAnimation();
    void circleCursorByBand();
    void numLabelClicks();
    void unitLabelShowsTheFocusInk_data();
    void unitLabelShowsTheFocusInk();
};

// Delivers the hover event straight to the widget, so its handler has finished when this returns
// and no real pointer is needed. Qt does not filter Enter for disabled widgets as it does mouse
// presses, so the disabled check below does reach the button.
static void sendEnter(QWidget &w)
{
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&w, &e);
}

void TestPaintedControls::lineButtonWidthAndStates()
{
    // The width with an empty caption is the base of 20 px; the next button must exceed it, which
    // shows that the caption adds room.
    LineButton empty;
    empty.setLabel(QString());
    QCOMPARE(empty.width(), 20);

    LineButton button;
    button.setLabel(QStringLiteral("CH1"));
    QVERIFY(button.width() > 20);
    // Only the height is chosen here, the width stays what setLabel gave. Point (0, 5) then lies
    // on the leftmost column, where the edge colour shows.
    button.resize(button.width(), 24);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    const QColor normalEdge = pixelAt(button, QPoint(0, 5));
    QCOMPARE(normalEdge, QColor("#313131"));
    button.setEnabled(false);
    sendEnter(button);
    QCOMPARE(pixelAt(button, QPoint(0, 5)), normalEdge); // disabled: no hover colours
    button.setEnabled(true);
    sendEnter(button);
    QCOMPARE(pixelAt(button, QPoint(0, 5)), QColor("#0fdaef"));
    // Hover and selection share the colour #0fdaef, so the hover has to end first; otherwise the
    // last comparison could pass without any selection.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    button.setSelected(true);
    QVERIFY(button.isSelected());
    QCOMPARE(pixelAt(button, QPoint(0, 5)), QColor("#0fdaef"));
}

void TestPaintedControls::circularButtonFills()
{
    CircularButton button;
    button.setFixedSize(30, 20);
    // The circle takes the shorter side, 20, and is centred on the longer one: (30 - 20) / 2 = 5
    // px from the left.
    QCOMPARE(button.circleRect(), QRect(5, 0, 20, 20));
    button.setCheckable(true);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    const QPoint centre(15, 10);
    QCOMPARE(pixelAt(button, centre), QColor("#040000"));
    button.setNormalColor(QColor("#224466"));
    QCOMPARE(pixelAt(button, centre), QColor("#224466"));
    // Hover replaces even a normal colour set by the caller.
    sendEnter(button);
    QCOMPARE(pixelAt(button, centre), QColor("#818693"));
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, centre);
    QVERIFY(button.isChecked());
    QCOMPARE(pixelAt(button, centre), QColor("#ffbe00")); // checked wins over hover
}

void TestPaintedControls::circleHaloAnimation()
{
    Circlewidget circle;
    circle.setGeometry(0, 0, 40, 40);
    QCOMPARE(circle.haloRadius(), 5);
    // The frames are stepped by direct calls with no event loop in between, so the result does not
    // depend on timing.
    QList<int> radius, level;
    for (int i = 0; i < 16; ++i) {
        circle.nextAnimationFrame();
        radius << circle.haloRadius();
        level << circle.haloOpacityLevel();
    }
    // The radius grows by 1 from 5 to 20 and then wraps to 5. The level stays at 7 up to radius 13
    // and then equals 20 minus the radius: 14 gives 6, 20 gives 0, and the wrap restores 7.
    QCOMPARE(radius, QList<int>({6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 5}));
    QCOMPARE(level, QList<int>({7, 7, 7, 7, 7, 7, 7, 7, 6, 5, 4, 3, 2, 1, 0, 7}));
}

void TestPaintedControls::circleCursorByBand()
{
    // The label is a band number counted from 1, so label 4 looks at bands[3] of the current
    // output channel.
    g_currentOutputChannel = 2;
    g_workImage.outputs[2].bands[3].type = 3; // band 4 is an all-pass
    Circlewidget circle;
    circle.setLabel(QStringLiteral("0"));
    QCOMPARE(circle.cursor().shape(), Qt::SizeHorCursor);
    circle.setLabel(QStringLiteral("4"));
    QCOMPARE(circle.cursor().shape(), Qt::SizeHorCursor);
    circle.setLabel(QStringLiteral("3"));
    QCOMPARE(circle.cursor().shape(), Qt::SizeAllCursor);
    // The label stays 3, so the change from the all-direction to the vertical cursor comes from
    // the flag alone.
    circle.m_cursorFlag = 1;
    circle.setLabel(QStringLiteral("3"));
    QCOMPARE(circle.cursor().shape(), Qt::SizeVerCursor);
    circle.setLabel(QStringLiteral("99")); // beyond the record: not an all-pass, no crash
    QCOMPARE(circle.cursor().shape(), Qt::SizeVerCursor);
    circle.m_side = 3;
    g_currentInputChannel = 500;
    circle.setLabel(QStringLiteral("2"));
    circle.resize(40, 40);
    // Nothing is compared here: the case passes if setLabel and the painting complete with channel
    // number 500.
    circle.grab();
    g_workImage.outputs[2].bands[3].type = 0;
    g_currentOutputChannel = 0;
    g_currentInputChannel = 0;
}

void TestPaintedControls::numLabelClicks()
{
    NumLabel label;
    label.resize(40, 20);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QSignalSpy clicked(&label, &NumLabel::clicked);
    QSignalSpy doubled(&label, &NumLabel::doubleClicked);
    QTest::mouseClick(&label, Qt::LeftButton);
    // A label is not clickable until told so, and until then a left click gives no signal.
    QCOMPARE(clicked.count(), 0);
    label.setClickable(true);
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&label, Qt::LeftButton);
    // The count of 1 after both clicks shows that the right button is ignored.
    QTest::mouseClick(&label, Qt::RightButton);
    QCOMPARE(clicked.count(), 1);
    QTest::mouseDClick(&label, Qt::LeftButton);
    QCOMPARE(doubled.count(), 1);
    label.setTextColor(QStringLiteral("#123456"));
    QCOMPARE(label.styleSheet(), QStringLiteral("color:#123456"));
    label.showFocusColor();
    // #F00 and #666 are the short forms of #ff0000 and #666666, the two inks the unit label case
    // reads from pixels.
    QCOMPARE(label.textColor(), QStringLiteral("#F00"));
    label.showNormalColor();
    QCOMPARE(label.textColor(), QStringLiteral("#666"));
}

void TestPaintedControls::unitLabelShowsTheFocusInk_data()
{
    QTest::addColumn<QString>("leaving"); // how the focus leaves the box
    QTest::addColumn<bool>("red");        // the label's ink afterwards
    QTest::newRow("to a button") << "button" << false;
    QTest::newRow("to nowhere") << "nowhere" << false;
    QTest::newRow("Return keeps it") << "return" << true;
    QTest::newRow("a refresh hides the box for a moment") << "hold" << true;
}

// A box with its unit label: while the box has the focus the label is
// painted in red, otherwise in its grey; read from the label's own glyphs.
void TestPaintedControls::unitLabelShowsTheFocusInk()
{
    QFETCH(QString, leaving);
    QFETCH(bool, red);
    // The handler answers at once, so no prompt can wait for a user. It is a static member and
    // stays replaced after this case.
    NumSpin::dataErrorPrompt = [](const QString &, const QString &) { return NumSpin::IgnoreDataError; };
    QWidget window;
    window.setStyleSheet(QStringLiteral("background:#ffffff;"));
    auto *layout = new QVBoxLayout(&window);
    auto *spin = new NumSpin(&window);
    spin->setLimits(0, 100);
    spin->setMode(12, false);
    spin->setValueChecked(50);
    auto *label = new NumLabel(&window);
    QFont font = label->font();
    font.setPixelSize(18);
    label->setFont(font);
    label->setText(QStringLiteral("dB"));
    spin->setUnitLabel(label, true);
    auto *button = new QPushButton(QStringLiteral("x"), &window);
    button->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(spin);
    layout->addWidget(label);
    layout->addWidget(button);
    label->showNormalColor();
    window.show();
    // Qt gives keyboard focus only within the active window, so the focus checks need activation
    // and not just exposure.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QColor focusInk(QStringLiteral("#ff0000")), normalInk(QStringLiteral("#666666"));
    QCOMPARE(TextChecks::paintedTextColour(label), normalInk);

    QTest::mouseClick(spin->findChild<QLineEdit *>(), Qt::LeftButton);
    QTRY_VERIFY(spin->hasFocus());
    QCOMPARE(TextChecks::paintedTextColour(label), focusInk);
    if (leaving == QLatin1String("button")) {
        button->setFocus(Qt::MouseFocusReason);
    } else if (leaving == QLatin1String("nowhere")) {
        spin->clearFocus();
    } else if (leaving == QLatin1String("return")) {
        QTest::keyClick(spin->findChild<QLineEdit *>(), Qt::Key_Return);
    } else {
        QTest::keyClicks(spin->findChild<QLineEdit *>(), QStringLiteral("7"));
        // The hold lives to the end of this branch and so spans the hide, the new value and the
        // show. Hiding a focused widget takes its focus away, yet the row expects focus and red
        // ink afterwards.
        const TypedTextHold hold;
        spin->hide();
        spin->setValueChecked(40);
        spin->show();
    }
    // One flag serves both checks, since the label must be red exactly when the box has the focus.
    QTRY_COMPARE(spin->hasFocus(), red);
    QCOMPARE(TextChecks::paintedTextColour(label), red ? focusInk : normalInk);
}

QTEST_MAIN(TestPaintedControls)
#include "tst_PaintedControls.moc"
