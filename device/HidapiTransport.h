#pragma once
// The amplifier through hidapi's hidraw backend. hidraw carries no report ID
// byte for devices without numbered reports: reads put the 64 data bytes at
// report bytes 1..64, writes send report ID 0 and the 64 bytes.

#include "device/HidTransport.h"

struct hid_device_;

class HidapiTransport : public HidTransport {
public:
    HidapiTransport();
    ~HidapiTransport() override;

    QList<HidDeviceInfo> enumerate() override;
    void close() override;
    bool isOpen() const override { return m_device != nullptr; }
    HidResult writeReport(const quint8 *report, int timeoutMs) override;
    HidResult readReport(quint8 *report, int timeoutMs) override;
    void purge() override;
    HidHotplugMonitor *createHotplugMonitor(QObject *parent) override;

protected:
    HidResult openMatched(const QString &path) override;

private:
    hid_device_ *m_device = nullptr;
    int m_lockFd = -1;   // holds an exclusive lock on the node while open
};
