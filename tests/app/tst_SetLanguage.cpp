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
    void startUpLanguage_data();
    void startUpLanguage();
};

static QString offText()
{
    NumSpin spin;
    spin.setLimits(0, 8);
    spin.setMode(19, false);
    return spin.textFromValue(8);
}

// A text of Qt's own file dialogs as the program shows it now.
static QString qtText()
{
    return QCoreApplication::translate("QFileDialog", "Look in:");
}

// Neither the program's nor Qt's texts translated, whatever ran before: a
// code Qt has no texts of, reached by a switch (a start in Chinese leaves
// the code as it was).
static void untranslated()
{
    SetLanguage::instance()->setLanguage(1);
    SetLanguage::instance()->setLanguage(7);
}

// The same text from Qt's Chinese translation file.
static QString qtChineseText()
{
    QTranslator chinese;
    if (!chinese.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        return QString();
    return chinese.translate("QFileDialog", "Look in:");
}

void TestSetLanguage::chineseAtStartEmitsWithoutTranslator()
{
    SetLanguage *lang = SetLanguage::instance();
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
    lang->setLanguage(7);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(lang->language(), 7);
    QCOMPARE(offText(), QString::fromUtf8("关闭"));
}

// Qt's own dialogs (the file dialogs) speak the chosen language too.
void TestSetLanguage::qtTextsFollowTheLanguage()
{
    const QString lookIn = qtChineseText();
    QVERIFY2(!lookIn.isEmpty() && lookIn != QLatin1String("Look in:"), "Qt's Chinese translation is not installed");

    SetLanguage *lang = SetLanguage::instance();
    untranslated();
    QCOMPARE(qtText(), QStringLiteral("Look in:"));
    lang->setLanguage(2);
    QCOMPARE(qtText(), lookIn);
    lang->setLanguage(1);
    QCOMPARE(qtText(), QStringLiteral("Look in:"));
    QCOMPARE(offText(), QStringLiteral("OFF"));
    lang->setLanguage(2);
    QCOMPARE(qtText(), lookIn);
    // A failed switch keeps the Qt texts of the language still shown.
    lang->setLanguage(3);
    QCOMPARE(qtText(), lookIn);
    lang->setLanguage(7);
    QCOMPARE(qtText(), QStringLiteral("Look in:"));
}

// Start-up in the stored language: Chinese needs no switch (nothing is
// announced, no translation of the program's texts) but shows Qt's own
// texts in Chinese; English switches as the menu does.
void TestSetLanguage::startUpLanguage_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("off");
    QTest::addColumn<bool>("qtChinese");
    QTest::addColumn<int>("announced");
    QTest::newRow("Chinese") << 2 << QString::fromUtf8("关闭") << true << 0;
    QTest::newRow("English") << 1 << QStringLiteral("OFF") << false << 1;
}

void TestSetLanguage::startUpLanguage()
{
    QFETCH(int, code);
    QFETCH(QString, off);
    QFETCH(bool, qtChinese);
    QFETCH(int, announced);
    const QString lookIn = qtChineseText();
    QVERIFY2(!lookIn.isEmpty(), "Qt's Chinese translation is not installed");
    SetLanguage *lang = SetLanguage::instance();
    // As a fresh start finds it.
    untranslated();
    QCOMPARE(qtText(), QStringLiteral("Look in:"));
    QCOMPARE(offText(), QString::fromUtf8("关闭"));
    QSignalSpy changed(lang, &SetLanguage::LanguageChaned);
    lang->startWith(code);
    QCOMPARE(changed.count(), announced);
    QCOMPARE(offText(), off);
    QCOMPARE(qtText(), qtChinese ? lookIn : QStringLiteral("Look in:"));
}

QTEST_MAIN(TestSetLanguage)
#include "tst_SetLanguage.moc"
