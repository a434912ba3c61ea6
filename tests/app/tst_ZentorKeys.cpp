// Keys pressed in a number box of the real pages while the main window is
// connected to the simulated amplifier: a typed value reaches the image and
// the device before a key moves on, through the real link worker. While the
// loading veil covers the window, its keys wait as the mouse does.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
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
#include "pages/MixControl.h"
#include "pages/MixerForm.h"
#include "presets/PGForm.h"
#include "presets/PresetFileBtn.h"
#include "pages/SingleDelayForm.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/PageBoxes.h"
#include "tests/support/SceneRecords.h"
#include "tests/support/SharedWindowTest.h"
#include "tests/support/SimulatorPlug.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

class tst_ZentorKeys : public SharedWindowTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void typedValueTakenBeforeTheKeyActs_data();
    void typedValueTakenBeforeTheKeyActs();
    void keysTypedAfterTabReplaceTheText_data();
    void keysTypedAfterTabReplaceTheText();
    void textWithoutANumberKeepsTheValue_data();
    void textWithoutANumberKeepsTheValue();
    void keysWaitForTheVeil_data();
    void keysWaitForTheVeil();

private:
    // Output 2's gain among them.
    PageBox box(const QString &name) { return pageBox(m_window, m_sim, name, 2); }
    // Connected, idle and showing the page of the tab button.
    bool showPage(const QString &page);
    // Waits until the simulator has taken the frame: the transfer is under way.
    bool frameTaken(const QString &frame);
    // The veil gone and nothing left to send.
    bool transferDone();
};

void tst_ZentorKeys::initTestCase()
{
    QVERIFY(startWindowTests());
}

void tst_ZentorKeys::init()
{
    plugInForTest();
    g_currentOutputChannel = 0;
}

void tst_ZentorKeys::cleanup()
{
    QVERIFY(unplugAfterTest());
}

void tst_ZentorKeys::cleanupTestCase()
{
    QVERIFY(closeSharedWindow());
}

void tst_ZentorKeys::typedValueTakenBeforeTheKeyActs_data()
{
    QTest::addColumn<QString>("page");   // tab button
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("focusStep");  // where the focus goes in the page's list
    QTest::addColumn<int>("output");     // the current output afterwards
    const QString eq = QStringLiteral("QBtn_eq_gui"), mixer = QStringLiteral("QBtn_mixer_gui");
    QTest::newRow("output gain, Return") << eq << "output gain" << int(Qt::Key_Return) << "-5" << 550 << 0 << 0;
    QTest::newRow("output gain, Enter") << eq << "output gain" << int(Qt::Key_Enter) << "-5" << 550 << 0 << 0;
    QTest::newRow("output gain, Tab") << eq << "output gain" << int(Qt::Key_Tab) << "-5" << 550 << 0 << 1;
    QTest::newRow("output gain, Right") << eq << "output gain" << int(Qt::Key_Right) << "-5" << 550 << 1 << 0;
    QTest::newRow("output gain, Left") << eq << "output gain" << int(Qt::Key_Left) << "-5" << 550 << -1 << 0;
    QTest::newRow("band gain, Return") << eq << "band gain" << int(Qt::Key_Return) << "-3.5" << 565 << 0 << 0;
    QTest::newRow("band gain, Tab") << eq << "band gain" << int(Qt::Key_Tab) << "-3.5" << 565 << 0 << 1;
    QTest::newRow("mixer level, Return") << mixer << "mixer level" << int(Qt::Key_Return) << "-6" << 84 << 0 << 0;
    QTest::newRow("mixer level, Tab") << mixer << "mixer level" << int(Qt::Key_Tab) << "-6" << 84 << 1 << 0;
    QTest::newRow("mixer level, Left") << mixer << "mixer level" << int(Qt::Key_Left) << "-6" << 84 << -1 << 0;
}

