// The input source strip: the code tables both ways, the conflict colour,
// the language guard and the corrections a refresh writes.
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/InputSourceDlg.h"
#include "tests/TestSupport.h"
#include "tests/support/ComboChoosing.h"
#include "tests/support/WidgetTest.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/PopupLineEdit.h"

#include <QtTest>

// Drives an InputSourceDlg through its two combo boxes and checks the result in the source bytes
// of g_systemBlocks[0]. Data runs both ways: a test writes codes and calls refreshFromData() to
// see what the strip shows or corrects, or it moves a combo and reads the stored code. The strip,
// the system block and the theme index are shared state, which init() sets afresh before each test
// row. The later tests also use the strip's guard timer, started by retranslate(), during which
// choices are dropped, and the text colour that marks two clashing sources.
class tst_InputSourceDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void codeToIndex_data();
    void codeToIndex();
    void choiceWritesTheCode_data();
    void choiceWritesTheCode();
    void conflictColour_data();
    void conflictColour();
    void refreshWritesCorrections_data();
    void refreshWritesCorrections();
    void languageChangeGuardsTheCombos();
    void droppedChoiceShowsTheStoredSource_data();
    void droppedChoiceShowsTheStoredSource();
    void themeResetsTheConflictColour();

private:
    // Looked up by object name at each call and not kept, because init() replaces the strip and a
    // stored pointer would dangle.
    ComBoxBtn *mainCombo() { return m_strip->findChild<ComBoxBtn *>("QCom_InputSource"); }
    ComBoxBtn *mixerCombo() { return m_strip->findChild<ComBoxBtn *>("QCom_MixerSource"); }
    // Reads the conflict from the style sheet's text, so it depends on the strip writing the
    // colour exactly as "#f00".
    bool mixerRed() { return mixerCombo()->display()->styleSheet().contains(QLatin1String("#f00")); }

    TestSettingsDir m_settings;
    // Declared after m_settings, so it is destroyed first and the strip never outlives the
    // settings folder.
    std::unique_ptr<InputSourceDlg> m_strip;
};

void tst_InputSourceDlg::initTestCase()
{
    startWidgetTests();
}

// Qt Test runs this before every data row, so no row sees the codes or combo positions of the one
// before. The parameter image is filled before the strip is built on top of it.
void tst_InputSourceDlg::init()
{
    initParameterImage();
    g_themeIndex = 0;
    m_strip = std::make_unique<InputSourceDlg>();
}

void tst_InputSourceDlg::codeToIndex_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("mainIndex");
    QTest::addColumn<int>("mixerIndex");
    // Both arrays are indexed by code: code 6 gives index 3 in either combo. Codes 4, 5 and 7 have
    // no entry of their own and fall back to index 0 in the main combo and to index 5, off, in the
    // mixer.
    const int main[] = {2, 0, 4, 1, 0, 0, 3, 0};
    const int mixer[] = {2, 0, 4, 1, 5, 5, 3, 5};
    for (int code = 0; code <= 7; ++code)
        QTest::addRow("code %d", code) << code << main[code] << mixer[code];
    // The main combo has no off entry, so 255 falls back to its index 0.
    QTest::newRow("off") << 255 << 0 << 5;
}

void tst_InputSourceDlg::codeToIndex()
{
    QFETCH(int, code);
    QFETCH(int, mainIndex);
    QFETCH(int, mixerIndex);
    QCOMPARE(InputSourceDlg::mainIndexOfCode(code), mainIndex);
    QCOMPARE(InputSourceDlg::mixerIndexOfCode(code), mixerIndex);
}

void tst_InputSourceDlg::choiceWritesTheCode_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("high level") << 0 << 1 << "高电平";
    QTest::newRow("aux") << 1 << 3 << "低电平";
    QTest::newRow("optical") << 2 << 0 << "光纤";
    QTest::newRow("usb dac") << 3 << 6 << "USB-DAC";
    QTest::newRow("bluetooth") << 4 << 2 << "蓝牙";
    QTest::newRow("off (mixer only)") << 5 << 255 << "关闭";
}

