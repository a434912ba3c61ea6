/*
 * Listens on a udev netlink monitor from inside Qt's event loop. The constructor opens the monitor
 * for the hidraw subsystem, activity on its descriptor runs readEvents, and that turns add and
 * remove events into deviceArrived and deviceRemoved with the path of the device node.
 */
#include "device/UdevHotplugMonitor.h"

#include <QDebug>
#include <QSocketNotifier>

#include <libudev.h>

UdevHotplugMonitor::UdevHotplugMonitor(QObject *parent) : HidHotplugMonitor(parent)
{
    m_udev = udev_new();
    if (m_udev)
        m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        // m_notifier is still null on this path, so isWatching reports false.
        qWarning() << "hot-plug monitor unavailable";
        return;
    }
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdevHotplugMonitor::readEvents);
}

UdevHotplugMonitor::~UdevHotplugMonitor()
{
    // The notifier watches the monitor's descriptor, so it goes before the unref that can close
    // it.
    delete m_notifier;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

void UdevHotplugMonitor::readEvents()
{
    // The call returns null once the queue is empty, so one activation handles all waiting events.
    while (udev_device *dev = udev_monitor_receive_device(m_monitor)) {
        const char *action = udev_device_get_action(dev);
        const char *node = udev_device_get_devnode(dev);
        if (action && node) {
            const QString path = QString::fromLocal8Bit(node);
            if (qstrcmp(action, "add") == 0)
                emit deviceArrived(path);
            else if (qstrcmp(action, "remove") == 0)
                emit deviceRemoved(path);
        }
        udev_device_unref(dev);
    }
}
