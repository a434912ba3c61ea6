#include "device/DisplayScale.h"
#include "device/HID_UsbTool.h"
#include "device/ParameterImage.h"
#include "dialogs/FactoryReset.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/WidgetTest.h"
#include "widgets/DataErrorWarning.h"
#include "widgets/NumSpin.h"
#include "widgets/TypedTextHold.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>

namespace {
struct Setup {
    int mode;
    int zeroPoint;
    double step;
    int minimum;
    int maximum;
};
}
Q_DECLARE_METATYPE(Setup)

// Every mode of the box with its zero point, step and limits.
static const QList<Setup> &everyMode()
{
    static const QList<Setup> modes = {
        {0, 0, 1, 0, 295},      {1, 0, 1, 20, 20000},  {2, 600, 10, 480, 720}, {3, 600, 10, 0, 720},
        {4, 0, 1, 0, 1920},     {5, 0, 1, 0, 1920},    {6, 0, 1, 0, 1920},     {7, 0, 1, 20, 20000},
        {8, 60, 2, 0, 66},      {9, 100, 1, 0, 100},   {10, 10, 1, 0, 20},     {11, 0, 1, 0, 192},
        {12, 0, 1, 0, 255},     {13, 0, 1, 0, 90},     {14, 10, 0.5, 0, 100},  {15, 10, 0.5, 0, 100},
        {16, 0, 1, 0, 100},     {17, 0, 2, 0, 100},    {18, 0, 1, 0, 150},     {19, 0, 1, 0, 8},
        {20, 0, 0.1, 0, 100}};
    return modes;
}

// A value inside a mode's limits, off its ends and its middle.
static int valueInside(const Setup &s)
{
    return s.mode == 19 ? 5 : (s.minimum + s.maximum) / 2 + 1;
}

static void configure(NumSpin &spin, const Setup &s)
{
    spin.setLimits(s.minimum, s.maximum);
    spin.setStep(s.step);
    spin.setZeroPoint(s.zeroPoint);
    spin.setMode(s.mode, false);
}

static bool showActive(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// A box above a button the focus can move to, in a window of its own.
struct SpinAndButton {
    QWidget window;
    NumSpin *spin = new NumSpin(&window);
    QPushButton *other = new QPushButton(QStringLiteral("x"), &window);
    SpinAndButton(const Setup &setup, int value)
    {
        auto *layout = new QVBoxLayout(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(spin);
        layout->addWidget(other);
        configure(*spin, setup);
        spin->setValueChecked(value);
    }
    bool shownActive() { return showActive(window); }
};

// A box alone in a window of its own; a unit, where given, is set before the value.
struct LoneSpin {
    QWidget window;
    NumSpin *spin = new NumSpin(&window);
    LoneSpin(const Setup &setup, int value, const QString &unit = QString())
    {
        configure(*spin, setup);
        if (!unit.isEmpty())
            spin->setSuffix(unit);
        spin->setValueChecked(value);
    }
    bool shownActive() { return showActive(window); }
};

class TestNumSpin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        startWidgetTests();
        initParameterImage();
        NumSpin::factoryReset = askForFactoryReset; // as the main window wires it
    }
    void init()
    {
        g_suppressDataErrorBox = 0;
        g_linkActive = 0;
        g_requestRestart = 0;
        DataErrorWarning::newImage();
        NumSpin::dataErrorPrompt = [](const QString &, const QString &) {
            return NumSpin::IgnoreDataError;
        };
    }

    void displayModes_data();
    void displayModes();
    void stepping_data();
    void stepping();
    void frequencyStepsHaveNoFixedPoint();
    void modeChangeRerendersText();
    void dataErrorWarnsOncePerImage();
    void dataErrorRestoreAsksFirst_data();
    void dataErrorRestoreAsksFirst();
    void dataErrorBoxEscapeMeansIgnore();
    void typingAndLeavingCommits();
    void focusInAndOutWithoutTyping();
    void typedTextIsKnownUntilTaken();
    void typedTextBeforeTheBoxsUnit();
    void textWithoutANumberKeepsTheValue_data();
    void textWithoutANumberKeepsTheValue();
    void unitOfTheBoxIsNoPartOfTheNumber_data();
    void unitOfTheBoxIsNoPartOfTheNumber();
    void typoKeepsTheValueInEveryMode_data();
    void typoKeepsTheValueInEveryMode();
    void typedTextStaysUnderAHold_data();
    void typedTextStaysUnderAHold();
    void stepGoesOnFromATypedNumber();
    void wheelOverUnfocusedSpinChangesNothing();
    void validatorRefusesNoKey();
    void typedTextReadsAsTheOneNumberItIs_data();
    void typedTextReadsAsTheOneNumberItIs();
};

