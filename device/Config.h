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
}
