// Text typed into a number box of the real pages and not yet taken, while
// the link brings news of its own through the real worker against the
// simulated amplifier: the unit moving its own volume, a second unit
// appearing and being read. The box keeps what the user typed, and Return
// then writes it.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/CH_InRoute.h"
#include "channels/CH_OutRoute.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "dialogs/AdvDlg.h"
#include "dialogs/LoadDisplayDlg.h"
#include "eq/EQForm.h"
#include "eq/OutEQControls.h"
#include "pages/DelayForm.h"
#include "pages/MainGain_Dlg.h"
#include "pages/MixControl.h"
#include "pages/MixerForm.h"
#include "pages/SingleDelayForm.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/PageBoxes.h"
#include "tests/support/SharedWindowTest.h"
#include "tests/support/SimulatorPlug.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>
#include <QtTest>

#include <functional>

class tst_ZentorTypedText : public SharedWindowTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void typingOutlivesTheUnitsOwnChange_data();
    void typingOutlivesTheUnitsOwnChange();
    void typingOutlivesTheSecondUnitsRead_data();
    void typingOutlivesTheSecondUnitsRead();
    void takenTypingLeavesTheNextPollAlone_data();
    void takenTypingLeavesTheNextPollAlone();
    void editingGoesOnUnderTheBacklog_data();
    void editingGoesOnUnderTheBacklog();

private:
    bool showPage(const QString &tab);
    PageBox box(const QString &name) { return pageBox(m_window, m_sim, name); }
};

void tst_ZentorTypedText::initTestCase()
{
    QVERIFY(startWindowTests());
}

void tst_ZentorTypedText::init()
{
    plugInForTest();
    g_currentOutputChannel = 0;
}

void tst_ZentorTypedText::cleanup()
{
    QVERIFY(unplugAfterTest());
}

void tst_ZentorTypedText::cleanupTestCase()
{
    QVERIFY(closeSharedWindow());
}


bool tst_ZentorTypedText::showPage(const QString &tab)
{
    if (!connectedWindow())
        return false;
    QTest::mouseClick(m_window->findChild<myPushButton *>(tab), Qt::LeftButton);
    return waitUntilLinkIdle(m_sim, kLinkWaitMs);
}

void tst_ZentorTypedText::typingOutlivesTheUnitsOwnChange_data()
{
    QTest::addColumn<int>("movedByte"); // what the unit's own control moves
    QTest::addColumn<int>("movedTo");
    QTest::newRow("the unit's volume") << int(SystemByte::MainVolume) << 44;
    // Another source: the panel shows that source's volume.
    QTest::newRow("the unit's source") << int(SystemByte::MainSource) << 1;
}