// One row per case: how the spin is set up, a raw value with its text, and a
// typed text with the value it parses to (skipped when the text is empty).
void TestNumSpin::displayModes_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("parsed");

    const Setup q{0, 0, 1, 0, 295};
    QTest::newRow("0 Q index 132") << q << 132 << "1.015" << "1.015" << 132;
    QTest::newRow("1 EQ freq") << Setup{1, 0, 1, 20, 20000} << 1000 << "1000" << "999.7" << 999;
    const Setup eqGain{2, 600, 10, 480, 720};
    QTest::newRow("2 gain 0 dB") << eqGain << 600 << "0.0" << "+2" << 620;
    QTest::newRow("2 gain -3.5") << eqGain << 565 << "-3.5" << "-3.5" << 565;
    QTest::newRow("2 off text") << eqGain << 700 << "10.0" << QString::fromUtf8("关闭") << 480;
    QTest::newRow("3 channel volume") << Setup{3, 600, 10, 0, 720} << 610 << "1.0" << "abc" << 600;
    const Setup ms{4, 0, 1, 0, 1920};
    QTest::newRow("4 ms 96") << ms << 96 << "1.000" << "1" << 96;
    QTest::newRow("4 ms 1") << ms << 1 << "0.010" << "-1" << 0;
    QTest::newRow("4 ms max") << ms << 1920 << "20.000" << "25" << 1920;
    QTest::newRow("4 ms max 480") << Setup{4, 0, 1, 0, 480} << 480 << "5.000" << "5" << 480;
    const Setup cm{5, 0, 1, 0, 1920};
    QTest::newRow("5 cm 96") << cm << 96 << "34.6" << "34.6" << 96;
    QTest::newRow("5 cm beyond") << cm << 0 << "0.0" << "900" << 1920;
    const Setup inch{6, 0, 1, 0, 1920};
    QTest::newRow("6 inch 96") << inch << 96 << "13.6" << "13.6" << 96;
    QTest::newRow("6 inch max") << inch << 1920 << "272.4" << "272.4" << 1920;
    // The delay page's table: one speed of sound, 346 m/s, at every value.
    QTest::newRow("4 ms 1919") << ms << 1919 << "19.990" << "-3" << 0;
    QTest::newRow("5 cm 960") << cm << 960 << "346.0" << "100" << 277;
    QTest::newRow("5 cm 1919") << cm << 1919 << "691.6" << "800" << 1920;
    QTest::newRow("5 cm max") << cm << 1920 << "692.0" << "692.0" << 1920;
    QTest::newRow("6 inch 1") << inch << 1 << "0.1" << "272.8" << 1920;
    QTest::newRow("6 inch 960") << inch << 960 << "136.2" << "136.2" << 960;
    QTest::newRow("6 inch 1919") << inch << 1919 << "272.3" << "272.3" << 1919;
    QTest::newRow("7 HL freq") << Setup{7, 0, 1, 20, 20000} << 1000 << "1000Hz" << "80Hz" << 80;
    QTest::newRow("8 master volume") << Setup{8, 60, 2, 0, 66} << 61 << "0.5" << "-30" << 0;
    QTest::newRow("9 percent") << Setup{9, 100, 1, 0, 100} << 30 << "70%" << "70%" << 30;
    QTest::newRow("10 dB") << Setup{10, 10, 1, 0, 20} << 4 << "-6dB" << "-6dB" << 4;
    const Setup mixer{11, 0, 1, 0, 108};
    QTest::newRow("11 mixer off") << mixer << 0 << QString::fromUtf8("关闭") << QString::fromUtf8("关闭") << 0;
    QTest::newRow("11 mixer 0.0") << mixer << 96 << "0.0" << "0" << 96;
    QTest::newRow("11 mixer +0.5") << mixer << 97 << "+0.5" << "+0.5" << 97;
    QTest::newRow("11 mixer -47.5") << mixer << 1 << "-47.5" << "-47.5" << 1;
    QTest::newRow("12 integer") << Setup{12, 0, 1, 0, 100} << 7 << "7" << "8" << 8;
    QTest::newRow("13 phase") << Setup{13, 0, 1, 0, 90} << 45 << QString::fromUtf8("90°") << "91" << 45;
    QTest::newRow("14 dBu") << Setup{14, 10, 0.5, 0, 100} << 30 << "5dBu" << "5dBu" << 30;
    QTest::newRow("15 scaled") << Setup{15, 10, 0.5, 0, 100} << 30 << "5" << "6" << 32;
    QTest::newRow("16 integer") << Setup{16, 0, 1, 0, 100} << 3 << "3" << "4" << 4;
    QTest::newRow("17 rounded") << Setup{17, 0, 2, 0, 100} << 7 << "4" << "4" << 8;
    QTest::newRow("18 temperature") << Setup{18, 0, 1, 0, 150} << 25 << QString::fromUtf8("25°C") << "30" << 30;
    const Setup slope{19, 0, 1, 0, 8};
    QTest::newRow("19 slope off") << slope << 8 << QString::fromUtf8("关闭") << QString::fromUtf8("关闭") << 0;
    QTest::newRow("19 slope 12") << slope << 1 << "-12dB/Oct" << "-24" << 3;
    QTest::newRow("19 slope 48") << slope << 7 << "-48dB/Oct" << "-48dB/Oct" << 7;
    QTest::newRow("20 sensitivity") << Setup{20, 0, 0.1, 0, 100} << 40 << "4.0dBu" << "4.0dBu" << 40;
    QTest::newRow("21 unknown") << Setup{21, 0, 1, 0, 100} << 5 << "null" << "55" << 0;
    QTest::newRow("99 unknown") << Setup{99, 0, 1, 0, 100} << 5 << "null" << "" << 0;
    QTest::newRow("step 0 shows raw scale") << Setup{3, 600, 0, 0, 720} << 610 << "10.0" << "" << 0;
}

