// The about box: the values it shows, which update buttons the launcher
// arguments allow, and what each button hands on.
#include "dialogs/AboutDlg.h"

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "tests/TestSupport.h"
#include "tests/support/WidgetTest.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>

// Qt runs initTestCase once and init before each test and each data row. The dialog takes its
// values from globals, so a test sets those first and builds its AboutDlg afterwards.
class tst_AboutDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void buttonsByLauncherArguments_data();
    void buttonsByLauncherArguments();
    void values();
    void serialNumberReplacesTheProduct();
    void maskedMachineId_data();
    void maskedMachineId();
    void buttons_data();
    void buttons();

private:
    // Lives as long as the test object. If it is not valid, initTestCase fails and no test runs.
    TestSettingsDir m_settings;
};

void tst_AboutDlg::initTestCase()
{
    QVERIFY(m_settings.isValid());
    startWidgetTests();
}

void tst_AboutDlg::init()
{
    // Held to the end of init, so the image and the three strings are reset under one lock.
    LinkDataGuard guard;
    initParameterImage();
    g_softwareUpdateArg.clear();
    g_firmwareUpdateArg.clear();
    g_deviceVersion.clear();
}

void tst_AboutDlg::buttonsByLauncherArguments_data()
{
    QTest::addColumn<QString>("software");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<bool>("softwareShown");
    QTest::addColumn<bool>("onlineShown");
    QTest::newRow("no launcher") << QString() << QString() << false << false;
    // A software argument alone shows only the software button. The online firmware button appears
    // in the row where both arguments are set.
    QTest::newRow("software only") << QStringLiteral("sw") << QString() << true << false;
    QTest::newRow("both") << QStringLiteral("sw") << QStringLiteral("fw") << true << true;
}

void tst_AboutDlg::buttonsByLauncherArguments()
{
    QFETCH(QString, software);
    QFETCH(QString, firmware);
    QFETCH(bool, softwareShown);
    QFETCH(bool, onlineShown);
    g_softwareUpdateArg = software;
    g_firmwareUpdateArg = firmware;
    AboutDlg d;
    // The dialog is never shown here, so isVisible would be false for each button. isVisibleTo
    // tells whether the button would appear once its dialog does.
    QCOMPARE(d.findChild<QWidget *>("QBtn_Software")->isVisibleTo(&d), softwareShown);
    QCOMPARE(d.findChild<QWidget *>("QBtn_Fireware_Online")->isVisibleTo(&d), onlineShown);
    QVERIFY(d.findChild<QWidget *>("QBtn_Fireware_Local")->isVisibleTo(&d));
}

void tst_AboutDlg::values()
{
    AboutDlg d;
    // findChild returns null for an unknown object name, so the names used here must match the
    // dialog's exactly.
    auto text = [&](const char *name) { return d.findChild<QLabel *>(name)->text(); };
    QCOMPARE(text("label_MacModel"), g_productName);   // no serial before a device was read
    QCOMPARE(text("QLabel_About_softwareVersion"), QStringLiteral("LVRS-CV1.04"));
    QCOMPARE(text("QLabel_About_DrivceVersion"), QString());
    QCOMPARE(text("QLabel_About_AIDTXT"), g_presetBrandCode);
    // The machine id is not set by the test, so only the mask in the label is checked.
    QVERIFY(text("label_MACID").contains(QStringLiteral("***")));
    QVERIFY(!d.findChild<QLabel *>("label_LOGO")->pixmap()->isNull());
}

void tst_AboutDlg::serialNumberReplacesTheProduct()
{
    {
        LinkDataGuard guard;
        const QByteArray serial("SN-2024-0042");
        // Copies the 12 characters without a terminator. The guard ends with this block, before
        // the dialog is built.
        std::memcpy(g_systemBlocks[0].bytes + SystemByte::SerialNumber, serial.constData(), size_t(serial.size()));
    }
    g_deviceVersion = QStringLiteral("KVRS-CV1.00");
    AboutDlg d;
    // The serial text takes the place of the product name and keeps its leading space.
    QCOMPARE(d.findChild<QLabel *>("label_MacModel")->text(), QStringLiteral(" (S/N: SN-2024-0042)"));
    QCOMPARE(d.findChild<QLabel *>("QLabel_About_DrivceVersion")->text(), QStringLiteral("KVRS-CV1.00"));
}

void tst_AboutDlg::maskedMachineId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("shown");
    // The first six and the last six characters stay around the three stars, so the 20 in the
    // middle of a 32-character id are hidden.
    QTest::newRow("md5") << QStringLiteral("0123456789abcdef0123456789abcdef") << QStringLiteral("012345***abcdef");
    // Shorter than 12: the two parts overlap.
    QTest::newRow("short") << QStringLiteral("abcdefgh") << QStringLiteral("abcdef***cdefgh");
}

void tst_AboutDlg::maskedMachineId()
{
    QFETCH(QString, id);
    QFETCH(QString, shown);
    QCOMPARE(AboutDlg::maskedMachineId(id), shown);
}

void tst_AboutDlg::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("command");   // 0: sig_Upgrade
    QTest::newRow("local") << QStringLiteral("QBtn_Fireware_Local") << 0;
    // 4 and 5 are the values sig_SoftwareUpgrade must carry. The local button uses the other
    // signal.
    QTest::newRow("software") << QStringLiteral("QBtn_Software") << 4;
    QTest::newRow("online") << QStringLiteral("QBtn_Fireware_Online") << 5;
}

void tst_AboutDlg::buttons()
{
    QFETCH(QString, button);
    QFETCH(int, command);
    // Both arguments are set so that all three buttons are available to click, whichever row runs.
    g_softwareUpdateArg = g_firmwareUpdateArg = QStringLiteral("x");
    AboutDlg d;
    // The spies are attached before the click, because signals sent earlier are not recorded.
    QSignalSpy upgrade(&d, &AboutDlg::sig_Upgrade);
    QSignalSpy software(&d, &AboutDlg::sig_SoftwareUpgrade);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTest::mouseClick(d.findChild<QPushButton *>(button), Qt::LeftButton);
    // A click also closes the dialog, and the checks below make sure that just one of the two
    // signals went out, once.
    QVERIFY(!d.isVisible());
    if (command == 0) {
        QCOMPARE(upgrade.count(), 1);
        QCOMPARE(software.count(), 0);
    } else {
        QCOMPARE(upgrade.count(), 0);
        QCOMPARE(software.count(), 1);
        QCOMPARE(software.first().first().toInt(), command);
    }
}

// Widgets need the application object this macro creates.
QTEST_MAIN(tst_AboutDlg)
#include "tst_AboutDlg.moc"
