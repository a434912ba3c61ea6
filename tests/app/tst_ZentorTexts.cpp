// The main window's pages as a reader first sees them, at both display
// scales, started in one language and switched to the other: texts fit (or
// end in an ellipsis with the whole text as tool tip), captions stand level
// with their rows, controls keep clear of each other and sit where the form
// places them.
#include "app/SetLanguage.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "presets/PGForm.h"
#include "tests/TestSupport.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/SettledLook.h"
#include "widgets/myPushButton.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QtTest>

#include <cstring>

namespace {

constexpr int kWaitMs = 15000;

// Once the page has settled, the check finds nothing; else it names what it found.
#define REQUIRE_NO_PROBLEMS(page, check)                                        \
    do {                                                                        \
        QVERIFY2(lookSettled(page, kWaitMs), "the page never settled");         \
        const QStringList problems = (check);                                   \
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));          \
    } while (false)

// The window's own captions, normal and selected, in Chinese and English.
// A page tab has no selected text of its own: it shows the normal one.
struct OwnCaption {
    const char *button;
    const char *chinese[2];
    const char *english[2];
};
const OwnCaption kOwnCaptions[] = {
    {"QBtn_LinkUSB", {"未连接", "已连接"}, {"Not connect", "Connected"}},
    {"QBtn_RL_Link", {"联调", "取消联调"}, {"Link", "Unlink"}},
    {"QBtn_Encry", {"加密", "解密"}, {"Encrypt", "Decrypt"}},
    {"QBtn_eq_gui", {"主页", "主页"}, {"Home", "Home"}},
    {"QBtn_inputeq", {"输入", "输入"}, {"Input EQ", "Input EQ"}},
    {"QBtn_delay_gui", {"延时", "延时"}, {"Delay&Gain", "Delay&Gain"}},
    {"QBtn_mixer_gui", {"混音", "混音"}, {"Mixer", "Mixer"}},
    {"QBtn_adv_gui", {"高级", "高级"}, {"Advanced", "Advanced"}},
    {"QBtn_setting", {"全局", "全局"}, {"Global", "Global"}},
    {"QBtn_MAC1", {"主机", "主机"}, {"Master", "Master"}},
    {"QBtn_MAC2", {"从机", "从机"}, {"Slave", "Slave"}},
};

void nameSlot(int slot, const char *name)
{
    std::memset(g_presetStore[0][slot].head, 0, kPresetNameSize);
    std::memcpy(g_presetStore[0][slot].head, name, std::strlen(name));
}

} // namespace

class tst_ZentorTexts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void pagesReadable_data();
    void pagesReadable();
    void ownCaptionsFollowLanguage_data();
    void ownCaptionsFollowLanguage();

private:
    void checkOwnCaptions(int language);
    void checkTopBar(const char *language);
    void checkPages(const char *language);
    void openPage(const char *tabButton);
    void switchLanguage(int code);

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    Zentor *m_window = nullptr;
    float m_scale = 1.0f;
};

void tst_ZentorTexts::initTestCase()
{
    QVERIFY(m_settings.isValid());
}

void tst_ZentorTexts::cleanup()
{
    delete m_window;
    m_window = nullptr;
    LinkDataGuard guard;
    g_linkActive = 0;
    g_cascadePresent = false;
    g_uiScale = 1.0f;
    applyTheme(0);
    switchLanguage(2);
}

void tst_ZentorTexts::switchLanguage(int code)
{
    g_languageCode = code;
    SetLanguage::instance()->setLanguage(code);
}

void tst_ZentorTexts::openPage(const char *tabButton)
{
    auto *tab = m_window->findChild<myPushButton *>(QLatin1String(tabButton));
    QVERIFY(tab);
    QTest::mouseClick(tab, Qt::LeftButton);
}

void tst_ZentorTexts::pagesReadable_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("language");
    QTest::newRow("1.0, Chinese then English") << 1.0f << 2;
    QTest::newRow("1.0, English then Chinese") << 1.0f << 1;
    QTest::newRow("0.75, Chinese then English") << 0.75f << 2;
    QTest::newRow("0.75, English then Chinese") << 0.75f << 1;
}

void tst_ZentorTexts::pagesReadable()
{
    QFETCH(float, scale);
    QFETCH(int, language);
    m_scale = scale;
    g_uiScale = scale;
    applyTheme(0); // the style sheet's sizes follow the scale
    switchLanguage(language);
    initParameterImage();
    nameSlot(0, "Daily");
    nameSlot(1, "Bass Boost");
    nameSlot(2, "Night");
    nameSlot(3, "WWWWWWWWWWWWW"); // the widest name the naming dialog takes
    {
        LinkDataGuard guard;
        g_linkActive = 1; // the slots show the device's names
    }
    m_window = new Zentor;
    // A second unit found while the input page has never been shown
    // recentres its row.
    {
        LinkDataGuard guard;
        g_cascadePresent = true;
    }
    m_window->refreshCascadeDisplay();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    const char *first = language == 1 ? "English" : "Chinese";
    const char *second = language == 1 ? "Chinese" : "English";
    checkTopBar(first);
    if (QTest::currentTestFailed())
        return;
    checkPages(first);
    if (QTest::currentTestFailed())
        return;
    switchLanguage(language == 1 ? 2 : 1);
    checkTopBar(second);
    if (QTest::currentTestFailed())
        return;
    checkPages(second);
}