void tst_InputSourceDlg::choiceWritesTheCode()
{
    QFETCH(int, index);
    QFETCH(int, code);
    QFETCH(QString, text);
    // 99 is no code in the table, so a match below can't be a value left over from the parameter
    // image.
    g_systemBlocks[0][SystemByte::MainSource] = 99;
    g_systemBlocks[0][SystemByte::MixerSource] = 99;
    QCOMPARE(mixerCombo()->count(), 6);
    QCOMPARE(mainCombo()->count(), 5);
    QCOMPARE(mixerCombo()->itemText(index), text);
    // Steps to another entry first, so that selecting index is a real change wherever the combo
    // stood. Row "usb dac" goes to 0, then to 3, and expects code 6.
    mixerCombo()->setCurrentIndex(index == 0 ? 1 : 0);
    mixerCombo()->setCurrentIndex(index);
    QCOMPARE(int(g_systemBlocks[0][SystemByte::MixerSource]), code);
    // Index 5 exists in the mixer only; the two share the codes of indexes 0 to 4.
    if (index < 5) {
        mainCombo()->setCurrentIndex(index == 0 ? 1 : 0);
        mainCombo()->setCurrentIndex(index);
        QCOMPARE(int(g_systemBlocks[0][SystemByte::MainSource]), code);
    }
}

// Two kinds of pair turn red: the same source in both combos, and USB-DAC with Bluetooth in either
// order. USB-DAC beside aux shows that USB-DAC alone is no conflict.
void tst_InputSourceDlg::conflictColour_data()
{
    QTest::addColumn<int>("main");
    QTest::addColumn<int>("mixer");
    QTest::addColumn<bool>("red");
    QTest::newRow("usb dac with bluetooth") << 6 << 2 << true;
    QTest::newRow("bluetooth with usb dac") << 2 << 6 << true;
    QTest::newRow("optical twice") << 0 << 0 << true;
    QTest::newRow("high level twice") << 1 << 1 << true;
    QTest::newRow("optical with aux") << 0 << 3 << false;
    QTest::newRow("usb dac with aux") << 6 << 3 << false;
    QTest::newRow("mixer off") << 6 << 255 << false;
}

void tst_InputSourceDlg::conflictColour()
{
    QFETCH(int, main);
    QFETCH(int, mixer);
    QFETCH(bool, red);
    g_systemBlocks[0][SystemByte::MainSource] = quint8(main);
    g_systemBlocks[0][SystemByte::MixerSource] = quint8(mixer);
    m_strip->refreshFromData();
    QCOMPARE(mixerRed(), red);
    // Also checks that the ordinary text colour of theme 0, which init() selects, is there, since
    // a missing red alone would pass with no colour set.
    if (!red)
        QVERIFY(mixerCombo()->display()->styleSheet().contains(QLatin1String("#e2e1e1")));
}

// The corrected value is the code of the fallback entry: main code 4 shows index 0, whose code is
// 1, and mixer code 4 shows index 5, whose code is 255. Mixer 255 is already valid and must
// survive the refresh.
void tst_InputSourceDlg::refreshWritesCorrections_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("stored");
    QTest::newRow("main 4") << int(SystemByte::MainSource) << 4 << 1;
    QTest::newRow("main 5") << int(SystemByte::MainSource) << 5 << 1;
    QTest::newRow("main 9") << int(SystemByte::MainSource) << 9 << 1;
    QTest::newRow("mixer 4") << int(SystemByte::MixerSource) << 4 << 255;
    QTest::newRow("mixer 5") << int(SystemByte::MixerSource) << 5 << 255;
    QTest::newRow("mixer 7") << int(SystemByte::MixerSource) << 7 << 255;
    QTest::newRow("mixer 255 stays") << int(SystemByte::MixerSource) << 255 << 255;
}

void tst_InputSourceDlg::refreshWritesCorrections()
{
    QFETCH(int, byte);
    QFETCH(int, code);
    QFETCH(int, stored);
    // Start from optical, so the refresh moves the index.
    g_systemBlocks[0][SystemByte::MainSource] = 0;
    g_systemBlocks[0][SystemByte::MixerSource] = 0;
    m_strip->refreshFromData();
    g_systemBlocks[0][byte] = quint8(code);
    m_strip->refreshFromData();
    QCOMPARE(int(g_systemBlocks[0][byte]), stored);
}