void TestNumSpin::displayModes()
{
    QFETCH(Setup, setup);
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(int, parsed);

    NumSpin spin;
    configure(spin, setup);
    spin.setValueChecked(value);
    QCOMPARE(spin.text(), text);
    QCOMPARE(spin.textFromValue(value), text);
    if (!typed.isEmpty())
        QCOMPARE(spin.valueFromDisplayText(typed), parsed);
}

void TestNumSpin::stepping_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("expected");

    const Setup freq{7, 0, 1, 20, 20000};
    QTest::newRow("7 up from 50 is +1") << freq << 50 << true << 51;
    QTest::newRow("7 up from 51") << freq << 51 << true << 52;
    QTest::newRow("7 up from 19585") << freq << 19585 << true << 20000;
    QTest::newRow("7 up at 20000") << freq << 20000 << true << 20000;
    QTest::newRow("7 down from 52") << freq << 52 << false << 51;
    QTest::newRow("7 down from 51 to table 49.6") << freq << 51 << false << 49;
    QTest::newRow("7 down from 49 is -1") << freq << 49 << false << 48;
    QTest::newRow("7 down from 50 is -1") << freq << 50 << false << 49;
    QTest::newRow("7 up capped by own maximum") << Setup{7, 0, 1, 20, 1000} << 1000 << true << 1000;
    const Setup gain{2, 600, 10, 480, 720};
    QTest::newRow("2 up") << gain << 600 << true << 601;
    QTest::newRow("2 down at minimum") << gain << 480 << false << 480;
    QTest::newRow("3 up at maximum") << Setup{3, 600, 10, 0, 720} << 720 << true << 720;
    QTest::newRow("3 down") << Setup{3, 600, 10, 0, 720} << 600 << false << 599;
    QTest::newRow("9 up lowers") << Setup{9, 100, 1, 0, 100} << 30 << true << 29;
    QTest::newRow("9 down raises") << Setup{9, 100, 1, 0, 100} << 30 << false << 31;
    QTest::newRow("11 down to off") << Setup{11, 0, 1, 0, 108} << 1 << false << 0;
    QTest::newRow("17 up by step") << Setup{17, 0, 2, 0, 100} << 7 << true << 9;
    QTest::newRow("17 down by step") << Setup{17, 0, 2, 0, 100} << 7 << false << 5;
    QTest::newRow("4 delay down at 0") << Setup{4, 0, 1, 0, 1920} << 0 << false << 0;
    QTest::newRow("4 delay up at max") << Setup{4, 0, 1, 0, 1920} << 1920 << true << 1920;
}

void TestNumSpin::stepping()
{
    QFETCH(Setup, setup);
    QFETCH(int, start);
    QFETCH(bool, up);
    QFETCH(int, expected);

    NumSpin spin;
    configure(spin, setup);
    spin.Route = 7;
    spin.setValueChecked(start);
    QSignalSpy changed(&spin, SIGNAL(spinValue_Changed(int, int)));
    QSignalSpy shortForm(&spin, SIGNAL(spinValue_Changed(int)));
    if (up)
        spin.stepUpValue();
    else
        spin.stepDownValue();
    QCOMPARE(spin.value(), expected);
    // A step emits also when the value stays at a limit.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), expected);
    QCOMPARE(changed.at(0).at(1).toInt(), 7);
    QCOMPARE(shortForm.count(), 1);
}

void TestNumSpin::frequencyStepsHaveNoFixedPoint()
{
    NumSpin spin;
    configure(spin, Setup{7, 0, 1, 20, 20000});
    spin.setValueChecked(51);
    int steps = 0;
    while (spin.value() < 20000 && steps < 1000) {
        const int before = spin.value();
        spin.stepUpValue();
        QVERIFY2(spin.value() > before, qPrintable(QString::number(before)));
        ++steps;
    }
    QCOMPARE(steps, 207);
    // And back down, never stuck either.
    steps = 0;
    while (spin.value() > 51 && steps < 1000) {
        const int before = spin.value();
        spin.stepDownValue();
        QVERIFY2(spin.value() < before, qPrintable(QString::number(before)));
        ++steps;
    }
    QVERIFY(steps < 1000);
}

