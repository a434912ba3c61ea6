#pragma once
// Plug and unplug of HID devices, by the same path strings the enumeration
// gives. The udev monitor and the simulator both deliver through it.

#include <QObject>
#include <QString>

class HidHotplugMonitor : public QObject {
    Q_OBJECT
public:
    explicit HidHotplugMonitor(QObject *parent = nullptr) : QObject(parent) {}

signals:
    void deviceArrived(const QString &path);
    void deviceRemoved(const QString &path);
};
