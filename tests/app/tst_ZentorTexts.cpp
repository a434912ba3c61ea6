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

private:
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

QTEST_MAIN(tst_ZentorTexts)
#include "tst_ZentorTexts.moc"
