#pragma once
// Configuration values of this implementation that the protocol and file
// formats leave open. Kept in one place so they are easy to find and change.

#include <QString>
#include <QtGlobal>

namespace Config {
// Organisation domain given to the application object.
inline const QString makerWebAddress = QStringLiteral("www.brennic-audio.com");
// Client brand code written into preset files and required on reading.
inline const QString presetBrandCode = QStringLiteral("1001");
// The byte pair repeated 32 times over one report that switches the device
// into firmware-upgrade mode.
inline constexpr quint8 upgradeEnterPattern[2] = {0x5A, 0xA5};

// Preset files: the scramble works in blocks of this many bytes. Any value
// of at least 2 is reversible; 1 would leave the text as it is.
constexpr int presetScrambleBlockLength = 64;
// No real preset file comes near this (a complete-device file is a few
// hundred KB); anything larger is refused before it is read.
constexpr qint64 presetFileMaxBytes = 4 * 1024 * 1024;

// Firmware files: a full DSP range and an MCU part are well under 1 MB; a
// larger file is no firmware of this product and is refused unread.
constexpr qint64 firmwareFileMaxBytes = 8 * 1024 * 1024;

// Profile of the integrating company carried in every preset file ("vmq").
inline const QString presetCompanyBriefingEn = QStringLiteral("Car audio DSP tuning and integration");
inline const QString presetCompanyBriefingZh = QStringLiteral("汽车音响DSP调音与集成");
inline const QString presetCompanyContacts = QStringLiteral("Service");
inline const QString presetCompanyName = QStringLiteral("VMQ Audio Integration");
inline const QString presetCompanyQq = QStringLiteral("10000");
inline const QString presetCompanyTel = QStringLiteral("000-00000000");
inline const QString presetCompanyWeb = QStringLiteral("www.vmq-audio.example");
inline const QString presetCompanyWeixin = QStringLiteral("VMQAUDIO");
// Telephone text of the maker's own ("client") record in preset files.
inline const QString presetClientTel = QStringLiteral("000-0000000");

// Launcher messages: the launcher listens on a local socket named this prefix
// followed by the SHA-1 of its window title in lower-case hex.
inline const QString launcherSocketPrefix = QStringLiteral("harlo-launcher-");
// Longest wait for a launcher that accepted the connection but does not read;
// quitting never hangs on it.
constexpr int launcherMessageTimeoutMs = 1000;
}
