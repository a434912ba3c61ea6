/*
 * Reads typed values from the native settings stores and replaces unusable ones with the caller's
 * fallback. The static readers each open a temporary store for their area, fetch one value with
 * its default and range, and close it again.
 */
#include "device/SettingsStore.h"

#include "device/GlobalConstants.h"

// These strings are built during static initialisation, so initialisers of globals in other source
// files must not rely on them.
const QString g_keySetting = QStringLiteral("Setting");
const QString g_keyUsb = QStringLiteral("USB");
const QString g_keyPcFile = QStringLiteral("PC_File");
const QString g_keySetLink = QStringLiteral("SetLink");
const QString g_keyLang = QStringLiteral("Lang");
const QString g_keyTheme = QStringLiteral("Theme");
const QString g_keyMotoCar = QStringLiteral("Moto_car");
const QString g_keyPath = QStringLiteral("Path");
const QString g_keyName = QStringLiteral("Name");
const QString g_keyHexPath = QStringLiteral("Hex_Path");
const QString g_keyHexName = QStringLiteral("Hex_Name");
const QString g_keySetOutputLink = QStringLiteral("SetOutputLink");
const QString g_keyGeometry = QStringLiteral("geometry");
const QString g_keyLastScreen = QStringLiteral("lastScreenIndex");

int g_languageCode = 0;
int g_themeIndex = 0;

// The area takes the place of QSettings' application name, which gives each area a store of its
// own.
SettingsStore::SettingsStore(const QString &area)
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, g_settingsOrganisation, area)
{
}

int SettingsStore::readInt(const QString &key, int fallback, int minimum, int maximum) const
{
    const QVariant v = m_settings.value(key);
    bool ok = false;
    const int n = v.toInt(&ok);
    // A missing key yields an invalid QVariant, whose toInt() clears ok. Out-of-range numbers are
    // replaced, not clamped: a stored theme of 5 becomes 0, not 1.
    if (!ok || n < minimum || n > maximum)
        return fallback;
    return n;
}

bool SettingsStore::readBool(const QString &key, bool fallback) const
{
    const QVariant v = m_settings.value(key);
    if (v.type() == QVariant::Bool)
        return v.toBool();
    // The native store on this platform keeps text; QVariant would call any
    // non-empty text true.
    const QString t = v.toString().trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return fallback;
}

QString SettingsStore::readText(const QString &key, const QString &fallback) const
{
    const QVariant v = m_settings.value(key);
    // String lists need their own test: QVariant calls them convertible, yet toString() returns
    // empty text unless the list has exactly one element.
    if (!v.isValid() || v.type() == QVariant::StringList || !v.canConvert<QString>())
        return fallback;
    return v.toString();
}

int SettingsStore::lastScreenIndex()
{
    return SettingsStore(g_keySetting).readInt(g_keyLastScreen, 0);
}

bool SettingsStore::delayDistanceMode()
{
    return SettingsStore(g_keySetting).readBool(g_keyMotoCar, false);
}

int SettingsStore::languageCode()
{
    // 3 is a code the language service knows although no menu writes it.
    return SettingsStore(g_keySetting).readInt(g_keyLang, 0, 0, 3);
}

int SettingsStore::themeIndex()
{
    return SettingsStore(g_keySetting).readInt(g_keyTheme, 0, 0, 1);
}

QString SettingsStore::presetPath()
{
    return SettingsStore(g_keyPcFile).readText(QStringLiteral("Preset_Path"), QStringLiteral("/"));
}

int SettingsStore::resolveLanguageCode(int storedCode, QLocale::Language systemLanguage)
{
    // An explicit choice wins. Only code 0 consults the system, and that never yields 3: a
    // Japanese system gets 1.
    if (storedCode != 0)
        return storedCode;
    return systemLanguage == QLocale::Chinese ? 2 : 1;
}
