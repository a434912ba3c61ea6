/*
 * Builds the identifier from two sources, either of which may come back empty, and hashes their
 * joined text. Changing the case, padding or order of either part changes the identifier of every
 * machine.
 */
#include "device/MachineId.h"

#include <QCryptographicHash>
#include <QSysInfo>
#include <QUuid>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define HARLO_HAVE_CPUID 1
#endif

namespace {

// What the processor query yields: the identification, or nothing without it.
QString processorIdText()
{
#ifdef HARLO_HAVE_CPUID
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Pads each register to eight digits: edx 0xBFEBFBFF and eax 0x906EA give BFEBFBFF000906EA.
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return QStringLiteral("%1%2").arg(edx, 8, 16, QLatin1Char('0')).arg(eax, 8, 16, QLatin1Char('0')).toUpper();
#endif
    return QString();
}

// The system's machine UUID in the usual upper-case 8-4-4-4-12 form.
QString systemUuidText()
{
    const QByteArray id = QSysInfo::machineUniqueId().trimmed();
    if (id.isEmpty())
        return QString();
    const QByteArray raw = QByteArray::fromHex(id);
    // fromHex skips characters that are not hex digits, so 32 characters yield 16 bytes only when
    // all are hex. Other ids are used as they stand.
    if (id.size() == 32 && raw.size() == 16)
        return QUuid::fromRfc4122(raw).toString(QUuid::WithoutBraces).toUpper();
    return QString::fromLatin1(id);
}

} // namespace

QString cpuIdText()
{
    const QString id = processorIdText();
    return id.isEmpty() ? QStringLiteral("0000000000000000") : id;
}

QString machineIdFromParts(const QString &processorId, const QString &systemUuid)
{
    const QString joined = processorId + systemUuid;
    if (joined.isEmpty())
        return cpuIdText();
    return QString::fromLatin1(QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString machineId()
{
    return machineIdFromParts(processorIdText(), systemUuidText());
}