void TestNumSpin::modeChangeRerendersText()
{
    NumSpin spin;
    configure(spin, Setup{4, 0, 1, 0, 1920});
    spin.setValueChecked(96);
    QCOMPARE(spin.text(), QStringLiteral("1.000"));
    QSignalSpy changed(&spin, SIGNAL(spinValue_Changed(int)));
    spin.setMode(5, false);
    QCOMPARE(spin.text(), QStringLiteral("1.000"));
    spin.setMode(5, true);
    QCOMPARE(spin.text(), QStringLiteral("34.6"));
    QCOMPARE(changed.count(), 0);
}

// One image, one warning, whatever the answer: the same bad values shown
// again (another output, another page) ask nothing more; a new image warns
// again, until a confirmed "恢复出厂" silences the rest.
void TestNumSpin::dataErrorWarnsOncePerImage()
{
    QStringList prompts;
    NumSpin::DataErrorChoice answer = NumSpin::IgnoreDataError;
    NumSpin::dataErrorPrompt = [&](const QString &text, const QString &info) {
        prompts << text + QLatin1Char('|') + info;
        return answer;
    };
    MsgBoxRecorder box;
    NumSpin spin;
    configure(spin, Setup{3, 600, 10, 0, 720});
    spin.setValueChecked(300);
    QCOMPARE(prompts.size(), 0);

    spin.setValueChecked(800);
    spin.setValueChecked(800);
    spin.setValueChecked(-5);
    QCOMPARE(prompts, QStringList{QString::fromUtf8("检测到数据错误！|通道音量Pos数据错误：800")});
    QCOMPARE(spin.value(), 0); // clamped in the spin
    QCOMPARE(g_suppressDataErrorBox, quint8(0));

    DataErrorWarning::newImage();
    spin.setValueChecked(800);
    QCOMPARE(prompts.size(), 2);

    answer = NumSpin::RestoreFactory;
    box.answer(true);
    DataErrorWarning::newImage();
    spin.setValueChecked(-5);
    QCOMPARE(prompts.size(), 3);
    QCOMPARE(g_suppressDataErrorBox, quint8(1));
    DataErrorWarning::newImage();
    spin.setValueChecked(900);
    QCOMPARE(prompts.size(), 3);
    QCOMPARE(spin.value(), 720);

    // Modes without a parameter name still warn, with an empty name.
    g_suppressDataErrorBox = 0;
    answer = NumSpin::IgnoreDataError;
    NumSpin plain;
    configure(plain, Setup{12, 0, 1, 0, 10});
    plain.setValueChecked(11);
    QCOMPARE(prompts.last(), QString::fromUtf8("检测到数据错误！|Pos数据错误：11"));
}

void TestNumSpin::dataErrorRestoreAsksFirst_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("linked, confirmed") << true << true;
    QTest::newRow("linked, cancelled") << true << false;
    QTest::newRow("no link, confirmed") << false << true;
    QTest::newRow("no link, cancelled") << false << false;
}

// "恢复出厂" resets both units and erases their stored presets: it asks the
// options menu's question first. Cancel answers as "忽略"; without a link
// nothing is requested and the user is told so.
void TestNumSpin::dataErrorRestoreAsksFirst()
{
    QFETCH(bool, linked);
    QFETCH(bool, confirmed);
    NumSpin::dataErrorPrompt = [](const QString &, const QString &) { return NumSpin::RestoreFactory; };
    MsgBoxRecorder box;
    box.answer(confirmed);
    g_linkActive = linked ? 1 : 0;
    NumSpin spin;
    configure(spin, Setup{1, 0, 1, 20, 20000});
    spin.setValueChecked(5);

    QCOMPARE(box.calls.value(0).text, QString::fromUtf8("确定恢复出厂设置？"));
    QCOMPARE(box.calls.value(0).mode, MsgBoxButtonMode::OkCancel);
    QCOMPARE(g_requestRestart, quint8(linked && confirmed ? 1 : 0));
    QCOMPARE(g_suppressDataErrorBox, quint8(confirmed ? 1 : 0));
    QCOMPARE(box.count(QString::fromUtf8("未连接设备")), !linked && confirmed ? 1 : 0);
    QCOMPARE(box.calls.size(), !linked && confirmed ? 2 : 1);
    QCOMPARE(spin.value(), 20);
    g_linkActive = 0;
}

