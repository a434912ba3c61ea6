/*
 * Carries reports through hidapi and pairs each open device with a locked descriptor on the same
 * node. openMatched acquires the lock and then the device, undoing the lock if the device fails to
 * open; close releases them in reverse order. Reads and writes turn hidapi's return values into
 * HidResult.
 */
#include "device/HidapiTransport.h"

#include "device/LinkConfig.h"
#include "device/UdevHotplugMonitor.h"

#include <hidapi.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// Bounds purge, so a device that keeps sending cannot hold it in the loop.
constexpr int kMaxPurgedReports = 256;
}

HidapiTransport::HidapiTransport()
{
    hid_init();
}

HidapiTransport::~HidapiTransport()
{
    close();
}

QList<HidDeviceInfo> HidapiTransport::enumerate()
{
    QList<HidDeviceInfo> out;
    // Filters by vendor and product only; the release number is left to matchesProduct.
    hid_device_info *list = hid_enumerate(LinkConfig::vendorId, LinkConfig::productId);
    for (hid_device_info *d = list; d; d = d->next)
        out.append({QString::fromLocal8Bit(d->path), d->vendor_id, d->product_id, d->release_number});
    hid_free_enumeration(list);
    return out;
}

HidResult HidapiTransport::openMatched(const QString &path)
{
    // One object holds one device at a time; a second open would overwrite and leak the handle and
    // the lock.
    if (m_device)
        return HidResult::Busy;
    const QByteArray node = path.toLocal8Bit();
    // hidraw has no exclusive open of its own; an advisory lock on the node
    // keeps a second copy of the program off the device.
    m_lockFd = ::open(node.constData(), O_RDONLY | O_CLOEXEC);
    if (m_lockFd < 0)
        return HidResult::Error;
    // LOCK_NB makes a held lock fail at once instead of blocking the caller until the other copy
    // quits.
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
        return HidResult::Busy;
    }
    m_device = hid_open_path(node.constData());
    if (!m_device) {
        ::close(m_lockFd);
        m_lockFd = -1;
        return HidResult::Error;
    }
    hid_set_nonblocking(m_device, 0);
    return HidResult::Ok;
}

void HidapiTransport::close()
{
    // The device goes first, so no other copy can get the lock while this handle is still open.
    if (m_device) {
        hid_close(m_device);
        m_device = nullptr;
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

HidResult HidapiTransport::writeReport(const quint8 *report, int timeoutMs)
{
    Q_UNUSED(timeoutMs)   // hidraw writes are bounded by the kernel's own USB time limit
    if (!m_device)
        return HidResult::NotOpen;
    // A failure that sets no errno would otherwise be judged by a stale ETIMEDOUT.
    errno = 0;
    const int n = hid_write(m_device, report, LinkConfig::reportSize);
    if (n < 0)
        return errno == ETIMEDOUT ? HidResult::Timeout : HidResult::Error;
    return HidResult::Ok;
}

HidResult HidapiTransport::readReport(quint8 *report, int timeoutMs)
{
    if (!m_device)
        return HidResult::NotOpen;
    quint8 data[LinkConfig::reportDataSize];
    const int n = hid_read_timeout(m_device, data, sizeof data, timeoutMs);
    if (n < 0)
        return HidResult::Error;
    if (n == 0)
        return HidResult::Timeout;
    // Clears the report first because a read may be short: with n = 10, bytes 1..10 hold data, and
    // byte 0 and bytes 11..64 stay zero.
    std::memset(report, 0, LinkConfig::reportSize);
    std::memcpy(report + 1, data, size_t(n));
    return HidResult::Ok;
}

void HidapiTransport::purge()
{
    if (!m_device)
        return;
    quint8 data[LinkConfig::reportDataSize];
    // A zero timeout returns at once, so the loop ends when the queue is empty or a read fails.
    for (int i = 0; i < kMaxPurgedReports && hid_read_timeout(m_device, data, sizeof data, 0) > 0; ++i) {
    }
}

HidHotplugMonitor *HidapiTransport::createHotplugMonitor(QObject *parent)
{
    return new UdevHotplugMonitor(parent);
}
