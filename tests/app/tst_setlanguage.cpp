/*
 * Drives the application's one SetLanguage object through a chain of codes and checks three things
 * after a switch: the stored code, how often the change signal fired, and the texts that come out.
 * Widget texts have Chinese source strings and Qt's own have English ones, so with no translation
 * loaded the two show different languages. Each case starts from the code the previous one left,
 * so a case run alone or moved can fail.
 */
#include "app/SetLanguage.h"
#include "device/DisplayScale.h"
#include "widgets/NumSpin.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QSignalSpy>
#include <QtTest>

class TestSetLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { g_uiScale = 1.0f; }

    // The order matters: the singleton keeps its code between the cases.
    void chineseAtStartEmitsWithoutTranslator();
    void englishTwiceEmitsOnce();
    void missingTranslationChangesNothing();
    void otherCodeRemovesTranslation();
    void qtTextsFollowTheLanguage();
};

// Builds a new NumSpin on each call, so the text is formed under the language in force at that
// moment. In mode 19 the top of the range, here 8, reads as a word instead of a number.
static QString offText()
{
    NumSpin spin;
    spin.setLimits(0, 8);
    spin.setMode(19, false);
    return spin.textFromValue(8);
}

void TestSetLanguage::chineseAtStartEmitsWithoutTranslator()
{
    SetLanguage *lang = SetLanguage::instance();
    // Holds only while nothing has set a language yet, so this case has to run first.
    QCOMPARE(lang->language(), 0);
    QSignalSpy changed(lang, &SetLanguage::LanguageChaned);
    lang->setLanguage(2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(lang->language(), 2);
    QCOMPARE(NumSpin::tr("关闭"), QString::fromUtf8("关闭"));
}

void TestSetLanguage::englishTwiceEmitsOnce()
{
    SetLanguage *lang = SetLanguage::instance();
    QSignalSpy changed(lang, &SetLanguage::LanguageChaned);
    lang->setLanguage(1);
    lang->setLanguage(1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(lang->language(), 1);
    // The compiled-in English file is loaded and used by the kit's texts.
    QCOMPARE(offText(), QStringLiteral("OFF"));
    QCOMPARE(NumSpin::tr("检测到数据错误！"), QStringLiteral("Data error detected!"));
    QCOMPARE(NumSpin::tr("恢复出厂"), QStringLiteral("Restore"));
}

void TestSetLanguage::missingTranslationChangesNothing()
{
    // No Japanese file is shipped: the code stays and nothing is announced.
    SetLanguage *lang = SetLanguage::instance();
    lang->setLanguage(2);
    // Created after the switch to 2, so that switch's own signal is not counted.
    QSignalSpy changed(lang, &SetLanguage::LanguageChaned);
    lang->setLanguage(3);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(lang->language(), 2);
    QCOMPARE(offText(), QString::fromUtf8("关闭"));
}

void TestSetLanguage::otherCodeRemovesTranslation()
{
    SetLanguage *lang = SetLanguage::instance();
    lang->setLanguage(1);
    QCOMPARE(offText(), QStringLiteral("OFF"));
    QSignalSpy changed(lang, &SetLanguage::LanguageChaned);
    // Unlike 3, code 7 is accepted without a translation: it is stored, announced once, and the
    // source texts return.
    lang->setLanguage(7);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(lang->language(), 7);
    QCOMPARE(offText(), QString::fromUtf8("关闭"));
}

// Qt's own dialogs (the file dialogs) speak the chosen language too.
void TestSetLanguage::qtTextsFollowTheLanguage()
{
    QTranslator chinese;
    QVERIFY2(chinese.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::location(QLibraryInfo::TranslationsPath)),
             "Qt's Chinese translation is not installed");
    // Read straight from a translator that is never installed, so the expected text does not
    // depend on SetLanguage.
    const QString lookIn = chinese.translate("QFileDialog", "Look in:");
    QVERIFY(!lookIn.isEmpty() && lookIn != QLatin1String("Look in:"));
    // Looks the text up anew at each call and falls back to the English source.
    const auto shown = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };

    SetLanguage *lang = SetLanguage::instance();
    QCOMPARE(lang->language(), 7);
    lang->setLanguage(2);
    QCOMPARE(shown(), lookIn);
    lang->setLanguage(1);
    QCOMPARE(shown(), QStringLiteral("Look in:"));
    QCOMPARE(offText(), QStringLiteral("OFF"));
    lang->setLanguage(2);
    QCOMPARE(shown(), lookIn);
    // A failed switch keeps the Qt texts of the language still shown.
    lang->setLanguage(3);
    QCOMPARE(shown(), lookIn);
    lang->setLanguage(7);
    QCOMPARE(shown(), QStringLiteral("Look in:"));
}

QTEST_MAIN(TestSetLanguage)
#include "tst_setlanguage.moc"