void TestNumSpin::dataErrorBoxEscapeMeansIgnore()
{
    // The real box: Escape must answer "忽略", never the factory reset.
    int attempts = 0;
    QTimer closer;
    closer.setInterval(50);
    connect(&closer, &QTimer::timeout, [&] {
        ++attempts;
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (attempts < 100) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else if (!box->buttons().isEmpty()) {
                box->buttons().first()->click(); // never leave the test hanging
            }
        }
    });
    closer.start();
    const NumSpin::DataErrorChoice choice = NumSpin::showDataErrorBox(QStringLiteral("t"), QStringLiteral("i"));
    closer.stop();
    QCOMPARE(choice, NumSpin::IgnoreDataError);
    QVERIFY(attempts < 100);
}

void TestNumSpin::typingAndLeavingCommits()
{
    SpinAndButton w(Setup{2, 600, 10, 480, 720}, 600);
    NumSpin *spin = w.spin;
    QVERIFY(w.shownActive());

    QSignalSpy changed(spin, SIGNAL(spinValue_Changed(int)));
    QTest::mouseClick(spin->findChild<QLineEdit *>(), Qt::LeftButton);
    QTRY_VERIFY(spin->hasFocus());
    spin->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(spin->findChild<QLineEdit *>(), QStringLiteral("-3.5"));
    w.other->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(!spin->hasFocus());
    QCOMPARE(spin->value(), 565);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 565);
    QCOMPARE(spin->text(), QStringLiteral("-3.5"));
}

// Keys that leave a box commit only what the user typed; a value the
// program sets, a commit or a step ends the typed state.
void TestNumSpin::typedTextIsKnownUntilTaken()
{
    LoneSpin w(Setup{2, 600, 10, 480, 720}, 600);
    QVERIFY(w.shownActive());
    NumSpin *spin = w.spin;
    QLineEdit *edit = spin->findChild<QLineEdit *>();
    spin->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(spin->hasFocus());
    QVERIFY(!spin->hasTypedText());
    QSignalSpy changed(spin, SIGNAL(spinValue_Changed(int)));
    spin->commitTypedText();
    QCOMPARE(changed.count(), 0);

    // "3.0" is also the text the spin shows for the value it tracks while typing.
    for (const QString &typed : {QStringLiteral("3.0"), QStringLiteral("-2")}) {
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QVERIFY(spin->hasTypedText());
        spin->commitTypedText();
        QVERIFY(!spin->hasTypedText());
    }
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toInt(), 630);
    QCOMPARE(changed.at(1).at(0).toInt(), 580);

    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1"));
    spin->setValueChecked(600);
    QVERIFY(!spin->hasTypedText());
    QTest::keyClicks(edit, QStringLiteral("1"));
    spin->stepUpValue();
    QVERIFY(!spin->hasTypedText());
}

// The whole text selected (Ctrl+A) and a digit typed: the line edit puts
// the box's unit back, which it takes for a text of the program's own.
// What the user typed is typed still, and taken once.
void TestNumSpin::typedTextBeforeTheBoxsUnit()
{
    const QString unit = QString::fromUtf8("秒");
    LoneSpin w(Setup{12, 0, 1, 0, 255}, 7, unit);
    QVERIFY(w.shownActive());
    NumSpin *spin = w.spin;
    QLineEdit *edit = spin->findChild<QLineEdit *>();
    spin->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(spin->hasFocus());
    QSignalSpy changed(spin, SIGNAL(spinValue_Changed(int)));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit->selectedText(), QStringLiteral("7") + unit);
    QTest::keyClicks(edit, QStringLiteral("4"));
    QCOMPARE(edit->text(), QStringLiteral("4") + unit);
    QVERIFY(spin->hasTypedText());
    spin->commitTypedText();
    QCOMPARE(spin->value(), 4);
    QVERIFY(!spin->hasTypedText());
    spin->commitTypedText();
    QCOMPARE(changed.count(), 1);
}