void tst_ZentorKeys::typedValueTakenBeforeTheKeyActs()
{
    QFETCH(QString, page);
    QFETCH(QString, boxName);
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(int, code);
    QFETCH(int, focusStep);
    QFETCH(int, output);
    QVERIFY(showPage(page));
    const PageBox b = box(boxName);
    QVERIFY(b.spin);
    const QList<NumSpin *> list = m_window->focusList();
    const int at = list.indexOf(b.spin);
    QVERIFY(at >= 0);
    QVERIFY(b.inImage() != code);
    QCOMPARE(g_currentOutputChannel, 0);

    typeKeys(b.spin, typed);
    QVERIFY(b.spin->hasFocus());
    QTest::keyClick(b.spin->findChild<QLineEdit *>(), Qt::Key(key));

    // The image holds the typed value at once, the device soon after.
    QCOMPARE(b.inImage(), code);
    QCOMPARE(g_currentOutputChannel, output);
    NumSpin *focused = list.at((at + focusStep + list.size()) % list.size());
    QVERIFY(focused->hasFocus());
    // Whatever the key, the next keys typed replace the focused box's text.
    QCOMPARE(focused->findChild<QLineEdit *>()->selectedText(), focused->text());
    if (focusStep == 0 && output == 0)
        QCOMPARE(b.spin->value(), code);
    QTRY_COMPARE_WITH_TIMEOUT(b.onDevice(), code, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    QCOMPARE(b.inImage(), code);
    QCOMPARE(b.onDevice(), code);
    QVERIFY(m_box.calls.isEmpty());
}

bool tst_ZentorKeys::showPage(const QString &page)
{
    if (!connectFilteredWindow(m_window, m_sim, kLinkWaitMs))
        return false;
    QTest::mouseClick(m_window->findChild<myPushButton *>(page), Qt::LeftButton);
    m_window->activateWindow();
    return QTest::qWaitForWindowActive(m_window);
}

void tst_ZentorKeys::keysTypedAfterTabReplaceTheText_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<int>("first");   // output whose value the first number sets
    QTest::addColumn<int>("second");
    // The band strips show the current output; the gain box keeps its own.
    QTest::newRow("band gain") << "band gain" << 0 << 1;
    QTest::newRow("output gain") << "output gain" << 2 << 2;
}

