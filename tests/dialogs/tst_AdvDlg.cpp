// The advanced settings dialog: what each control writes, the Q unify of
// outputs and inputs, and keyboard navigation with wrapping focus.
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "dialogs/AdvDlg.h"
#include "tests/TestSupport.h"
#include "tests/support/WidgetTest.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QtTest>

#include <QScreen>

#include <cstring>

// Each test and data row gets a new dialog: init resets the parameter image and builds it, cleanup
// deletes it. Tests change the global data and then call refreshFromData, or work the controls and
// then read the global data back.
class tst_AdvDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void refreshShowsTheData();
    void spinsWriteTheirBytes_data();
    void spinsWriteTheirBytes();
    void switchesToggle();
    void outputQUnify();
    void outputQUnifyWithTheHeldValueChangesNothing();
    void inputQUnify();
    void handleKey_data();
    void handleKey();
    void hiddenRowsStayOffScreen();
    void dragKeepsTheTopBandOnScreen_data();
    void dragKeepsTheTopBandOnScreen();

private:
    // Gives null when no NumSpin has that name. Callers use the result unchecked, so the names
    // must match the dialog's object names.
    NumSpin *spin(const char *name) { return m_dialog->findChild<NumSpin *>(name); }

    TestSettingsDir m_settings;
    // Owned by the test and valid from init to cleanup.
    AdvDlg *m_dialog = nullptr;
};

void tst_AdvDlg::initTestCase()
{
    startWidgetTests();
}

void tst_AdvDlg::init()
{
    // The image comes first, so that the dialog is built on freshly initialised data.
    initParameterImage();
    m_dialog = new AdvDlg;
}

void tst_AdvDlg::cleanup()
{
    // Qt calls cleanup after a failed test too, so the dialog does not stay open into the next
    // one.
    delete m_dialog;
}

void tst_AdvDlg::refreshShowsTheData()
{
    SystemBlock &s = g_systemBlocks[0];
    // Each spin gets a different value, so two spins bound to each other's data would be noticed.
    // The noise gate is 3 and not 1 to show that its button is selected for a value other than 1.
    s[SystemByte::SourceAttenuation] = 40;
    s[SystemByte::NoiseGate] = 3;
    s[SystemByte::PowerOffDelay] = 9;
    s[SystemByte::PowerOnDelay] = 4;
    s[SystemByte::TemperatureProtection] = 1;
    // The two Q spins show the first band of the first output and of the first input.
    g_workImage.outputs[0].bands[0].bandwidth = 120;
    g_workImage.inputs[0].bands[0].bandwidth = 33;
    m_dialog->refreshFromData();
    QCOMPARE(spin("QSpin_MainSourceDec")->value(), 40);
    QCOMPARE(spin("QSpin_Delayoff")->value(), 9);
    QCOMPARE(spin("QSpin_DelayOn")->value(), 4);
    QCOMPARE(spin("QSpin_QValue")->value(), 120);
    QCOMPARE(spin("QSpin_InQValue")->value(), 33);
    QVERIFY(m_dialog->findChild<myPushButton *>("QBtn_Noise")->isSelected());
    QVERIFY(m_dialog->findChild<myPushButton *>("QBtn_AMP")->isSelected());
    QCOMPARE(spin("QSpin_DelayOn")->suffix(), QStringLiteral("秒"));
}

void tst_AdvDlg::spinsWriteTheirBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("value");
    QTest::newRow("attenuation") << "QSpin_MainSourceDec" << int(SystemByte::SourceAttenuation) << 75;
    QTest::newRow("power on") << "QSpin_DelayOn" << int(SystemByte::PowerOnDelay) << 12;
    QTest::newRow("power off") << "QSpin_Delayoff" << int(SystemByte::PowerOffDelay) << 200;
}

void tst_AdvDlg::spinsWriteTheirBytes()
{
    QFETCH(QString, name);
    QFETCH(int, byte);
    QFETCH(int, value);
    NumSpin *s = spin(qPrintable(name));
    m_dialog->show();
    // The window has to be active before setFocus takes effect, and handleKey works on the focused
    // spin.
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    s->setFocus();
    // Selecting all makes the typed digits replace the old text instead of adding to it.
    s->selectAll();
    QTest::keyClicks(s, QString::number(value));
    // The main window's key filter hands Enter to the dialog.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QVERIFY(m_dialog->handleKey(&enter));
    // The byte holds the spin's value of the typed text (the attenuation
    // spin shows its value counted down from 100).
    QCOMPARE(int(g_systemBlocks[0][byte]), s->valueFromDisplayText(QString::number(value)));
    // In the attenuation row a typed 75 is counted down from 100, so both the spin's value and the
    // byte are 25.
    QCOMPARE(s->value(), int(g_systemBlocks[0][byte]));
    // The comparisons above would also hold if spin and byte were both 0, so this makes sure
    // something was written.
    QVERIFY(g_systemBlocks[0][byte] != 0);
}

