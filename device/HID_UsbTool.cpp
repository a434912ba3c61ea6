/*
 * Picks a matching device, opens it through the current HidTransport and records its path in the
 * settings store as a claim. connectDevice tries in turn the selected path, a reconnect that first
 * drops the claim, and the remaining free paths. The steps pass the chosen path along in
 * g_devicePath and the last enumeration in g_devicePaths. Both handles point at the one transport,
 * which is not owned here, so closing either closes both.
 */
#include "device/HID_UsbTool.h"

#include "device/DiagnosticLog.h"
#include "device/SettingsStore.h"

#include "device/DeviceFrame.h"
#include "device/GlobalConstants.h"
#include "device/HidHotplugMonitor.h"
#include "device/HidTransport.h"

#include <QDebug>
#include <QSettings>

#include <cstring>

QStringList g_devicePaths;
HidTransport *g_readHandle = nullptr;
HidTransport *g_writeHandle = nullptr;
quint8 g_usbConnected = 0;
quint8 g_linkActive = 0;

HID_UsbTool::HID_UsbTool(QObject *parent) : QObject(parent) {}

bool HID_UsbTool::findDevices()
{
    g_devicePaths.clear();
    g_readHandle = g_writeHandle = nullptr;   // called only while no device is open
    for (const HidDeviceInfo &info : HidTransport::current()->enumerate()) {
        if (HidTransport::matchesProduct(info))
            g_devicePaths.append(info.path);
    }
    // With no matching device no claim can be valid, so the whole USB store is started over.
    if (g_devicePaths.isEmpty()) {
        resetUsbSettings();
        g_usbConnected = 0;
    }
    return !g_devicePaths.isEmpty();
}

bool HID_UsbTool::isPathFree(const QString &path)
{
    SettingsStore store(g_keyUsb);
    QSettings &settings = store.settings();
    if (settings.status() != QSettings::NoError) {
        settings.setValue(g_keyPath, path);
        return true;
    }
    // The store holds one path, so the claimed path is refused whoever claimed it, and every other
    // path counts as free.
    return settings.value(g_keyPath).toString() != path;
}

bool HID_UsbTool::selectDevice()
{
    // An earlier choice is reused without enumerating, so g_devicePaths may be older than the
    // choice.
    if (!g_devicePath.isEmpty() && isPathFree(g_devicePath))
        return true;
    findDevices();
    for (const QString &path : qAsConst(g_devicePaths)) {
        // With paths A and B listed and A claimed, B is chosen.
        if (isPathFree(path)) {
            g_devicePath = path;
            return true;
        }
    }
    g_devicePath.clear();
    return false;
}

bool HID_UsbTool::openDevice()
{
    HidTransport *transport = HidTransport::current();
    if (transport->open(g_devicePath) != HidResult::Ok)
        return false;
    // Reports queued before this point would otherwise be read as replies to the new connection.
    transport->purge();
    g_readHandle = g_writeHandle = transport;
    g_usbConnected = 1;
    rememberDevicePath();
    return true;
}

bool HID_UsbTool::connectDevice()
{
    if (selectDevice() && (openDevice() || reconnectDevice()))
        return true;
    // The list is fresh here, since a failed selectDevice and reconnectDevice both enumerate.
    for (const QString &path : qAsConst(g_devicePaths)) {
        if (isPathFree(path)) {
            g_devicePath = path;
            if (openDevice())
                return true;
        }
    }
    g_devicePath.clear();
    return false;
}

bool HID_UsbTool::reconnectDevice()
{
    forgetDevicePath();
    // Must come before findDevices, which nulls the handles without closing the transport.
    closeHandle();
    findDevices();
    for (const QString &path : qAsConst(g_devicePaths)) {
        // No isPathFree check is needed, as the claim has just been dropped. After a failure
        // g_devicePath keeps the last path tried, and connectDevice clears it.
        g_devicePath = path;
        if (openDevice())
            return true;
    }
    return false;
}

bool HID_UsbTool::closeDevice()
{
    if (g_readHandle) {
        qCDebug(lcHarlo) << "CloseUSB";
        closeHandle();
    }
    // Runs even when nothing was open, so flags and claim end up cleared in either case.
    g_linkActive = 0;
    g_usbConnected = 0;
    forgetDevicePath();
    return true;
}

void HID_UsbTool::closeHandle()
{
    if (!g_readHandle)
        return;
    g_readHandle->close();
    g_readHandle = g_writeHandle = nullptr;
    // Keeps bytes of the last connection out of the next one.
    std::memset(g_outputReport, 0, sizeof g_outputReport);
    std::memset(g_inputReport, 0, sizeof g_inputReport);
}

void HID_UsbTool::forgetDevicePath()
{
    SettingsStore store(g_keyUsb);
    QSettings &settings = store.settings();
    if (!settings.value(g_keyPath).toString().isEmpty())
        settings.remove(g_keyPath);
}

void HID_UsbTool::rememberDevicePath()
{
    SettingsStore store(g_keyUsb);
    QSettings &settings = store.settings();
    if (settings.status() == QSettings::NoError)
        settings.setValue(g_keyPath, g_devicePath);
}

void HID_UsbTool::resetUsbSettings()
{
    SettingsStore store(g_keyUsb);
    QSettings &settings = store.settings();
    settings.clear();
    settings.setValue(g_keyName, g_productName);
}

void HID_UsbTool::registerDeviceNotification()
{
    // Repeated calls keep the first monitor, so signal connections made to it stay valid.
    if (!m_notifier)
        m_notifier = HidTransport::current()->createHotplugMonitor(this);
}
