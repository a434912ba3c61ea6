/*
 * Checks typed characters against a SHA-256 digest read afresh from the settings on each call, so
 * a changed setting takes effect without a restart.
 */
#include "device/ServicePassword.h"

#include "device/SettingsStore.h"

#include <QCryptographicHash>

const QString g_keyServicePasswordDigest = QStringLiteral("ServicePasswordSha256");

namespace {

constexpr int kDigestHexLength = 64;

bool isHexDigest(const QString &text)
{
    if (text.size() != kDigestHexLength)
        return false;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

} // namespace

bool isServicePassword(const QByteArray &typed)
{
    const QString stored = SettingsStore(g_keySetting).readText(g_keyServicePasswordDigest).trimmed();
    // The format check must precede the comparison: an empty digest would skip the loop and leave
    // diff at 0, a match. With 64 hex digits both arrays hold 32 bytes.
    if (typed.isEmpty() || !isHexDigest(stored))
        return false;
    const QByteArray want = QByteArray::fromHex(stored.toLatin1());
    const QByteArray got = QCryptographicHash::hash(typed, QCryptographicHash::Sha256);
    // Compare every byte, so the time taken tells nothing about the match.
    quint8 diff = 0;
    for (int i = 0; i < want.size(); ++i)
        diff |= quint8(want.at(i)) ^ quint8(got.at(i));
    return diff == 0;
}