void tst_ZentorTexts::checkTopBar(const char *language)
{
    auto *slotRow = m_window->findChild<PGForm *>(QStringLiteral("widget_PG"));
    QVERIFY(slotRow);
    const QList<myPushButton *> buttons = slotRow->findChildren<myPushButton *>();
    QCOMPARE(buttons.size(), 6);
    QCOMPARE(buttons[1]->captionText(), QStringLiteral("Bass Boost"));
    // Ordinary names fit whole; only a name wider than any slot is elided.
    // Each is the tool tip, cut or not.
    QVERIFY2(LayoutChecks::captionDrawnWhole(buttons[1]), language);
    QCOMPARE(buttons[1]->toolTip(), QStringLiteral("Bass Boost"));
    for (myPushButton *b : buttons)
        QVERIFY2(LayoutChecks::captionFits(b).isEmpty(), qPrintable(LayoutChecks::captionFits(b).join('\n')));
    QVERIFY2(!LayoutChecks::captionDrawnWhole(buttons[3]), language);
    QCOMPARE(buttons[3]->toolTip(), QStringLiteral("WWWWWWWWWWWWW"));

    // The connect button's caption, in both states, keeps right of its status dot.
    auto *link = m_window->findChild<myPushButton *>(QStringLiteral("QBtn_LinkUSB"));
    QVERIFY(link);
    const QFontMetrics metrics(link->captionFont());
    const int dotRight = int(18 * m_scale);
    for (const QString &caption : {link->captionText(), link->selectedCaptionText()}) {
        QVERIFY2(LayoutChecks::captionFits(link, caption).isEmpty(), qPrintable(caption));
        const int left = link->textRect().center().x() - metrics.horizontalAdvance(caption) / 2;
        QVERIFY2(left > dotRight, qPrintable(QStringLiteral("%1 \"%2\" starts at %3, the dot ends at %4")
                                                 .arg(language, caption).arg(left).arg(dotRight)));
    }
}

void tst_ZentorTexts::checkPages(const char *language)
{
    Q_UNUSED(language)
    openPage("QBtn_eq_gui");
    QWidget *output = m_window->findChild<QWidget *>(QStringLiteral("EQForm"));
    QVERIFY(output);
    REQUIRE_NO_PROBLEMS(output, LayoutChecks::bandRows(output));
    auto *outputRow = output->findChild<QWidget *>(QStringLiteral("scrollAreaWidgetContents"));
    REQUIRE_NO_PROBLEMS(output, LayoutChecks::floatingButtonsClear(outputRow, QStringLiteral("QBtn_PBTL")));

    openPage("QBtn_inputeq");
    QWidget *input = m_window->findChild<QWidget *>(QStringLiteral("InputEQForm"));
    QVERIFY(input);
    auto *row = input->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    // Where the row scrolls to, it has got to once no scroll runs.
    QTRY_VERIFY_WITH_TIMEOUT(input->findChildren<QPropertyAnimation *>().isEmpty(), kWaitMs);
    REQUIRE_NO_PROBLEMS(input, LayoutChecks::firstStripWhole(row));
    REQUIRE_NO_PROBLEMS(input, LayoutChecks::inputStrip(input->findChild<QWidget *>(QStringLiteral("CH_InRoute")), m_scale));
    REQUIRE_NO_PROBLEMS(input, LayoutChecks::bandRows(input));

    openPage("QBtn_mixer_gui");
    QWidget *textArea = m_window->findChild<QWidget *>(QStringLiteral("widget_mixtextarea"));
    QVERIFY(textArea);
    REQUIRE_NO_PROBLEMS(textArea->window()->findChild<QWidget *>(QStringLiteral("MixerForm")),
                        LayoutChecks::mixerLamps(textArea));

    openPage("QBtn_setting");
    QWidget *whole = m_window->findChild<QWidget *>(QStringLiteral("EQGlobalForm"));
    QVERIFY(whole);
    REQUIRE_NO_PROBLEMS(whole, LayoutChecks::bandRows(whole));
}

void tst_ZentorTexts::ownCaptionsFollowLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Chinese then English") << 2;
    QTest::newRow("English then Chinese") << 1;
}

// The top bar's buttons, the page tabs, the unit switch and the lock label
// are captioned when the window is built and again on every switch.
void tst_ZentorTexts::ownCaptionsFollowLanguage()
{
    QFETCH(int, language);
    g_uiScale = 1.0f;
    switchLanguage(language);
    initParameterImage();
    m_window = new Zentor;
    checkOwnCaptions(language);
    if (QTest::currentTestFailed())
        return;
    const int other = language == 1 ? 2 : 1;
    switchLanguage(other);
    checkOwnCaptions(other);
}

void tst_ZentorTexts::checkOwnCaptions(int language)
{
    for (const OwnCaption &own : kOwnCaptions) {
        auto *button = m_window->findChild<myPushButton *>(QLatin1String(own.button));
        QVERIFY2(button, own.button);
        const char *const *texts = language == 1 ? own.english : own.chinese;
        QCOMPARE(button->captionText(), QString::fromUtf8(texts[0]));
        QCOMPARE(button->selectedCaptionText(), QString::fromUtf8(texts[1]));
    }
    auto *lock = m_window->findChild<QLabel *>(QStringLiteral("LabelEncryDlg"));
    QVERIFY(lock);
    QCOMPARE(lock->text(), language == 1 ? QStringLiteral("Data is encrypted") : QString::fromUtf8("数据已加密"));
}

QTEST_MAIN(tst_ZentorTexts)
#include "tst_ZentorTexts.moc"
