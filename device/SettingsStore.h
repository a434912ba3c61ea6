#pragma once
// The program's settings: one native store per area, all under the
// organisation g_settingsOrganisation. Readers fall back to the documented
// default when a value is absent, of the wrong type or out of range, so a
// damaged store never reaches the program as a strange number.

#include <QLocale>
#include <QSettings>
#include <QString>
#include <climits>

// Area names.
extern const QString g_keySetting;
extern const QString g_keyUsb;
extern const QString g_keyPcFile;
extern const QString g_keySetLink;
// Keys.
extern const QString g_keyLang;
extern const QString g_keyTheme;
extern const QString g_keyMotoCar;
extern const QString g_keyPath;
extern const QString g_keyName;
extern const QString g_keyHexPath;
extern const QString g_keyHexName;
extern const QString g_keySetOutputLink;
extern const QString g_keyGeometry;
extern const QString g_keyLastScreen;

// Filled at start-up from "Setting".
extern int g_languageCode;   // 1 English, 2 Chinese (source texts), 3 Japanese
extern int g_themeIndex;     // 0 Default, 1 GrayTheme

class SettingsStore
{
public:
    explicit SettingsStore(const QString &area);

    QSettings &settings() { return m_settings; }

    int readInt(const QString &key, int fallback, int minimum = INT_MIN, int maximum = INT_MAX) const;
    bool readBool(const QString &key, bool fallback) const;
    QString readText(const QString &key, const QString &fallback = QString()) const;

    // The settings read before any window exists, with their defaults.
    static int lastScreenIndex();       // any int; the screen choice handles the range
    static bool delayDistanceMode();    // "Moto_car"
    static int languageCode();          // 0 follow the system, 1, 2 or 3
    static int themeIndex();            // 0 or 1
    // Defaults of the other areas.
    static QString presetPath();        // "/"

    // The stored code 0 means: follow the system language.
    static int resolveLanguageCode(int storedCode, QLocale::Language systemLanguage);

private:
    QSettings m_settings;
};
