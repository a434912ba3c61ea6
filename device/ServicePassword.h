#pragma once
// The service password that opens a locked device besides the user's own.
// It is configuration, not code: the setting "ServicePasswordSha256" of the
// area "Setting" holds the SHA-256 of the six characters as 64 hex digits.
// No setting, or anything that is not such a digest, means there is none.

#include <QByteArray>
#include <QString>

extern const QString g_keyServicePasswordDigest;

// Whether the typed characters are the configured service password.
bool isServicePassword(const QByteArray &typed);
