#pragma once
// Arrival and removal of hidraw devices from a udev monitor, delivered in
// the GUI thread through a socket notifier on the monitor's descriptor.

#include "device/HidHotplugMonitor.h"

struct udev;
struct udev_monitor;
class QSocketNotifier;

class UdevHotplugMonitor : public HidHotplugMonitor {
    Q_OBJECT
public:
    explicit UdevHotplugMonitor(QObject *parent = nullptr);
    ~UdevHotplugMonitor() override;

    bool isWatching() const { return m_notifier != nullptr; }

private:
    void readEvents();

    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};
