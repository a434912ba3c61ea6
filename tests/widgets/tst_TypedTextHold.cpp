// A hold over what the user is typing lasts one refresh: once it has put the
// typed text back and the user has taken it and moved on, the next refresh
// leaves the focus where the user put it and every box shows its value.
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "widgets/NumSpin.h"
#include "widgets/TypedTextHold.h"
#include "tests/support/WidgetTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Two channel-volume boxes (mode 3, 0.1 dB steps around 60) and a button,
// in a window of their own.
struct TwoBoxes {
    QWidget window;
    NumSpin *first = new NumSpin(&window);
    NumSpin *second = new NumSpin(&window);
    QPushButton *button = new QPushButton(QStringLiteral("x"), &window);
    TwoBoxes()
    {
        auto *layout = new QVBoxLayout(&window);
        for (NumSpin *spin : {first, second}) {
            spin->setLimits(0, 66);
            spin->setStep(2);
            spin->setZeroPoint(60);
            spin->setMode(3, false);
            spin->setValueChecked(60);
            layout->addWidget(spin);
        }
        button->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(button);
    }
    bool shownActive()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

QLineEdit *editOf(NumSpin *spin) { return spin->findChild<QLineEdit *>(); }

// What a refresh under a hold does: the link brings a value for the box.
void refresh(NumSpin *spin, int value)
{
    const TypedTextHold hold;
    spin->setValueChecked(value);
}

} // namespace

class TestTypedTextHold : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        startWidgetTests();
        initParameterImage();
    }
    void endedHoldForgetsItsBox_data();
    void endedHoldForgetsItsBox();
    void boxHiddenAtTheHoldsEndIsForgotten();
    void nestedHoldsActOnce();
};

void TestTypedTextHold::endedHoldForgetsItsBox_data()
{
    QTest::addColumn<QString>("taken");   // how the user takes the typed number
    QTest::addColumn<QString>("next");    // where the focus goes then
    QTest::newRow("Return, then the other box") << "return" << "other box";
    QTest::newRow("Return, then a button") << "return" << "button";
    QTest::newRow("Return, then nowhere") << "return" << "nowhere";
    QTest::newRow("Return, then typing in the other box") << "return" << "typing";
    QTest::newRow("Return, the box keeps the focus") << "return" << "stay";
    QTest::newRow("leaving for the other box") << "leave" << "other box";
    QTest::newRow("leaving for a button") << "leave" << "button";
}

// "-5" typed in the first box; a refresh passes under a hold and leaves it
// there; the user takes it and goes on. The next refresh, also under a hold,
// brings the unit's value: the focus stays where the user put it, the first
// box shows that value and nothing typed is put back into it.
void TestTypedTextHold::endedHoldForgetsItsBox()
{
    QFETCH(QString, taken);
    QFETCH(QString, next);
    TwoBoxes w;
    QVERIFY(w.shownActive());
    QLineEdit *edit = editOf(w.first);
    w.first->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(edit->hasSelectedText());
    QTest::keyClicks(edit, QStringLiteral("-5"));

    refresh(w.first, 28);
    QVERIFY(w.first->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("-5"));

    if (taken == QLatin1String("return")) {
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(w.first->value(), 50);
    }
    QWidget *focus = w.first;
    if (next == QLatin1String("other box") || next == QLatin1String("typing"))
        focus = w.second;
    else if (next == QLatin1String("button"))
        focus = w.button;
    else if (next == QLatin1String("nowhere"))
        focus = nullptr;
    if (focus != w.first) {
        if (focus)
            focus->setFocus(Qt::MouseFocusReason);
        else
            w.first->clearFocus();
        QTRY_VERIFY(!w.first->hasFocus());
    }
    QCOMPARE(w.first->value(), 50);
    if (next == QLatin1String("typing")) {
        QTRY_VERIFY(editOf(w.second)->hasSelectedText());
        QTest::keyClicks(editOf(w.second), QStringLiteral("-3"));
    }

    // The unit moves the first box's value; the refresh after it.
    refresh(w.first, 40);
    refresh(w.second, 44);
    if (focus)
        QVERIFY2(focus->hasFocus(), qPrintable(QApplication::focusWidget()
                                                   ? QApplication::focusWidget()->metaObject()->className()
                                                   : QStringLiteral("no focus")));
    else
        QCOMPARE(QApplication::focusWidget(), nullptr);
    QCOMPARE(w.first->value(), 40);
    QCOMPARE(edit->text(), w.first->textFromValue(40));
    QVERIFY(!w.first->hasTypedText());
    if (next == QLatin1String("typing")) {
        // The second box's typing is the one held now.
        QCOMPARE(editOf(w.second)->text(), QStringLiteral("-3"));
        QVERIFY(w.second->hasTypedText());
    } else {
        QCOMPARE(editOf(w.second)->text(), w.second->textFromValue(44));
    }
}

// A box the hold's refresh hid shows its value when the hold ends; shown
// again, it is not taken back into a later hold.
void TestTypedTextHold::boxHiddenAtTheHoldsEndIsForgotten()
{
    TwoBoxes w;
    QVERIFY(w.shownActive());
    w.first->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(editOf(w.first)->hasSelectedText());
    QTest::keyClicks(editOf(w.first), QStringLiteral("-5"));
    {
        const TypedTextHold hold;
        w.first->hide();
        w.first->setValueChecked(28);
    }
    QCOMPARE(editOf(w.first)->text(), w.first->textFromValue(28));
    w.first->show();
    w.second->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(w.second->hasFocus());

    refresh(w.first, 40);
    QVERIFY(w.second->hasFocus());
    QCOMPARE(editOf(w.first)->text(), w.first->textFromValue(40));
    QVERIFY(!w.first->hasTypedText());
}

// A refresh inside a refresh: the inner hold changes nothing, the outer one
// puts the text back once; the hold after them keeps nothing of it.
void TestTypedTextHold::nestedHoldsActOnce()
{
    TwoBoxes w;
    QVERIFY(w.shownActive());
    QLineEdit *edit = editOf(w.first);
    w.first->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(edit->hasSelectedText());
    QTest::keyClicks(edit, QStringLiteral("-5"));
    {
        const TypedTextHold outer;
        w.first->hide();
        {
            const TypedTextHold inner;
            w.first->setValueChecked(28);
        }
        QVERIFY(!TypedTextHold::keeps(w.second));
        QVERIFY(TypedTextHold::keeps(w.first));
        w.first->show();
    }
    QVERIFY(w.first->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("-5"));
    QVERIFY(!TypedTextHold::keeps(w.first));
    QTest::keyClick(edit, Qt::Key_Return);
    w.second->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(w.second->hasFocus());
    refresh(w.first, 40);
    QVERIFY(w.second->hasFocus());
    QCOMPARE(edit->text(), w.first->textFromValue(40));
}

QTEST_MAIN(TestTypedTextHold)
#include "tst_TypedTextHold.moc"