void tst_InputSourceDlg::languageChangeGuardsTheCombos()
{
    auto *guard = m_strip->findChild<QTimer *>("languageGuard");
    QVERIFY(guard);
    g_systemBlocks[0][SystemByte::MainSource] = 1;
    m_strip->refreshFromData();
    // No event runs between the steps below, so the guard cannot run out
    // in between however slow the machine is; only its clock moves on.
    m_strip->retranslate();
    QVERIFY(guard->isActive());
    // Index 2 would store code 0, so the byte staying 1 shows the choice was dropped.
    mainCombo()->setCurrentIndex(2);
    QCOMPARE(int(g_systemBlocks[0][SystemByte::MainSource]), 1);
    QTest::qSleep(150);
    const int leftBeforeSecond = guard->remainingTime();
    // A second change inside the guard starts it again: the first change's
    // time running out does not end it.
    m_strip->retranslate();
    QVERIFY2(guard->remainingTime() > leftBeforeSecond,
             qPrintable(QString("%1 then %2").arg(leftBeforeSecond).arg(guard->remainingTime())));
    mainCombo()->setCurrentIndex(3);
    QCOMPARE(int(g_systemBlocks[0][SystemByte::MainSource]), 1);
    // Waits with the event loop running, which the timer needs in order to fire.
    QTRY_VERIFY_WITH_TIMEOUT(!guard->isActive(), 10000);
    // Index 4 differs from the stored entry and from both dropped choices, so this is a change
    // whichever of them the combo now holds. Its code is 2.
    mainCombo()->setCurrentIndex(4);
    QCOMPARE(int(g_systemBlocks[0][SystemByte::MainSource]), 2);
}

void tst_InputSourceDlg::droppedChoiceShowsTheStoredSource_data()
{
    QTest::addColumn<bool>("mixer");
    QTest::addColumn<bool>("byKey"); // an arrow key on the box, else the open list
    QTest::newRow("main, from the list") << false << false;
    QTest::newRow("main, arrow key") << false << true;
    QTest::newRow("mixer, from the list") << true << false;
    QTest::newRow("mixer, arrow key") << true << true;
}

// A choice the language guard drops shows the stored source again at once;
// the same choice after the guard is stored.
void tst_InputSourceDlg::droppedChoiceShowsTheStoredSource()
{
    QFETCH(bool, mixer);
    QFETCH(bool, byKey);
    const int byte = mixer ? SystemByte::MixerSource : SystemByte::MainSource;
    g_systemBlocks[0][SystemByte::MainSource] = 1;   // high level, index 0
    g_systemBlocks[0][SystemByte::MixerSource] = 3;  // aux, index 1
    m_strip->refreshFromData();
    m_strip->show();
    ComBoxBtn *combo = mixer ? mixerCombo() : mainCombo();
    const int stored = combo->currentIndex();
    // The key moves one entry down, main 0 to 1 or mixer 1 to 2; the list picks index 3, which is
    // neither combo's stored entry.
    const int target = byKey ? stored + 1 : 3;
    auto choose = [&] {
        if (byKey)
            stepWithKey(combo, Qt::Key_Down);
        else
            QVERIFY(chooseInList(combo, target));
    };
    auto *guard = m_strip->findChild<QTimer *>("languageGuard");
    m_strip->retranslate();
    choose();
    // Confirms that the guard was still running after the choice, so the checks below do concern a
    // dropped one.
    QVERIFY(guard->isActive());
    // Compared without waiting: the index and the shown text must be back by the time the choice
    // returns.
    QCOMPARE(combo->currentIndex(), stored);
    QCOMPARE(combo->display()->text(), combo->itemText(stored));
    QCOMPARE(int(g_systemBlocks[0][byte]), mixer ? 3 : 1);
    QTRY_VERIFY_WITH_TIMEOUT(!guard->isActive(), 10000);
    // The same choice again, now stored: from the list it writes 6 for either combo, by key 3 for
    // main and 0 for the mixer.
    choose();
    QCOMPARE(combo->currentIndex(), target);
    QCOMPARE(int(g_systemBlocks[0][byte]), mixer ? InputSourceDlg::mixerCodeOfIndex(target)
                                                  : InputSourceDlg::mainCodeOfIndex(target));
}

void tst_InputSourceDlg::themeResetsTheConflictColour()
{
    g_systemBlocks[0][SystemByte::MainSource] = 2;
    g_systemBlocks[0][SystemByte::MixerSource] = 2;
    m_strip->refreshFromData();
    QVERIFY(mixerRed());
    g_themeIndex = 1;
    applyTheme(1);
    // Puts the plain text colour of the new theme on the combo without judging the conflict again,
    // although both bytes still hold 2. The red returns only with the next refreshFromData().
    m_strip->applyThemeIcons();
    QVERIFY(!mixerRed());
    QVERIFY(mixerCombo()->display()->styleSheet().contains(QLatin1String("#2c2c2c")));
    m_strip->refreshFromData();
    QVERIFY(mixerRed());
    // init() resets the index but doesn't apply a theme, so the applied one is put back here.
    g_themeIndex = 0;
    applyTheme(0);
}

QTEST_MAIN(tst_InputSourceDlg)
#include "tst_InputSourceDlg.moc"