void TestNumSpin::textWithoutANumberKeepsTheValue_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("committed");
    // Read as 0 these would give 0 dB, 0 ms and 20 Hz.
    QTest::newRow("gain, emptied") << Setup{2, 600, 10, 480, 720} << 630 << "" << 630;
    QTest::newRow("gain, lone minus") << Setup{2, 600, 10, 480, 720} << 630 << "-" << 630;
    QTest::newRow("delay, lone point") << Setup{4, 0, 1, 0, 1920} << 96 << "." << 96;
    QTest::newRow("band frequency, letter") << Setup{1, 0, 1, 20, 20000} << 1000 << "a" << 1000;
    QTest::newRow("band frequency, minus and point") << Setup{1, 0, 1, 20, 20000} << 1000 << "-." << 1000;
    // Typos hold digits but no one number.
    QTest::newRow("gain, -3-") << Setup{3, 600, 10, 0, 720} << 550 << "-3-" << 550;
    QTest::newRow("delay, 1-2") << Setup{4, 0, 1, 0, 1920} << 96 << "1-2" << 96;
    QTest::newRow("band frequency, --3") << Setup{1, 0, 1, 20, 20000} << 1000 << "--3" << 1000;
    QTest::newRow("mixer level, 3..4") << Setup{11, 0, 1, 0, 192} << 90 << "3..4" << 90;
    QTest::newRow("power-on delay, 1x2") << Setup{12, 0, 1, 0, 255} << 5 << "1x2" << 5;
    // The off text is a value of its own, the minimum; so are 0 and 0.0.
    QTest::newRow("mixer level, off text") << Setup{11, 0, 1, 0, 192} << 96 << QString::fromUtf8("关闭") << 0;
    QTest::newRow("gain, 0") << Setup{3, 600, 10, 0, 720} << 550 << "0" << 600;
    QTest::newRow("mixer level, 0.0") << Setup{11, 0, 1, 0, 192} << 90 << "0.0" << 96;
    QTest::newRow("delay, 0") << Setup{4, 0, 1, 0, 1920} << 96 << "0" << 0;
    QTest::newRow("power-on delay, 0") << Setup{12, 0, 1, 0, 255} << 5 << "0" << 0;
    QTest::newRow("gain with its unit and sign") << Setup{3, 600, 10, 0, 720} << 550 << "+1.5dB" << 615;
}

void TestNumSpin::textWithoutANumberKeepsTheValue()
{
    QFETCH(Setup, setup);
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(int, committed);
    NumSpin spin;
    configure(spin, setup);
    spin.setValueChecked(value);
    QLineEdit *edit = spin.findChild<QLineEdit *>();
    edit->setText(text);
    QSignalSpy changed(&spin, SIGNAL(spinValue_Changed(int)));
    spin.commitText();
    QCOMPARE(spin.value(), committed);
    QCOMPARE(edit->text(), spin.textFromValue(committed));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), committed);
}

void TestNumSpin::unitOfTheBoxIsNoPartOfTheNumber_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("committed");
    // The power-on delay's unit; in English it holds a point of its own.
    for (const QString &unit : {QStringLiteral(" sec."), QString::fromUtf8("秒")}) {
        QTest::addRow("\"5\" before \"%s\"", qPrintable(unit)) << unit << "5" << 5;
        QTest::addRow("\"12\" before \"%s\"", qPrintable(unit)) << unit << "12" << 12;
        QTest::addRow("\"-\" before \"%s\"", qPrintable(unit)) << unit << "-" << 7;
        QTest::addRow("nothing before \"%s\"", qPrintable(unit)) << unit << "" << 7;
        QTest::addRow("\"1-2\" before \"%s\"", qPrintable(unit)) << unit << "1-2" << 7;
    }
}

void TestNumSpin::unitOfTheBoxIsNoPartOfTheNumber()
{
    QFETCH(QString, suffix);
    QFETCH(QString, typed);
    QFETCH(int, committed);
    NumSpin spin;
    configure(spin, Setup{12, 0, 1, 0, 255});
    spin.setSuffix(suffix);
    spin.setValueChecked(7);
    QLineEdit *edit = spin.findChild<QLineEdit *>();
    QCOMPARE(edit->text(), QStringLiteral("7") + suffix);
    edit->setText(typed + suffix);
    spin.commitText();
    QCOMPARE(spin.value(), committed);
    QCOMPARE(edit->text(), QString::number(committed) + suffix);
}

void TestNumSpin::typoKeepsTheValueInEveryMode_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    for (const Setup &setup : everyMode()) {
        // A value that none of the typos reads as.
        const int value = valueInside(setup);
        for (const char *typo : {"-3-", "1-2", "--3", "3..4", "5-"})
            QTest::addRow("mode %d, %s", setup.mode, typo) << setup << value << QString::fromLatin1(typo);
    }
}

// Return, Enter, Tab and a focus loss all end in commitText: a text that is
// not one number gives the value back in every mode.
void TestNumSpin::typoKeepsTheValueInEveryMode()
{
    QFETCH(Setup, setup);
    QFETCH(int, value);
    QFETCH(QString, text);
    LoneSpin w(setup, value);
    QVERIFY(w.shownActive());
    NumSpin *spin = w.spin;
    spin->setFocus(Qt::MouseFocusReason);
    QLineEdit *edit = spin->findChild<QLineEdit *>();
    edit->setText(text);
    edit->setModified(true);
    QSignalSpy changed(spin, SIGNAL(spinValue_Changed(int)));
    spin->commitTypedText();
    QCOMPARE(spin->value(), value);
    QCOMPARE(edit->text(), spin->textFromValue(value));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), value);

    // The base class's own reading (Enter reaching the box) agrees.
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Enter);
    QCOMPARE(spin->value(), value);
    // So does a step: it goes on from the value, not from the typo's 0.
    NumSpin reference;
    configure(reference, setup);
    reference.setValueChecked(value);
    reference.stepUpValue();
    edit->setText(text);
    edit->setModified(true);
    spin->stepUpValue();
    QCOMPARE(spin->value(), reference.value());
}

