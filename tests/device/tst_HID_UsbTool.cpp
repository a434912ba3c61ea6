/*
 * Checks how HID_UsbTool picks, opens, closes and reopens a USB device, mostly without hardware.
 * init() installs a fresh FakeTransport before each test; the tool works through it, and the test
 * reads the outcome from the fake's list of opened paths, the connection globals and the USB
 * settings. The "Path" setting acts as a claim between running copies: a device named there is
 * passed over, and a successful connect writes its own path. initTestCase() has to redirect the
 * settings before anything uses them.
 */
#include <QtTest>

#include "device/GlobalConstants.h"
#include "device/HID_UsbTool.h"
#include "device/HidHotplugMonitor.h"
#include "device/HidTransport.h"
#include "device/HidapiTransport.h"

namespace {

// An enumeration the test sets up; it records which paths were opened.
class FakeTransport : public HidTransport {
public:
    QList<HidDeviceInfo> devices;
    QStringList opened;
    QStringList busy;     // held by another process
    QString openPath;

    QList<HidDeviceInfo> enumerate() override { return devices; }
    void close() override { openPath.clear(); }
    bool isOpen() const override { return !openPath.isEmpty(); }
    HidResult writeReport(const quint8 *, int) override { return HidResult::Ok; }
    HidResult readReport(quint8 *, int) override { return HidResult::Timeout; }
    void purge() override {}
    HidHotplugMonitor *createHotplugMonitor(QObject *parent) override { return new HidHotplugMonitor(parent); }

protected:
    HidResult openMatched(const QString &path) override
    {
        // Recorded before the busy check, so an attempt that ends in Busy is listed too, and an
        // empty list means that no open got this far.
        opened << path;
        if (busy.contains(path))
            return HidResult::Busy;
        openPath = path;
        return HidResult::Ok;
    }
};

// All three ids have to match before a device is opened; nonMatchingDeviceIsNeverOpened_data()
// changes one at a time.
HidDeviceInfo amp(const QString &path) { return {path, 0x0483, 0x5750, 0x0200}; }

// Each call makes a new object on the same stored settings, so a test sees what the tool has
// written and the other way round.
QSettings usb() { return QSettings(g_settingsOrganisation, QStringLiteral("USB")); }

} // namespace

class TestHidUsbTool : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;
    // Borrowed: ownership goes to HidTransport::install(), so the pointer is meant for the current
    // test only and init() sets it anew.
    FakeTransport *m_fake = nullptr;