// "-3" Tab "-4" Return: the second number replaces what the box shows after
// the Tab, it is not typed into the middle of it.
void tst_ZentorKeys::keysTypedAfterTabReplaceTheText()
{
    QFETCH(QString, boxName);
    QFETCH(int, first);
    QFETCH(int, second);
    QVERIFY(showPage(QStringLiteral("QBtn_eq_gui")));
    const PageBox b = box(boxName);
    QVERIFY(b.spin);
    QLineEdit *edit = b.spin->findChild<QLineEdit *>();
    const auto code = [&](int output) {
        return boxName == QLatin1String("band gain") ? int(g_workImage.outputs[output].bands[0].gain)
                                                     : int(g_workImage.outputs[output].gain);
    };
    if (boxName == QLatin1String("band gain"))
        QCOMPARE(b.spin, box(boxName).spin); // the first strip shows band 0
    typeKeys(b.spin, QStringLiteral("-3"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(g_currentOutputChannel, 1);
    QCOMPARE(code(first), 570);
    QTest::keyClicks(edit, QStringLiteral("-4"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(b.spin->text(), QStringLiteral("-4.0"));
    QCOMPARE(code(second), 560);
    QTRY_COMPARE_WITH_TIMEOUT(b.onDevice(), b.inImage(), kLinkWaitMs);
    QVERIFY(m_box.calls.isEmpty());
}

void tst_ZentorKeys::textWithoutANumberKeepsTheValue_data()
{
    QTest::addColumn<QString>("page");  // tab button
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");   // 0: the box loses the focus
    const QList<QPair<int, const char *>> keys = {
        {Qt::Key_Return, "Return"}, {Qt::Key_Enter, "Enter"}, {Qt::Key_Tab, "Tab"}, {0, "focus loss"}};
    const QString eq = QStringLiteral("QBtn_eq_gui");
    for (const char *typed : {"", "-", "a"})
        for (const auto &key : keys)
            QTest::addRow("band frequency \"%s\", %s", typed, key.second)
                << eq << "band frequency" << QString::fromLatin1(typed) << key.first;
    QTest::newRow("band frequency \"-3-\", Enter") << eq << "band frequency" << "-3-" << int(Qt::Key_Enter);
    QTest::newRow("band frequency \"1-2\", focus loss") << eq << "band frequency" << "1-2" << 0;
    // Typos with digits in the other kinds of box; read as 0 they would
    // give 0 dB, 0.0 dB, 0 ms and 0 s.
    QTest::newRow("output gain \"1-2\", Return") << eq << "output gain" << "1-2" << int(Qt::Key_Return);
    QTest::newRow("output gain \"--3\", Tab") << eq << "output gain" << "--3" << int(Qt::Key_Tab);
    QTest::newRow("band gain \"3-\", focus loss") << eq << "band gain" << "3-" << 0;
    const QString mixer = QStringLiteral("QBtn_mixer_gui");
    QTest::newRow("mixer level \"-3-\", Enter") << mixer << "mixer level" << "-3-" << int(Qt::Key_Enter);
    QTest::newRow("mixer level \"1-2\", Tab") << mixer << "mixer level" << "1-2" << int(Qt::Key_Tab);
    const QString delay = QStringLiteral("QBtn_delay_gui");
    QTest::newRow("output delay \"--3\", Return") << delay << "output delay" << "--3" << int(Qt::Key_Return);
    // Its unit "秒" stays in the box after what is typed.
    QTest::newRow("power-on delay \"-\", Return") << eq << "power-on delay" << "-" << int(Qt::Key_Return);
    QTest::newRow("power-on delay \"-\", Tab") << eq << "power-on delay" << "-" << int(Qt::Key_Tab);
    QTest::newRow("power-on delay \"-3-\", Return") << eq << "power-on delay" << "-3-" << int(Qt::Key_Return);
}

// A box emptied, holding a lone "-" or a typo, is no number: the value stays
// (never 20 Hz, which would also re-sort the bands, nor 0 dB or 0 ms), the
// box shows it again and nothing goes to the unit.
void tst_ZentorKeys::textWithoutANumberKeepsTheValue()
{
    QFETCH(QString, page);
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(int, key);
    // Values that a typo read as 0 would change: -5 dB on output 2, -3.5 dB
    // on output 0's bands, 1 ms on output 1, a power-on delay of 5 s.
    auto putU16 = [](QByteArray &record, int offset, int value) {
        record[offset] = char(value & 0xFF);
        record[offset + 1] = char(value >> 8);
    };
    QByteArray record = m_sim->outputRecord(1, 0, 0);
    for (int band = 0; band < 10; ++band)
        putU16(record, band * 8 + 2, 565);
    m_sim->setOutputRecord(1, 0, 0, record);
    record = m_sim->outputRecord(1, 0, 1);
    putU16(record, OutputOffset::Delay, 96);
    m_sim->setOutputRecord(1, 0, 1, record);
    record = m_sim->outputRecord(1, 0, 2);
    putU16(record, OutputOffset::Gain, 550);
    m_sim->setOutputRecord(1, 0, 2, record);
    m_sim->setSystemByte(1, SystemByte::PowerOnDelay, 5);
    QVERIFY(showPage(page));
    const PageBox b = box(boxName);
    QVERIFY(b.spin);
    const auto closeAdvanced = qScopeGuard([this] { m_window->advancedDialog()->hide(); });
    QLineEdit *edit = b.spin->findChild<QLineEdit *>();
    QByteArray before;
    {
        LinkDataGuard guard;
        before = bytesOf(g_workImage.bytes(), kImageSize) + bytesOf(g_systemBlocks[0].bytes, kSystemBlockSize);
    }
    const int value = b.inImage();
    QVERIFY(value != b.spin->valueFromDisplayText(QStringLiteral("0")));
    m_sim->clearRecords();

    typeKeys(b.spin, QString());
    QTest::keyClick(edit, Qt::Key_Backspace); // the selected text goes
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed + b.spin->suffix());
    if (key)
        QTest::keyClick(edit, Qt::Key(key));
    else
        b.spin->clearFocus();

    {
        LinkDataGuard guard;
        QCOMPARE(bytesOf(g_workImage.bytes(), kImageSize) + bytesOf(g_systemBlocks[0].bytes, kSystemBlockSize), before);
    }
    // After Tab the band box shows the next output's band.
    const bool rebound = key == Qt::Key_Tab && boxName == QLatin1String("band frequency");
    QCOMPARE(edit->text(), b.spin->textFromValue(rebound ? b.spin->value() : value) + b.spin->suffix());
    if (!rebound)
        QCOMPARE(b.spin->value(), value);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    const QStringList writes = writesReceived(m_sim);
    QVERIFY2(writes.isEmpty(), qPrintable(writes.join(QStringLiteral(", "))));
    QCOMPARE(b.onDevice(), value);
    QVERIFY(m_box.calls.isEmpty());
}

bool tst_ZentorKeys::frameTaken(const QString &frame)
{
    return QTest::qWaitFor([this, frame] {
        for (const QByteArray &f : m_sim->receivedFrames())
            if (frameText(f) == frame)
                return true;
        return false;
    }, kLinkWaitMs);
}

bool tst_ZentorKeys::transferDone()
{
    return QTest::qWaitFor([this] { return m_window->loadingVeil()->isHidden(); }, kLinkWaitMs)
        && waitUntilLinkIdle(m_sim, kLinkWaitMs);
}

void tst_ZentorKeys::keysWaitForTheVeil_data()
{
    QTest::addColumn<QString>("transfer");
    QTest::addColumn<int>("key");   // with Ctrl
    for (const char *transfer : {"read-all", "second unit's read-all", "slot recall"}) {
        QTest::addRow("%s, Ctrl+O", transfer) << QString::fromLatin1(transfer) << int(Qt::Key_O);
        QTest::addRow("%s, Ctrl+S", transfer) << QString::fromLatin1(transfer) << int(Qt::Key_S);
    }
}

// The transfer under the veil writes the image as the replies come: a scene
// loaded meanwhile would be overwritten in the records read after it and
// sent back mixed, a scene saved meanwhile would hold a half-read image.
// The key waits for the veil; once it has gone the shortcut works again.
void tst_ZentorKeys::keysWaitForTheVeil()
{
    QFETCH(QString, transfer);
    QFETCH(int, key);
    const bool load = key == Qt::Key_O;
    const bool secondUnit = transfer == QLatin1String("second unit's read-all");
    const bool recall = transfer == QLatin1String("slot recall");
    const int units = secondUnit ? 2 : 1;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString scene = dir.filePath(QStringLiteral("Scene.qxsh"));
    const QString saved = dir.filePath(QStringLiteral("Saved.qxsh"));
    if (!m_window) {
        m_window = new Zentor;
        qApp->installEventFilter(m_window);
    }
    auto *fileButton = m_window->findChild<PresetFileBtn *>(QStringLiteral("QB_File_Menu"));
    QVERIFY(fileButton);
    if (secondUnit) {
        m_sim->setSecondUnit('C');
        m_sim->setSecondUnitLinkAfterPolls(10);
    }
    // The device's live records, slot 1's and a scene file's all differ.
    for (int unit = 1; unit <= units; ++unit) {
        markUnit(m_sim, unit, 0, 1);
        markUnit(m_sim, unit, 1, 2);
    }
    {
        LinkDataGuard guard;
        for (int i = 0; i < kInputCount; ++i)
            g_workImage.inputs[i].bands[0].gain = quint16(markedGain(3, i));
        for (int o = 0; o < kOutputCount; ++o)
            g_workImage.outputs[o].bands[0].gain = quint16(markedGain(3, o));
        QVERIFY(fileButton->codec().saveFile(scene, true));
    }
    const QByteArray sceneRecords = fileRecords(scene, units);
    QVERIFY(!sceneRecords.isEmpty());

    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // Slower replies leave the transfer well under way when the key comes.
    QString midway = read(3, 1, 0, 4, DeviceFrame::WholeRecord);
    if (transfer == QLatin1String("read-all")) {
        m_sim->setReplyDelay(10);
        m_window->SLOT_AutoConnectUSB();
    } else {
        // Unit 1 read and idle; unit 2 comes some polls later.
        QVERIFY(connectAndWaitForReadAll(m_window, kLinkWaitMs));
        QVERIFY(transferDone());
        m_sim->clearRecords();
        m_sim->setReplyDelay(10);
        if (recall) {
            m_box.answerChoice(2);   // "调用"
            myPushButton *slot = m_window->findChild<PGForm *>(QStringLiteral("widget_PG"))->slotButtons().at(0);
            QTest::mouseClick(slot, Qt::LeftButton);
            midway = read(3, 1, 1, 4);
        } else {
            midway = read(3, 2, 0, 4, DeviceFrame::WholeRecord);
        }
    }
    // A recall makes slot 1 live; a read-all leaves the device as it is.
    const QByteArray expected = deviceRecords(m_sim, units, recall ? 1 : 0);

    FileDialogRecorder files;
    files.answer(load ? scene : saved);
    QVERIFY(frameTaken(midway));
    QVERIFY(m_window->loadingVeil()->isVisible());
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == m_window ? focus : m_window, Qt::Key(key), Qt::ControlModifier);
    QVERIFY(transferDone());

    // The device holds what the transfer brought, nothing more was written
    // (a recall's own writes: main off, the live name, main on), and the
    // image and the pages show it.
    const QStringList recallWrites = {write(9, 1, 0, 5, 0, 8), write(9, 1, 0, 0, 0, 16), write(9, 1, 0, 5, 0, 8)};
    QCOMPARE(writesReceived(m_sim), recall ? recallWrites : QStringList());
    QCOMPARE(deviceRecords(m_sim, units), expected);
    QCOMPARE(imageRecords(units), expected);
    const PageBox band = box(QStringLiteral("band gain"));
    QVERIFY(band.spin);
    QCOMPARE(band.spin->value(), band.onDevice());

    // With the veil gone the shortcut works as ever.
    QTest::keyClick(m_window, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(files.requests.size(), 1);
    QVERIFY(transferDone());
    if (load) {
        QCOMPARE(deviceRecords(m_sim, units), sceneRecords);
        QCOMPARE(imageRecords(units), sceneRecords);
        QCOMPARE(band.spin->value(), band.onDevice());
    } else {
        // The one file saved holds what the device holds, no half-read image.
        QCOMPARE(fileRecords(saved, units), expected);
    }
}

HARLO_APP_TEST_MAIN(tst_ZentorKeys)

#include "tst_ZentorKeys.moc"