void TestNumSpin::typedTextStaysUnderAHold_data()
{
    QTest::addColumn<bool>("hold");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("hidden"); // 0 not, 1 for a moment, 2 until the hold ends
    QTest::newRow("held, focused, typed") << true << true << true << 0;
    QTest::newRow("held, hidden for a moment") << true << true << true << 1;
    QTest::newRow("held, hidden at the end") << true << true << true << 2;
    QTest::newRow("no hold") << false << true << true << 0;
    QTest::newRow("no hold, hidden for a moment") << false << true << true << 1;
    QTest::newRow("held, not focused") << true << false << true << 0;
    QTest::newRow("held, focused, nothing typed") << true << true << false << 0;
}

// A value the link brings while the user types: under a hold the typed text
// stays where it is, also when the refresh's layout pass hides the box for a
// moment, and its commit wins; anywhere else the value is shown.
void TestNumSpin::typedTextStaysUnderAHold()
{
    QFETCH(bool, hold);
    QFETCH(bool, focused);
    QFETCH(bool, typed);
    QFETCH(int, hidden);
    SpinAndButton w(Setup{8, 60, 2, 0, 66}, 60);
    NumSpin *spin = w.spin;
    QVERIFY(w.shownActive());
    QLineEdit *edit = spin->findChild<QLineEdit *>();
    spin->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(spin->hasFocus());
    QTRY_VERIFY(edit->hasSelectedText()); // the click's selection is made
    if (typed)
        QTest::keyClicks(edit, QStringLiteral("-5"));
    if (!focused) {
        // A box that is not in use keeps nothing: its text shows the value.
        w.other->setFocus(Qt::MouseFocusReason);
        QCOMPARE(spin->value(), typed ? 50 : 60);
    }
    QSignalSpy changed(spin, SIGNAL(spinValue_Changed(int)));
    QSignalSpy clicked(spin, SIGNAL(spinClicked()));
    QSignalSpy left(spin, &NumSpin::spinFocusOut);
    {
        std::optional<TypedTextHold> keep;
        if (hold)
            keep.emplace();
        if (hidden)
            spin->hide();
        spin->setValueChecked(28); // -16
        if (hidden == 1)
            spin->show();
    }
    const bool kept = hold && focused && typed && hidden != 2;
    // A focus loss without a hold is the user's leaving: it commits.
    const bool committed = !hold && hidden && focused && typed;
    QCOMPARE(spin->value(), 28);
    QCOMPARE(changed.count(), committed ? 1 : 0);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(left.count(), committed ? 1 : 0);
    QCOMPARE(spin->hasFocus(), kept || (focused && !hidden));
    QCOMPARE(edit->text(), kept ? QStringLiteral("-5") : QStringLiteral("-16"));
    QCOMPARE(spin->hasTypedText(), kept);
    if (kept) {
        QCOMPARE(edit->cursorPosition(), 2);
        QTest::qWait(30); // no click's selection comes later either
        QTest::keyClick(edit, Qt::Key_0); // typing goes on where it was
        QCOMPARE(edit->text(), QStringLiteral("-50"));
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    spin->commitTypedText();
    QCOMPARE(spin->value(), kept ? 50 : 28);
}

// The value stays the shown one while the user types, but a step starts
// from the number typed.
void TestNumSpin::stepGoesOnFromATypedNumber()
{
    LoneSpin w(Setup{3, 600, 10, 0, 720}, 600);
    QVERIFY(w.shownActive());
    NumSpin *spin = w.spin;
    spin->setFocus(Qt::MouseFocusReason);
    QLineEdit *edit = spin->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("-2"));
    QCOMPARE(spin->value(), 600);
    spin->stepUpValue();
    QCOMPARE(spin->value(), 581);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    spin->stepDownValue();
    QCOMPARE(spin->value(), 580);
}

void TestNumSpin::focusInAndOutWithoutTyping()
{
    SpinAndButton w(Setup{6, 0, 1, 0, 1920}, 96);
    NumSpin *spin = w.spin;
    spin->Route = 3;
    QVERIFY(w.shownActive());

    QStringList order;
    connect(spin, qOverload<int>(&NumSpin::spinClicked), [&](int r) { order << QStringLiteral("clicked%1").arg(r); });
    connect(spin, &NumSpin::spinValue_Changed, [&](int v, int r) { order << QStringLiteral("changed%1/%2").arg(v).arg(r); });
    connect(spin, &NumSpin::spinFocusOut, [&] { order << QStringLiteral("out"); });
    QTest::mouseClick(spin->findChild<QLineEdit *>(), Qt::LeftButton);
    QTRY_VERIFY(spin->hasFocus());
    w.other->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(!spin->hasFocus());
    QCOMPARE(order, QStringList({"clicked3", "changed96/3", "out"}));
    QCOMPARE(spin->value(), 96);
}