void tst_AdvDlg::switchesToggle()
{
    auto *noise = m_dialog->findChild<myPushButton *>("QBtn_Noise");
    // Data and button start from a known off state, so the first click must give 1 and the second
    // 0.
    g_systemBlocks[0][SystemByte::NoiseGate] = 0;
    m_dialog->refreshFromData();
    QTest::mouseClick(noise, Qt::LeftButton);
    QCOMPARE(int(g_systemBlocks[0][SystemByte::NoiseGate]), 1);
    QVERIFY(noise->isSelected());
    QTest::mouseClick(noise, Qt::LeftButton);
    QCOMPARE(int(g_systemBlocks[0][SystemByte::NoiseGate]), 0);
    // The temperature row is off-screen; its switch still works when reached.
    g_systemBlocks[0][SystemByte::TemperatureProtection] = 0;
    m_dialog->refreshFromData();
    // The slot is called directly because the button lies below the visible area and cannot be
    // clicked.
    m_dialog->on_QBtn_AMP_clicked();
    QCOMPARE(int(g_systemBlocks[0][SystemByte::TemperatureProtection]), 1);
}

void tst_AdvDlg::outputQUnify()
{
    // Marks the records with values the unify must overwrite. Without them an image already at its
    // defaults would hide a phase band that is not reset.
    for (int o = 0; o < kOutputCount; ++o) {
        g_workImage.outputs[o].phaseBand.type = 3;
        g_workImage.outputs[o].phaseBand.frequency = 1234;
        g_workImage.outputs[o].bands[4].bandwidth = 7;
    }
    const ParameterImage before = g_workImage;
    // The value must differ from the one held by output 0, band 0, because passing the held value
    // changes nothing. That makes it 50, or 51 if 50 is already there.
    const int v = g_workImage.outputs[0].bands[0].bandwidth == 50 ? 51 : 50;
    m_dialog->On_Change_EQBW(v);
    for (int o = 0; o < kOutputCount; ++o) {
        const OutputChannelRecord &out = g_workImage.outputs[o];
        for (int b = 0; b < kOutputEqBands; ++b)
            QCOMPARE(int(out.bands[b].bandwidth), v);
        // Unifying the Q also resets the phase band, with type 0 and the frequency of the same
        // output in the default image.
        QCOMPARE(int(out.phaseBand.type), 0);
        QCOMPARE(out.phaseBand.frequency, g_defaultImage.outputs[o].phaseBand.frequency);
        // Nothing else of the bands moves.
        QCOMPARE(out.bands[4].gain, before.outputs[o].bands[4].gain);
        // The extra bands are not part of the unify and keep their bandwidth.
        QCOMPARE(out.extraBands[0].bandwidth, before.outputs[o].extraBands[0].bandwidth);
    }
    QCOMPARE(std::memcmp(g_workImage.inputs, before.inputs, sizeof before.inputs), 0);
}

void tst_AdvDlg::outputQUnifyWithTheHeldValueChangesNothing()
{
    // Output 3 now differs from output 0 in a band and in its phase band, both of which a real
    // unify would overwrite.
    g_workImage.outputs[3].bands[2].bandwidth = 9;
    g_workImage.outputs[3].phaseBand.type = 3;
    const ParameterImage before = g_workImage;
    // Only output 0, band 0 decides whether the value counts as new, so the differences on output
    // 3 stay and the whole image is unchanged.
    m_dialog->On_Change_EQBW(g_workImage.outputs[0].bands[0].bandwidth);
    QCOMPARE(std::memcmp(g_workImage.bytes(), before.bytes(), kImageSize), 0);
}

void tst_AdvDlg::inputQUnify()
{
    const ParameterImage before = g_workImage;
    // Adding 5 makes sure the value is not the held one.
    const int v = g_workImage.inputs[0].bands[0].bandwidth + 5;
    m_dialog->On_Change_InEQBW(v);
    for (const InputChannelRecord &in : g_workImage.inputs) {
        for (const EqBandEntry &band : in.bands)
            QCOMPARE(int(band.bandwidth), v);
        // Each input is compared with the extra band of input 0, so this relies on
        // initParameterImage giving all inputs the same bandwidth there.
        QCOMPARE(in.extraBands[0].bandwidth, before.inputs[0].extraBands[0].bandwidth);
    }
    QCOMPARE(std::memcmp(g_workImage.outputs, before.outputs, sizeof before.outputs), 0);
}

