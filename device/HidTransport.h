#pragma once
// The seam between the link and whatever carries its reports: hidapi for
// the amplifier, the simulated amplifier for tests and demos. Nothing above
// it knows which one it talks to.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

class HidHotplugMonitor;
class QObject;

struct HidDeviceInfo {
    QString path;
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint16 releaseNumber = 0;
};

enum class HidResult {
    Ok,
    Timeout,      // nothing moved within the time limit
    Error,        // I/O failure, device gone
    NotOpen,
    Busy,         // another process holds the device
    NotMatching,  // the path names no device of this product
};

class HidTransport {
public:
    virtual ~HidTransport();

    // Every HID device the backend sees, in enumeration order.
    virtual QList<HidDeviceInfo> enumerate() = 0;

    // Opens the device for exclusive reading and writing. Refuses, without
    // touching it, a path that the enumeration does not list with the
    // product's three ids.
    HidResult open(const QString &path);
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // One 65-byte report (report ID 0 and 64 data bytes) each way.
    virtual HidResult writeReport(const quint8 *report, int timeoutMs) = 0;
    virtual HidResult readReport(quint8 *report, int timeoutMs) = 0;
    // Drops input that has arrived but not been read.
    virtual void purge() = 0;

    // Arrival and removal of devices, with the paths enumerate() gives.
    virtual HidHotplugMonitor *createHotplugMonitor(QObject *parent) = 0;

    static bool matchesProduct(const HidDeviceInfo &info);

    // The transport the link uses: the installed one, else hidapi.
    // Install at start-up (or in a test) before any link exists.
    static HidTransport *current();
    static void install(std::unique_ptr<HidTransport> transport);

protected:
    virtual HidResult openMatched(const QString &path) = 0;
};
