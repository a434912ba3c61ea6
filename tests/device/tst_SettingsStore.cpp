/*
 * Checks that settings land in a private test folder and that the static readers of SettingsStore
 * turn missing or malformed text into defaults. The reader tests are table driven: a row names an
 * area, a key, the raw text and the reader to call, and readers() writes that text into a fresh
 * file before calling it. The last test covers the choice of a language from the stored code and
 * the system language.
 */
#include "device/GlobalConstants.h"
#include "device/SettingsStore.h"
#include "tests/TestSupport.h"

#include <QtTest>

using Reader = QVariant (*)();
// Lets a function pointer travel in a QVariant, which the "reader" column needs; the lambdas below
// capture nothing and so convert to it.
Q_DECLARE_METATYPE(Reader)

class tst_SettingsStore : public QObject
{
    Q_OBJECT
private slots:
    void keyTexts();
    void storeGoesToTestFolder();
    void readers_data();
    void readers();
    void resolveLanguage_data();
    void resolveLanguage();
};

void tst_SettingsStore::keyTexts()
{
    // These texts name the areas and keys in the user's stored settings. With a changed text,
    // values saved earlier would no longer be found.
    const QStringList keys{g_keySetting, g_keyUsb, g_keyPcFile, g_keySetLink, g_keyLang, g_keyTheme,
                           g_keyMotoCar, g_keyPath, g_keyName, g_keyHexPath, g_keyHexName, g_keySetOutputLink};
    // The extra parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(keys, (QStringList{"Setting", "USB", "PC_File", "SetLink", "Lang", "Theme", "Moto_car",
                                "Path", "Name", "Hex_Path", "Hex_Name", "SetOutputLink"}));
}

void tst_SettingsStore::storeGoesToTestFolder()
{
    // Must exist before the store, whose file name is expected to begin with this folder.
    TestSettingsDir dir;
    QVERIFY(dir.isValid());
    SettingsStore store(g_keySetting);
    store.settings().setValue(g_keyLang, 1);
    // Writes pending changes out, so that the file exists for the last check.
    store.settings().sync();
    QVERIFY2(store.settings().fileName().startsWith(dir.path()),
             qPrintable(store.settings().fileName()));
    QVERIFY(store.settings().fileName().contains(g_settingsOrganisation));
    QVERIFY(QFile::exists(store.settings().fileName()));
}

void tst_SettingsStore::readers_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");    // the text in the store's file; null: key absent
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QVariant>("expected");

    // The index gets no range check: 5 and -2 pass through, and text that is no number gives 0.
    const Reader screen = [] { return QVariant(SettingsStore::lastScreenIndex()); };
    const Reader moto = [] { return QVariant(SettingsStore::delayDistanceMode()); };
    const Reader lang = [] { return QVariant(SettingsStore::languageCode()); };
    const Reader theme = [] { return QVariant(SettingsStore::themeIndex()); };
    const Reader preset = [] { return QVariant(SettingsStore::presetPath()); };
    const QString setting = g_keySetting;
    const QString screenKey = QStringLiteral("lastScreenIndex");

    QTest::newRow("screen absent") << setting << screenKey << QString() << screen << QVariant(0);
    QTest::newRow("screen 5 kept") << setting << screenKey << "5" << screen << QVariant(5);
    QTest::newRow("screen -2 kept") << setting << screenKey << "-2" << screen << QVariant(-2);
    QTest::newRow("screen text") << setting << screenKey << "left" << screen << QVariant(0);

    QTest::newRow("moto absent") << setting << g_keyMotoCar << QString() << moto << QVariant(false);
    QTest::newRow("moto true") << setting << g_keyMotoCar << "true" << moto << QVariant(true);
    QTest::newRow("moto 1") << setting << g_keyMotoCar << "1" << moto << QVariant(true);
    // QVariant's own toBool() would take this text as true, so the reader has to be stricter than
    // that.
    QTest::newRow("moto junk") << setting << g_keyMotoCar << "yes please" << moto << QVariant(false);

    QTest::newRow("lang absent") << setting << g_keyLang << QString() << lang << QVariant(0);
    QTest::newRow("lang 1") << setting << g_keyLang << "1" << lang << QVariant(1);
    QTest::newRow("lang 2") << setting << g_keyLang << "2" << lang << QVariant(2);
    QTest::newRow("lang 3") << setting << g_keyLang << "3" << lang << QVariant(3);
    // Codes 0 to 3 are kept; anything outside, such as 4 or -1, falls back to 0.
    QTest::newRow("lang 4") << setting << g_keyLang << "4" << lang << QVariant(0);
    QTest::newRow("lang -1") << setting << g_keyLang << "-1" << lang << QVariant(0);
    QTest::newRow("lang text") << setting << g_keyLang << "English" << lang << QVariant(0);
    // QSettings reads an unquoted comma as a list separator, so the value arrives as a string list
    // and not as a number.
    QTest::newRow("lang list") << setting << g_keyLang << "1, 2" << lang << QVariant(0);

    QTest::newRow("theme absent") << setting << g_keyTheme << QString() << theme << QVariant(0);
    QTest::newRow("theme 1") << setting << g_keyTheme << "1" << theme << QVariant(1);
    // 0 and 1 are the themes accepted; 2 and the fraction 1.5 both give 0.
    QTest::newRow("theme 2") << setting << g_keyTheme << "2" << theme << QVariant(0);
    QTest::newRow("theme 1.5") << setting << g_keyTheme << "1.5" << theme << QVariant(0);

    QTest::newRow("preset absent") << g_keyPcFile << "Preset_Path" << QString() << preset << QVariant("/");
    QTest::newRow("preset kept") << g_keyPcFile << "Preset_Path" << "/home/a b" << preset
                                 << QVariant("/home/a b");
    // The comma makes a list of this text as well, and the reader answers with its default "/".
    QTest::newRow("preset list") << g_keyPcFile << "Preset_Path" << "a, b" << preset
                                 << QVariant("/");

}

void tst_SettingsStore::readers()
{
    QFETCH(QString, area);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(Reader, reader);
    QFETCH(QVariant, expected);

    // A store of its own per row: the settings cache never holds an old file.
    TestSettingsDir dir;
    // A null string leaves the file out altogether, which is how the "absent" rows work.
    if (!stored.isNull()) {
        // The temporary store is asked for its file name and is gone before the file is written.
        const QString fileName = SettingsStore(area).settings().fileName();
        QVERIFY(QDir().mkpath(QFileInfo(fileName).path()));
        // Writing the text by hand keeps it raw; setValue() would quote a comma. The file is
        // closed at the end of this block, so the reader below finds the complete text.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[General]\n%1=%2\n").arg(key, stored).toUtf8());
    }
    QCOMPARE(reader(), expected);
}

void tst_SettingsStore::resolveLanguage_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("expected");

    // Code 0 follows the system: Chinese gives 2, German gives 1. A stored 1 or 2 wins over the
    // system language.
    QTest::newRow("0 on Chinese system") << 0 << int(QLocale::Chinese) << 2;
    QTest::newRow("0 on German system") << 0 << int(QLocale::German) << 1;
    QTest::newRow("1 on Chinese system") << 1 << int(QLocale::Chinese) << 1;
    QTest::newRow("2 on English system") << 2 << int(QLocale::English) << 2;
}

void tst_SettingsStore::resolveLanguage()
{
    QFETCH(int, stored);
    QFETCH(int, system);
    QFETCH(int, expected);
    QCOMPARE(SettingsStore::resolveLanguageCode(stored, QLocale::Language(system)), expected);
}

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_SettingsStore.moc"
