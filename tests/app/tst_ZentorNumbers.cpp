// Numbers typed into the real window's boxes, key by key and taken by
// Return, as the unit then holds them: the one number the text is, or the
// value the box had.

#include "app/Zentor.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/Units.h"
#include "dialogs/AdvDlg.h"
#include "dialogs/LoadDisplayDlg.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/PageBoxes.h"
#include "tests/support/SharedWindowTest.h"
#include "tests/support/SimulatorPlug.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

namespace {

// Typed in this order: the texts that are no number first, while the box
// still holds its start value; then numbers that each change what the
// last one left, so a text that kept the value would show.
const char *const kTexts[] = {"x-6", "x200", "- 3", "-4dB", "-6 ", "+3", " -6"};
constexpr int kTextCount = int(sizeof kTexts / sizeof *kTexts);
constexpr int kKeeps = -1;       // the box keeps what it held
constexpr int kUnitHolds = -1;   // start from what the unit holds

} // namespace

class tst_ZentorNumbers : public SharedWindowTest
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(startWindowTests()); }
    void init() { plugInForTest(); }
    void cleanup() { QVERIFY(unplugAfterTest()); }
    void cleanupTestCase() { QVERIFY(closeSharedWindow()); }
    void typedTextIsTheOneNumberItIs_data();
    void typedTextIsTheOneNumberItIs();
};

void tst_ZentorNumbers::typedTextIsTheOneNumberItIs_data()
{
    QTest::addColumn<QString>("page");    // tab button
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<int>("start");       // typed first, as the box shows it
    QTest::addColumn<QList<int>>("codes"); // on the unit after each of kTexts
    const QString eq = QStringLiteral("QBtn_eq_gui"), input = QStringLiteral("QBtn_inputeq"),
                  mixer = QStringLiteral("QBtn_mixer_gui"), delay = QStringLiteral("QBtn_delay_gui");
    const int k = kKeeps;
    // Gains in dB: -4 is 560, -6 is 540 and +3 is 630; without the fix
    // " -6" gave 660, "x-6" 660 and "x200" the maximum.
    const QList<int> gains{k, k, k, 560, 540, 630, 540};
    QTest::newRow("output gain") << eq << "output gain" << 550 << gains;
    QTest::newRow("band gain") << eq << "band gain" << 565 << gains;
    QTest::newRow("input band gain") << input << "input band gain" << 565 << gains;
    QTest::newRow("sub volume") << eq << "sub volume" << 550 << gains;
    // The main volume counts dB from 60; the mixer half dB from 96.
    QTest::newRow("main volume") << eq << "main volume" << 30 << QList<int>{k, k, k, 56, 54, 63, 54};
    QTest::newRow("mixer level") << mixer << "mixer level" << 90 << QList<int>{k, k, k, 88, 84, 102, 84};
    // Hertz: below the 20 Hz floor every number is 20 Hz, and "x200" was 200.
    // The band keeps its own frequency, so the bands keep their order.
    const QList<int> hertz{k, k, k, k, 20, 20, 20};
    QTest::newRow("band frequency") << eq << "band frequency" << kUnitHolds << hertz;
    QTest::newRow("crossover frequency") << eq << "crossover frequency" << 1000 << hertz;
    // A Q below zero is the narrowest band there is.
    QTest::newRow("band Q") << eq << "band Q" << kUnitHolds
                            << QList<int>{k, k, k, k, 295, bandwidthIndexForQ(3.0), 295};
    // Milliseconds: a negative delay is none, +3 ms is 288 steps; " -6"
    // was 6 ms.
    const QList<int> delays{k, k, k, k, 0, 288, 0};
    QTest::newRow("output delay") << delay << "output delay" << 96 << delays;
    QTest::newRow("input delay") << input << "input delay" << 96 << delays;
    // The attenuation's box shows 100 minus the byte in %: -6 % is held
    // at 0 %, 3 % is 97; " -5" gave 5 %.
    QTest::newRow("main source attenuation") << eq << "main source attenuation" << 90
                                             << QList<int>{k, k, k, k, 100, 97, 100};
    // Seconds, with the box's own unit after the number.
    const QList<int> seconds{k, k, k, k, 0, 3, 0};
    QTest::newRow("power-on delay") << eq << "power-on delay" << 5 << seconds;
    QTest::newRow("power-off delay") << eq << "power-off delay" << 7 << seconds;
}

// Every key typed stays in the box until Return; then the unit holds the
// one number the text is (spaces around it left out, its sign kept, the
// box's own unit stripped) or keeps the value: "x-6", "x200" and "- 3" are
// no number, nor is "-4dB" where the box counts no dB.
void tst_ZentorNumbers::typedTextIsTheOneNumberItIs()
{
    QFETCH(QString, page);
    QFETCH(QString, boxName);
    QFETCH(int, start);
    QFETCH(QList<int>, codes);
    QCOMPARE(codes.size(), kTextCount);
    if (boxName == QLatin1String("sub volume"))
        m_sim->setSystemByte(1, SystemByte::ChannelTypes + 3, 22); // output 4, the left subwoofer
    QVERIFY(connectedWindow());
    QTest::mouseClick(m_window->findChild<myPushButton *>(page), Qt::LeftButton);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    const auto closeAdvanced = qScopeGuard([this] { m_window->advancedDialog()->hide(); });
    const PageBox b = pageBox(m_window, m_sim, boxName, 2);
    QVERIFY(b.spin);
    QVERIFY(b.spin->isVisible() && b.spin->isEnabled());
    QLineEdit *edit = b.spin->findChild<QLineEdit *>();
    if (start != kUnitHolds) {
        typeInto(b.spin, start);
        QTRY_COMPARE_WITH_TIMEOUT(b.onDevice(), start, kLinkWaitMs);
    }
    int held = b.onDevice();

    for (int i = 0; i < kTextCount; ++i) {
        const QString typed = QString::fromLatin1(kTexts[i]);
        const int code = codes.at(i) == kKeeps ? held : codes.at(i);
        typeKeys(b.spin, QString());
        QTest::keyClick(edit, Qt::Key_Backspace); // the selected text goes
        QTest::keyClicks(edit, typed);
        QVERIFY2(edit->text() == typed + b.spin->suffix(), qPrintable(typed + " shows as " + edit->text()));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
        QVERIFY2(b.onDevice() == code, qPrintable(QStringLiteral("[%1]: the unit holds %2, not %3")
                                                      .arg(typed).arg(b.onDevice()).arg(code)));
        {
            LinkDataGuard guard;
            QCOMPARE(b.inImage(), code);
        }
        QCOMPARE(edit->text(), b.spin->textFromValue(code) + b.spin->suffix());
        held = code;
    }
    QVERIFY(m_box.calls.isEmpty());
}

HARLO_APP_TEST_MAIN(tst_ZentorNumbers)
#include "tst_ZentorNumbers.moc"
