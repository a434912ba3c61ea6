#pragma once
// Finds the amplifier among the HID devices, chooses one, opens and closes
// it, and keeps a claim on the chosen device in the settings store so that
// a second running copy leaves it alone. Reading and writing the reports is
// the worker's business; when to connect is the main window's.

#include <QObject>
#include <QStringList>

class HidHotplugMonitor;
class HidTransport;

extern QStringList g_devicePaths;    // matching devices of the last enumeration
extern HidTransport *g_readHandle;   // the open device, or nullptr
extern HidTransport *g_writeHandle;  // same as g_readHandle
extern quint8 g_usbConnected;        // 1 while a device is open
extern quint8 g_linkActive;          // cycles run while it is 1

class HID_UsbTool : public QObject {
    Q_OBJECT
public:
    explicit HID_UsbTool(QObject *parent = nullptr);

    bool findDevices();
    bool isPathFree(const QString &path);
    bool selectDevice();
    bool openDevice();
    bool connectDevice();
    bool reconnectDevice();
    bool closeDevice();
    void forgetDevicePath();
    // Starts delivering plug and unplug; the main window connects to the
    // monitor's signals and compares a removed path with g_devicePath.
    void registerDeviceNotification();
    HidHotplugMonitor *deviceNotifier() const { return m_notifier; }

private:
    void rememberDevicePath();
    void resetUsbSettings();
    void closeHandle();

    HidHotplugMonitor *m_notifier = nullptr;
};