private slots:
    void initTestCase()
    {
        // Never touch the user's settings.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_config.isValid());
        // setPath() doesn't affect QSettings objects that already exist, so it has to come before
        // the first usb() call.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    }

    void init()
    {
        auto fake = std::make_unique<FakeTransport>();
        m_fake = fake.get();
        HidTransport::install(std::move(fake));
        usb().clear();
        g_devicePath.clear();
        g_devicePaths.clear();
        // Left alone, these could still point to the previous test's fake, which has just been
        // replaced.
        g_readHandle = g_writeHandle = nullptr;
        g_usbConnected = 0;
    }

    void claimOnFirstOfTwoOpensTheSecond()
    {
        m_fake->devices = {amp("/dev/hidraw1"), amp("/dev/hidraw2")};
        usb().setValue("Path", "/dev/hidraw1");   // another running copy holds it
        HID_UsbTool tool;
        QVERIFY(tool.connectDevice());
        // The first path is absent from the list: a claimed device is skipped without even an
        // attempt to open it.
        QCOMPARE(m_fake->opened, QStringList{"/dev/hidraw2"});
        QCOMPARE(g_devicePath, QString("/dev/hidraw2"));
        QCOMPARE(usb().value("Path").toString(), QString("/dev/hidraw2"));
        QCOMPARE(int(g_usbConnected), 1);
        QVERIFY(g_readHandle == m_fake && g_writeHandle == m_fake);
    }

    void claimOnTheOnlyDeviceOpensNothing()
    {
        m_fake->devices = {amp("/dev/hidraw1")};
        usb().setValue("Path", "/dev/hidraw1");
        HID_UsbTool tool;
        QVERIFY(!tool.selectDevice());
        QVERIFY(!tool.connectDevice());
        QVERIFY(m_fake->opened.isEmpty());
        QVERIFY(g_devicePath.isEmpty());
        QCOMPARE(int(g_usbConnected), 0);
    }

    void noDeviceLeavesOnlyTheName()
    {
        usb().setValue("Path", "/dev/hidraw7");   // left behind by a copy that crashed
        usb().setValue("Stray", 1);
        HID_UsbTool tool;
        QVERIFY(!tool.connectDevice());
        // With nothing enumerated, the old claim and the stray key are both removed and the
        // product name is written.
        QCOMPARE(usb().allKeys(), QStringList{"Name"});
        QCOMPARE(usb().value("Name").toString(), g_productName);
        QCOMPARE(int(g_usbConnected), 0);
    }

    void pathKeptAfterClose()
    {
        m_fake->devices = {amp("/dev/hidraw1"), amp("/dev/hidraw2")};
        HID_UsbTool tool;
        QVERIFY(tool.connectDevice());
        QCOMPARE(g_devicePath, QString("/dev/hidraw1"));
        // hidraw2 now comes first, so reopening hidraw1 below shows that the remembered path wins
        // over the enumeration order.
        m_fake->devices = {amp("/dev/hidraw2"), amp("/dev/hidraw1")};   // order changed meanwhile
        QVERIFY(tool.closeDevice());
        QCOMPARE(g_devicePath, QString("/dev/hidraw1"));
        // Closing gives up the claim in the settings, while g_devicePath stays for the next
        // connect.
        QVERIFY(!usb().contains("Path"));
        QVERIFY(!m_fake->isOpen());
        QCOMPARE(int(g_usbConnected), 0);
        QVERIFY(g_readHandle == nullptr);
        QVERIFY(tool.connectDevice());
        QCOMPARE(m_fake->opened, (QStringList{"/dev/hidraw1", "/dev/hidraw1"}));
    }

    void deviceHeldElsewhereIsSkipped()
    {
        m_fake->devices = {amp("/dev/hidraw1"), amp("/dev/hidraw2")};
        m_fake->busy = QStringList{"/dev/hidraw1"};
        HID_UsbTool tool;
        // The Busy result for the first device must not end the search; the tool goes on to the
        // second.
        QVERIFY(tool.connectDevice());
        QCOMPARE(g_devicePath, QString("/dev/hidraw2"));
    }

    void nonMatchingDeviceIsNeverOpened_data()
    {
        QTest::addColumn<int>("vendor");
        QTest::addColumn<int>("product");
        QTest::addColumn<int>("release");
        QTest::newRow("wrong vendor") << 0x0484 << 0x5750 << 0x0200;
        QTest::newRow("wrong product") << 0x0483 << 0x5751 << 0x0200;
        QTest::newRow("wrong release") << 0x0483 << 0x5750 << 0x0201;
    }

    void nonMatchingDeviceIsNeverOpened()
    {
        QFETCH(int, vendor);
        QFETCH(int, product);
        QFETCH(int, release);
        // The columns are int and braces reject a narrowing conversion, hence the casts.
        m_fake->devices = {{"/dev/hidraw4", quint16(vendor), quint16(product), quint16(release)}};
        HID_UsbTool tool;
        QVERIFY(!tool.findDevices());
        QVERIFY(!tool.connectDevice());
        // Not even a stale path that now names another device gets opened.
        g_devicePath = "/dev/hidraw4";
        QVERIFY(!tool.openDevice());
        QVERIFY(!tool.reconnectDevice());
        QVERIFY(m_fake->opened.isEmpty());
    }

    void reconnectDropsOwnClaimAndReopens()
    {
        m_fake->devices = {amp("/dev/hidraw3")};
        HID_UsbTool tool;
        QVERIFY(tool.connectDevice());
        QCOMPARE(usb().value("Path").toString(), QString("/dev/hidraw3"));
        // A claim on the only device blocks opening it, as claimOnTheOnlyDeviceOpensNothing()
        // shows, so the tool has to drop its own claim before it selects again.
        QVERIFY(tool.reconnectDevice());
        QCOMPARE(m_fake->opened, (QStringList{"/dev/hidraw3", "/dev/hidraw3"}));
        QCOMPARE(int(g_usbConnected), 1);
    }

    void hidapiRefusesAPathItDoesNotList()
    {
        // Whatever hidraw nodes this machine has, none is opened unless it
        // enumerates with the product's three ids.
        HidapiTransport hidapi;
        for (const HidDeviceInfo &info : hidapi.enumerate())
            QCOMPARE(info.vendorId, quint16(0x0483));
        // This path exists on Unix systems but is not an enumerated HID device, so the refusal
        // comes from matching and not from a missing file.
        QCOMPARE(hidapi.open("/dev/null"), HidResult::NotMatching);
        QVERIFY(!hidapi.isOpen());
        quint8 report[65] = {};
        QCOMPARE(hidapi.writeReport(report, 100), HidResult::NotOpen);
    }

    void notificationComesFromTheTransport()
    {
        HID_UsbTool tool;
        tool.registerDeviceNotification();
        QVERIFY(tool.deviceNotifier());
        // The spy counts only what is emitted after its construction, so it has to come before the
        // emit.
        QSignalSpy removed(tool.deviceNotifier(), &HidHotplugMonitor::deviceRemoved);
        emit tool.deviceNotifier()->deviceRemoved("/dev/hidraw3");
        QCOMPARE(removed.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestHidUsbTool)
#include "tst_HID_UsbTool.moc"