void tst_AdvDlg::handleKey_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("used");
    // The rows follow the focus ring of five spins: QSpin_MainSourceDec, QSpin_QValue,
    // QSpin_InQValue, QSpin_DelayOn, QSpin_Delayoff and back to the first.
    QTest::newRow("left wraps to the last") << "QSpin_MainSourceDec" << int(Qt::Key_Left) << "QSpin_Delayoff" << true;
    QTest::newRow("right wraps to the first") << "QSpin_Delayoff" << int(Qt::Key_Right) << "QSpin_MainSourceDec" << true;
    QTest::newRow("right") << "QSpin_QValue" << int(Qt::Key_Right) << "QSpin_InQValue" << true;
    QTest::newRow("left") << "QSpin_DelayOn" << int(Qt::Key_Left) << "QSpin_InQValue" << true;
    // A key the dialog does not use returns false and leaves the focus where it was.
    QTest::newRow("other key") << "QSpin_DelayOn" << int(Qt::Key_A) << "QSpin_DelayOn" << false;
    // Tab steps the main window's current output instead.
    QTest::newRow("tab left to the main window") << "QSpin_DelayOn" << int(Qt::Key_Tab) << "QSpin_DelayOn" << false;
}

void tst_AdvDlg::handleKey()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    QFETCH(bool, used);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    spin(qPrintable(from))->setFocus();
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    // The return value tells the caller whether the key was used up. The event is passed in
    // directly, not through the window system.
    QCOMPARE(m_dialog->handleKey(&event), used);
    QVERIFY(spin(qPrintable(to))->hasFocus());

    // Up and Down step the focused spin; with no spin focused nothing is used.
    NumSpin *s = spin("QSpin_DelayOn");
    s->setFocus();
    // Relative to the current value, so the default may change as long as it stays below the
    // spin's maximum.
    const int start = s->value();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QVERIFY(m_dialog->handleKey(&up));
    QCOMPARE(s->value(), start + 1);
    // Stepping by key writes the byte at once, without Enter.
    QCOMPARE(int(g_systemBlocks[0][SystemByte::PowerOnDelay]), start + 1);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QVERIFY(m_dialog->handleKey(&down));
    QCOMPARE(s->value(), start);
    m_dialog->findChild<myPushButton *>("QBtn_Noise")->setFocus();
    QVERIFY(!m_dialog->handleKey(&up));
}

void tst_AdvDlg::hiddenRowsStayOffScreen()
{
    m_dialog->show();
    QCOMPARE(m_dialog->size(), QSize(420, 380));
    // The dialog is 380 high, so a y of 380 or more puts the row just outside it while its widgets
    // still exist.
    QVERIFY(m_dialog->findChild<QWidget *>("QBtn_AMP")->y() >= 380);
    QVERIFY(m_dialog->findChild<QWidget *>("QWidget_Title_Label")->isHidden());
    QCOMPARE(spin("QSpin_QValue")->size(), QSize(80, 30));
    QCOMPARE(m_dialog->spinBoxes().size(), 5);
}

// Dragged by its top band as far as the pointer goes, the dialog keeps that
// band on the screen, where it can be grabbed again.
void tst_AdvDlg::dragKeepsTheTopBandOnScreen_data()
{
    QTest::addColumn<QPoint>("push");
    // 5000 pixels carry the pointer far beyond the edge in one direction, and each row tests one
    // edge.
    QTest::newRow("down") << QPoint(0, 5000);
    QTest::newRow("up") << QPoint(0, -5000);
    QTest::newRow("left") << QPoint(-5000, 0);
    QTest::newRow("right") << QPoint(5000, 0);
}

void tst_AdvDlg::dragKeepsTheTopBandOnScreen()
{
    QFETCH(QPoint, push);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    // The available area leaves out space reserved by the desktop, such as a task bar.
    const QRect area = m_dialog->screen()->availableGeometry();
    m_dialog->move(area.topLeft() + QPoint(50, 50));
    const QPoint grip(m_dialog->width() / 2, 10); // inside the 25 px band
    // The local position is worked out anew for each event, because the dialog moves under the
    // pointer between them. sendEvent delivers at once, so the move is done before the next step
    // is computed.
    auto send = [this](QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons) {
        QMouseEvent e(type, m_dialog->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_dialog, &e);
    };
    const QPoint start = m_dialog->mapToGlobal(grip);
    // For a push of 5000 the moves below go to 500, 1000 and so on up to 5000, which is also where
    // the button is released.
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // In steps, as a pointer goes.
    for (int step = 1; step <= 10; ++step)
        send(QEvent::MouseMove, start + push * step / 10, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + push, Qt::NoButton);

    const QRect band(m_dialog->mapToGlobal(QPoint(0, 0)), QSize(m_dialog->width(), 25));
    // The part of the band inside the area. It must keep its full 25 pixels of height, while
    // sideways 100 pixels are enough, or the whole width if the dialog is narrower.
    const QRect seen = band & area;
    QVERIFY2(seen.height() == band.height(), qPrintable(QStringLiteral("band at y %1 on an area %2..%3")
                                                            .arg(band.y()).arg(area.top()).arg(area.bottom())));
    QVERIFY2(seen.width() >= qMin(band.width(), 100),
             qPrintable(QStringLiteral("%1 px of the band left on the screen").arg(seen.width())));
}

QTEST_MAIN(tst_AdvDlg)
#include "tst_AdvDlg.moc"
