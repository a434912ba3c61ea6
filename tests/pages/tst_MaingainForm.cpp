// The dial volume form in a main window that holds status updates: the
// 16-bit volume in bytes 8..9, main on, the dial and its step buttons.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "pages/MainGainWidget.h"
#include "pages/MaingainForm.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/WidgetTest.h"
#include "ui_MaingainForm.h"
#include "widgets/CustomButton.h"
#include "widgets/DataErrorWarning.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Drives a MaingainForm through its number box, step buttons and mute button and checks that the
// system block, the dial and the status hold agree. Tests put a volume into the block, call
// refresh() to bring it to the widgets, act on a widget and read the block back. One Zentor window
// lives for the whole run, while the image and the form are made anew for each test. g_statusHold
// carries over between tests, so init() waits for it to run out first.
SystemBlock &sys()
{
    return g_systemBlocks[0];
}

// Low byte first: 300 is 0x012C, so the first byte gets 44 and the second 1.
void setStored(int volume)
{
    sys()[SystemByte::DialVolume] = quint8(volume & 0xFF);
    sys()[SystemByte::DialVolume + 1] = quint8(volume >> 8);
}

} // namespace

class TestMaingainForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
        // Answers the data error question at once and keeps its text, so that
        // refreshReadsSixteenBits can count the reports.
        NumSpin::dataErrorPrompt = [this](const QString &, const QString &info) {
            m_prompts << info;
            return NumSpin::IgnoreDataError;
        };
        m_window.reset(new Zentor);
        QCOMPARE(mainWindow(), m_window.get());
    }

    void cleanupTestCase()
    {
        m_window.reset();
    }

    void init()
    {
        {
            // The inner scope gives the lock back before the wait below runs the event loop.
            LinkDataGuard guard;
            initParameterImage();
        }
        // A test such as muteButtonToggles ends with the hold still at 1; left over, it would
        // upset the checks for 0.
        QTRY_COMPARE(int(g_statusHold), 0);
        m_prompts.clear();
        DataErrorWarning::newImage();
        m_form.reset(new MaingainForm);
        m_form->show();
    }

    void cleanup()
    {
        m_form.reset();
    }

    void aNewVolumeIsStoredAndHoldsTheStatus_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("angle");
        // The angles fit 286 spread over 72 steps and cut to a whole number: 40 * 286 / 72 is
        // 158.9, so 158.
        QTest::newRow("40") << 40 << 158;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("72") << 72 << 286;
    }

    void aNewVolumeIsStoredAndHoldsTheStatus()
    {
        QFETCH(int, typed);
        QFETCH(int, angle);
        setStored(20);
        // Main starts off, so that the edit itself is seen to switch it on.
        sys()[SystemByte::MainOn] = 0;
        m_form->refresh();
        QVERIFY(!m_form->form()->QBtn_Mute->isSelected());
        const QByteArray perSource(reinterpret_cast<const char *>(sys().bytes) + 2, 6);
        typeInto(m_form->form()->QSP_Gain, typed);
        QCOMPARE(int(sys()[SystemByte::DialVolume]), typed);
        QCOMPARE(int(sys()[SystemByte::DialVolume + 1]), 0);
        QCOMPARE(MaingainForm::storedVolume(), typed);
        QCOMPARE(int(sys()[SystemByte::MainOn]), 1);
        QVERIFY(m_form->form()->QBtn_Mute->isSelected());
        QCOMPARE(m_form->form()->MainGain_widget->value(), typed);
        QCOMPARE(m_form->form()->MainGain_widget->angle(), angle);
        // The per-source volumes stay as they were.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(sys().bytes) + 2, 6), perSource);
        // Checked straight after the edit, before the event loop runs and lets the hold expire.
        QCOMPARE(int(g_statusHold), 1);
        QTRY_COMPARE(int(g_statusHold), 0);
    }

    void storingTheHeldVolumeStartsNoHold()
    {
        setStored(33);
        sys()[SystemByte::MainOn] = 0;
        m_form->refresh();
        // The whole block is compared: typing the value already held must not even switch main on,
        // as a new volume does.
        const QByteArray before(reinterpret_cast<const char *>(sys().bytes), kSystemBlockSize);
        typeInto(m_form->form()->QSP_Gain, 33);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(sys().bytes), kSystemBlockSize), before);
        QCOMPARE(int(g_statusHold), 0);
        QVERIFY(!m_form->form()->QBtn_Mute->isSelected());
    }

    void refreshReadsSixteenBits()
    {
        // Reading the low byte alone would give 44. The dial takes the full 300, while the box
        // stops at 72 and reports the value once.
        setStored(300);
        sys()[SystemByte::MainOn] = 1;
        m_form->refresh();
        QCOMPARE(m_form->form()->QSP_Gain->value(), 72); // the box keeps to its limits
        QCOMPARE(m_form->form()->MainGain_widget->value(), 300);
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts.first().contains(QLatin1String("300")));
        QVERIFY(m_form->form()->QBtn_Mute->isSelected());
    }

    void stepButtonsTurnTheDial()
    {
        setStored(10);
        m_form->refresh();
        // A click: its one step comes 100 ms after the press (a held press
        // would go on repeating however late the check looks).
        CustomButton *add = m_form->form()->QBtn_Add;
        QTest::mouseClick(add, Qt::LeftButton);
        // The store is waited for; the box must already agree when it arrives.
        QTRY_COMPARE(MaingainForm::storedVolume(), 11);
        QCOMPARE(m_form->form()->QSP_Gain->value(), 11);
        CustomButton *down = m_form->form()->QBtn_Redu;
        QTest::mouseClick(down, Qt::LeftButton);
        QTRY_COMPARE(MaingainForm::storedVolume(), 10);
        QCOMPARE(m_form->form()->MainGain_widget->value(), 10);
        QCOMPARE(m_form->form()->QSP_Gain->value(), 10);
    }

    void muteButtonToggles()
    {
        sys()[SystemByte::MainOn] = 1;
        m_form->refresh();
        myPushButton *mute = m_form->form()->QBtn_Mute;
        // Selected means main is on, so this first click clears both the byte and the selection.
        QTest::mouseClick(mute, Qt::LeftButton);
        QCOMPARE(int(sys()[SystemByte::MainOn]), 0);
        QVERIFY(!mute->isSelected());
        QCOMPARE(int(g_statusHold), 1);
        QTest::mouseClick(mute, Qt::LeftButton);
        QCOMPARE(int(sys()[SystemByte::MainOn]), 1);
        QVERIFY(mute->isSelected());
    }

    void englishTexts()
    {
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/Language/QT_English.qm")));
        QCoreApplication::installTranslator(&english);
        // Texts already set don't change with the translator alone; the form has to fetch them
        // again.
        m_form->retranslate();
        QCOMPARE(m_form->form()->QWidget_Title_Label->text(), QStringLiteral("Master volume"));
        m_form->form()->QSP_Gain->setValueChecked(0);
        QCOMPARE(m_form->form()->QSP_Gain->text(), QStringLiteral("Off"));
        QCoreApplication::removeTranslator(&english);
    }

private:
    // Declared first and so destroyed last, after the form and the window.
    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    std::unique_ptr<Zentor> m_window;
    std::unique_ptr<MaingainForm> m_form;
    QStringList m_prompts;
};

HARLO_APP_TEST_MAIN(TestMaingainForm)

#include "tst_MaingainForm.moc"