void TestNumSpin::wheelOverUnfocusedSpinChangesNothing()
{
    NumSpin spin;
    configure(spin, Setup{12, 0, 1, 0, 100});
    spin.setValueChecked(50);
    spin.show();
    QWheelEvent wheel(QPointF(5, 5), spin.mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&spin, &wheel);
    QVERIFY(!wheel.isAccepted());
    QCOMPARE(spin.value(), 50);
}

// What the user types stays in view until it is taken: a number is
// Acceptable, anything else Intermediate, nothing Invalid.
void TestNumSpin::validatorRefusesNoKey()
{
    NumSpin spin;
    int pos = 0;
    QString ok = QStringLiteral("-12.5");
    QCOMPARE(spin.validate(ok, pos), QValidator::Acceptable);
    QString letters = QStringLiteral("1a2b");
    QCOMPARE(spin.validate(letters, pos), QValidator::Intermediate);
    QString longNumber = QStringLiteral("1234567890123456789012");
    QCOMPARE(spin.validate(longNumber, pos), QValidator::Acceptable); // read, then held in the limits
    QString grouped = QStringLiteral("1,5");
    QCOMPARE(spin.validate(grouped, pos), QValidator::Intermediate);
    spin.fixup(grouped);
    QCOMPARE(grouped, QStringLiteral("1,5")); // never 15
}

void TestNumSpin::typedTextReadsAsTheOneNumberItIs_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("readsLike"); // null: no number, the value stays
    const QString none;
    for (const Setup &setup : everyMode()) {
        const int value = valueInside(setup);
        // The gain, volume and level boxes show their numbers in dB.
        const bool inDb = QList<int>{2, 3, 8, 10, 11}.contains(setup.mode);
        const QList<QPair<const char *, QString>> texts = {
            {" -6", "-6"}, {"x-6", none}, {"x200", none}, {"+3", "3"},
            {"-4dB", inDb ? QStringLiteral("-4") : none}, {"- 3", none}, {"-6 ", "-6"}};
        for (const auto &t : texts)
            QTest::addRow("mode %d, [%s]", setup.mode, t.first)
                << setup << QString() << value << QString::fromLatin1(t.first) << t.second;
    }
    // The power-on delay's own unit stays in the box after what is typed.
    for (const QString &unit : {QStringLiteral(" sec."), QString::fromUtf8("秒")}) {
        const QList<QPair<const char *, QString>> texts = {
            {" -6", "-6"}, {"x-6", none}, {"x3", none}, {"+3", "3"}, {"- 3", none}, {"-6 ", "-6"}, {"3 ", "3"}};
        for (const auto &t : texts)
            QTest::addRow("power-on delay in [%s], [%s]", qPrintable(unit), t.first)
                << Setup{12, 0, 1, 0, 255} << unit << 7 << QString::fromLatin1(t.first) << t.second;
    }
}

// Typed key by key, the text shows whole until Return or a focus loss takes
// it: then it is the one number it is (spaces around it left out, its sign
// kept, the box's own unit stripped) or the value stays.
void TestNumSpin::typedTextReadsAsTheOneNumberItIs()
{
    QFETCH(Setup, setup);
    QFETCH(QString, suffix);
    QFETCH(int, value);
    QFETCH(QString, typed);
    QFETCH(QString, readsLike);
    int expected = value;
    if (!readsLike.isNull()) {
        NumSpin reference;
        configure(reference, setup);
        reference.setSuffix(suffix);
        reference.setValueChecked(value);
        reference.findChild<QLineEdit *>()->setText(readsLike + suffix);
        reference.commitText();
        expected = reference.value();
    }
    SpinAndButton w(setup, value);
    NumSpin *spin = w.spin;
    spin->setSuffix(suffix);
    QVERIFY(w.shownActive());
    QLineEdit *edit = spin->findChild<QLineEdit *>();
    for (const bool byReturn : {true, false}) {
        spin->setValueChecked(value);
        spin->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(spin->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed + suffix); // no key refused
        QCOMPARE(spin->value(), value);
        if (byReturn)
            QTest::keyClick(edit, Qt::Key_Return); // the base class's own reading
        else
            w.other->setFocus(Qt::MouseFocusReason); // commitText
        QCOMPARE(spin->value(), expected);
        QCOMPARE(edit->text(), spin->textFromValue(expected) + suffix);
    }
}

QTEST_MAIN(TestNumSpin)
#include "tst_NumSpin.moc"