// Master Vol, "-5" typed and no key pressed; the unit moves (its knob or
// remote) and the status poll brings it: "-5" stays under the caret, and
// Return writes -5, the user's edit winning over the unit's move.
void tst_ZentorTypedText::typingOutlivesTheUnitsOwnChange()
{
    QFETCH(int, movedByte);
    QFETCH(int, movedTo);
    m_sim->setSystemByte(1, SystemByte::MainSource, 0);
    m_sim->setSystemByte(1, SystemByte::MainVolume, 50);
    m_sim->setSystemByte(1, SystemByte::MainVolume + 1, 40);
    QVERIFY(connectedWindow());
    auto *volume = g_outputEqPage->volumePanel()->findChild<NumSpin *>(QStringLiteral("QSP_Gain"));
    QVERIFY(volume);
    QLineEdit *edit = volume->findChild<QLineEdit *>();
    const int shownBefore = volume->value();
    m_sim->clearRecords();

    typeKeys(volume, QStringLiteral("-5"));
    const int typed = volume->valueFromDisplayText(QStringLiteral("-5"));
    QVERIFY(typed != shownBefore);
    m_sim->setSystemByte(1, movedByte, quint8(movedTo));
    QTRY_COMPARE_WITH_TIMEOUT(int(g_systemBlocks[0][movedByte]), movedTo, kLinkWaitMs);
    // The panel took the unit's move; the box kept the text.
    const int volumeByte = MainGain_Dlg::mainVolumeByte(g_systemBlocks[0][SystemByte::MainSource]);
    QCOMPARE(volume->value(), int(g_systemBlocks[0][volumeByte]));
    QVERIFY(volume->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("-5"));
    QVERIFY(volume->hasTypedText());

    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(volume->value(), typed);
    QCOMPARE(int(g_systemBlocks[0][volumeByte]), typed);
    QTRY_COMPARE_WITH_TIMEOUT(int(quint8(m_sim->systemBlock(1).at(volumeByte))), typed, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    QCOMPARE(int(quint8(m_sim->systemBlock(1).at(volumeByte))), typed);
    QCOMPARE(int(quint8(m_sim->systemBlock(1).at(movedByte))), movedByte == volumeByte ? typed : movedTo);
    // The user's one write: the volumes item.
    QCOMPARE(writesReceived(m_sim), QStringList{write(9, 1, 0, 2, 0, 8)});
    QVERIFY(m_box.calls.isEmpty());
}

void tst_ZentorTypedText::typingOutlivesTheSecondUnitsRead_data()
{
    QTest::addColumn<QString>("page"); // tab button
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    const QString eq = QStringLiteral("QBtn_eq_gui");
    QTest::newRow("CH1 gain") << eq << "output gain" << "-9";
    QTest::newRow("band gain") << eq << "band gain" << "-3.5";
    QTest::newRow("crossover frequency") << eq << "crossover frequency" << "500";
    QTest::newRow("main volume") << eq << "main volume" << "-12";
    QTest::newRow("mixer level") << QStringLiteral("QBtn_mixer_gui") << "mixer level" << "-6";
    QTest::newRow("output delay") << QStringLiteral("QBtn_delay_gui") << "output delay" << "3";
    QTest::newRow("input delay") << QStringLiteral("QBtn_inputeq") << "input delay" << "2";
}

// "-9" typed in CH1's gain box while the link is up, no key pressed; a
// second unit appears and is read: the read's end leaves the box its focus
// and its text, and Return writes -9 to unit 1.
void tst_ZentorTypedText::typingOutlivesTheSecondUnitsRead()
{
    QFETCH(QString, page);
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QVERIFY(showPage(page));
    const PageBox b = box(boxName);
    QVERIFY(b.spin);
    QLineEdit *edit = b.spin->findChild<QLineEdit *>();
    const int code = b.spin->valueFromDisplayText(typed);
    QVERIFY(code != b.inImage());

    typeKeys(b.spin, typed);
    m_sim->setSecondUnit('C');
    QTRY_VERIFY_WITH_TIMEOUT(g_cascadePresent, kLinkWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    QVERIFY(b.spin->hasFocus());
    QCOMPARE(edit->text(), typed);
    QVERIFY(b.spin->hasTypedText());
    // Nothing was taken on the way: the read's layout passes hid some boxes.
    QVERIFY(b.inImage() != code);
    QVERIFY(b.onDevice() != code);
    m_sim->clearRecords();

    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(b.inImage(), code);
    QTRY_COMPARE_WITH_TIMEOUT(b.onDevice(), code, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    QCOMPARE(b.onDevice(), code);
    QVERIFY(!writesReceived(m_sim).isEmpty());
    QVERIFY(m_box.calls.isEmpty());
}

void tst_ZentorTypedText::takenTypingLeavesTheNextPollAlone_data()
{
    QTest::addColumn<bool>("secondUnitRead"); // the first refresh: a second unit's read, or a status poll
    QTest::newRow("after the unit's own volume") << false;
    QTest::newRow("after the second unit's read") << true;
}

// Master Vol, "-12" typed; a refresh passes and leaves it there; Return
// writes it and the user clicks CH1's gain box. The unit then moves its
// volume: the status poll that brings it leaves the focus in CH1's box, and
// Master Vol shows the unit's volume, with nothing typed put back.
void tst_ZentorTypedText::takenTypingLeavesTheNextPollAlone()
{
    QFETCH(bool, secondUnitRead);
    m_sim->setSystemByte(1, SystemByte::MainSource, 0);
    m_sim->setSystemByte(1, SystemByte::MainVolume, 50);
    QVERIFY(showPage(QStringLiteral("QBtn_eq_gui")));
    const PageBox volume = box(QStringLiteral("main volume"));
    const PageBox gain = box(QStringLiteral("output gain"));
    QVERIFY(volume.spin && gain.spin);
    QLineEdit *edit = volume.spin->findChild<QLineEdit *>();
    const int typed = volume.spin->valueFromDisplayText(QStringLiteral("-12"));
    QVERIFY(typed != volume.inImage() && typed != 44 && typed != 30);

    typeKeys(volume.spin, QStringLiteral("-12"));
    if (secondUnitRead) {
        m_sim->setSecondUnit('C');
        QTRY_VERIFY_WITH_TIMEOUT(g_cascadePresent, kLinkWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingVeil()->isHidden(), kLinkWaitMs);
    } else {
        m_sim->setSystemByte(1, SystemByte::MainVolume, 44);
        QTRY_COMPARE_WITH_TIMEOUT(int(g_systemBlocks[0][SystemByte::MainVolume]), 44, kLinkWaitMs);
    }
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    QVERIFY(volume.spin->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("-12"));

    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(volume.inImage(), typed);
    QTest::mouseClick(gain.spin->findChild<QLineEdit *>(), Qt::LeftButton);
    QTRY_VERIFY(gain.spin->hasFocus());
    QTRY_COMPARE_WITH_TIMEOUT(volume.onDevice(), typed, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));

    m_sim->setSystemByte(1, SystemByte::MainVolume, 30);
    QTRY_COMPARE_WITH_TIMEOUT(volume.inImage(), 30, kLinkWaitMs);
    // And the polls after it.
    const int polls = m_sim->statusPolls(1);
    QTRY_VERIFY_WITH_TIMEOUT(m_sim->statusPolls(1) >= polls + 2, kLinkWaitMs);
    QVERIFY(gain.spin->hasFocus());
    QVERIFY(!volume.spin->hasFocus());
    QCOMPARE(volume.spin->value(), 30);
    QCOMPARE(edit->text(), volume.spin->textFromValue(30));
    QVERIFY(!volume.spin->hasTypedText());
    QCOMPARE(volume.onDevice(), 30);
}

void tst_ZentorTypedText::editingGoesOnUnderTheBacklog_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("typed");
    QTest::newRow("band gain, typed and Return") << "band gain" << "keys" << "-3.5";
    QTest::newRow("CH1 gain, clicked, typed and Return") << "output gain" << "click" << "-9";
    QTest::newRow("main volume, the wheel") << "main volume" << "wheel" << QString();
}

// A Q unify leaves seconds of writes on a slow link, and the veil shows
// them going out; the user goes on editing the page under it: the click
// lands on the box, the keys and the wheel reach it, and the unit ends
// with what the screen shows.
void tst_ZentorTypedText::editingGoesOnUnderTheBacklog()
{
    QFETCH(QString, boxName);
    QFETCH(QString, way);
    QFETCH(QString, typed);
    QVERIFY(connectedWindow());
    m_sim->setReplyDelay(15);
    m_window->SLOT_Show_AdvDlg();
    QVERIFY(QTest::qWaitForWindowActive(m_window->advancedDialog()));
    auto *q = m_window->advancedDialog()->findChild<NumSpin *>(QStringLiteral("QSpin_QValue"));
    typeKeys(q, QStringLiteral("3"));
    QTest::keyClick(q->findChild<QLineEdit *>(), Qt::Key_Return);
    LoadDisplayDlg *veil = m_window->loadingVeil();
    QTRY_VERIFY_WITH_TIMEOUT(veil->coversTransfer(), kLinkWaitMs);
    QVERIFY(!veil->holdsInput());
    m_window->advancedDialog()->hide();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));

    const PageBox b = box(boxName);
    QVERIFY(b.spin);
    QLineEdit *edit = b.spin->findChild<QLineEdit *>();
    const int before = b.spin->value();
    int expected = typed.isEmpty() ? before : b.spin->valueFromDisplayText(typed);
    if (way == QLatin1String("click")) {
        const QPoint at = b.spin->mapTo(m_window, b.spin->rect().center());
        QCOMPARE(m_window->childAt(at), edit);
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_VERIFY(b.spin->hasFocus());
        QTRY_VERIFY(edit->hasSelectedText());   // the click's own selection
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
    } else if (way == QLatin1String("keys")) {
        typeKeys(b.spin, typed);
        QTest::keyClick(edit, Qt::Key_Return);
    } else {
        b.spin->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(b.spin->hasFocus());
        const QPointF at = edit->rect().center();
        QWheelEvent wheel(at, edit->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(edit, &wheel);
        expected = b.spin->value();
        QVERIFY(expected != before);
    }
    QVERIFY(veil->coversTransfer());   // all of it came under the veil
    QCOMPARE(b.spin->value(), expected);
    QCOMPARE(b.inImage(), expected);
    // Every later write of its entry carries it too.
    QTRY_COMPARE_WITH_TIMEOUT(b.onDevice(), expected, 60000);
    QCOMPARE(b.spin->value(), expected);
    QVERIFY(m_box.calls.isEmpty());
}

HARLO_APP_TEST_MAIN(tst_ZentorTypedText)

#include "tst_ZentorTypedText.moc"
