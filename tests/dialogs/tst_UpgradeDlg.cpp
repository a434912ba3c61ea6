// The firmware file dialog: the remembered file, browsing through the
// file-dialog hook, the confirm checks and the 2000 ms hold, dragging, and
// that it leaves the locale codec alone.
#include "dialogs/UpgradeDlg.h"

#include "app/SetLanguage.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/SettingsStore.h"
#include "tests/TestSupport.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/WidgetTest.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

// Drives the firmware file dialog through child widgets found by object name, then compares the
// dialog, the firmware path globals, the settings file and the recorded message boxes. Qt Test
// runs initTestCase once and init before every test row, so each row starts with no remembered
// file, an existing folder and an empty message log. Entries written to the settings file are not
// reset in between. A test that clicks browse first creates a FileDialogRecorder, which takes the
// request and gives the answer.
class tst_UpgradeDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void showsTheRememberedFile();
    void browse();
    void browseCancelled();
    void missingFolderStartsAtRoot();
    void confirm_data();
    void confirm();
    void confirmHoldsTwoSeconds();
    void dragOnlyFromTheTopBand();
    void browseCaptionFits_data();
    void browseCaptionFits();

private:
    TestSettingsDir m_settings;
    QTemporaryDir m_dir;
    MsgBoxRecorder m_box;
};

void tst_UpgradeDlg::initTestCase()
{
    QVERIFY(m_settings.isValid());
    startWidgetTests();
    // A fixed codec gives showsTheRememberedFile a known name to compare with, whatever the locale
    // of the machine.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

void tst_UpgradeDlg::init()
{
    g_firmwareFilePath.clear();
    // This folder exists, so browsing starts in it; missingFolderStartsAtRoot swaps it for one
    // that does not.
    g_firmwareFolder = m_dir.path();
    // The recorder lives as long as the test object, so calls left from an earlier row would upset
    // the count of 1 in confirm.
    m_box.calls.clear();
}

void tst_UpgradeDlg::showsTheRememberedFile()
{
    g_firmwareFilePath = QStringLiteral("/data/固件/harlo.bin");
    UpgradeDlg d;
    QCOMPARE(d.findChild<QLineEdit *>("m_EHexFile")->text(), g_firmwareFilePath);
    // No switch of the process-wide codec: non-ASCII paths stay readable.
    QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
    // isVisibleTo tells whether the button would show if the dialog did, so the check works
    // although d is never shown.
    QVERIFY(!d.findChild<QWidget *>("QB_CloseDlg")->isVisibleTo(&d));
}

void tst_UpgradeDlg::browse()
{
    // The space and the non-ASCII letters have to survive the way through path(), the global and
    // the settings file.
    const QString chosen = m_dir.filePath(QStringLiteral("固件 v2.bin"));
    FileDialogRecorder files;
    // The answer has to be in place before the click, since the request is already made and
    // answered when mouseClick returns.
    files.answer(chosen);
    UpgradeDlg d;
    d.show();
    QTest::mouseClick(d.findChild<QPushButton *>("m_bBrowse"), Qt::LeftButton);
    QCOMPARE(files.requests.size(), 1);
    QCOMPARE(files.requests.first().caption, QStringLiteral("请选择固件文件"));
    QCOMPARE(files.requests.first().folder, m_dir.path());
    QCOMPARE(files.requests.first().filter, QStringLiteral("files(*.bin);;All files (*.*)"));
    QCOMPARE(d.path(), chosen);
    QCOMPARE(g_firmwareFilePath, chosen);
    QCOMPARE(g_firmwareFolder, m_dir.path());
    // Opened after the click, so it reads what the dialog stored: the full path under one key, the
    // folder alone under the other.
    SettingsStore store(g_keyPcFile);
    QCOMPARE(store.readText(g_keyHexName), chosen);
    QCOMPARE(store.readText(g_keyHexPath), m_dir.path());
}

void tst_UpgradeDlg::browseCancelled()
{
    g_firmwareFilePath = QStringLiteral("/old.bin");
    // The global and the stored entry both get a value first, so a cancel that overwrote either
    // with an empty path would show.
    SettingsStore(g_keyPcFile).settings().setValue(g_keyHexName, QStringLiteral("/old.bin"));
    FileDialogRecorder files;   // answers nothing: cancelled
    UpgradeDlg d;
    QTest::mouseClick(d.findChild<QPushButton *>("m_bBrowse"), Qt::LeftButton);
    QCOMPARE(files.requests.size(), 1);
    QCOMPARE(d.path(), QStringLiteral("/old.bin"));
    QCOMPARE(g_firmwareFilePath, QStringLiteral("/old.bin"));
    QCOMPARE(SettingsStore(g_keyPcFile).readText(g_keyHexName), QStringLiteral("/old.bin"));
}

void tst_UpgradeDlg::missingFolderStartsAtRoot()
{
    // Nothing creates this path inside the temporary directory, so it is missing for certain.
    g_firmwareFolder = m_dir.filePath(QStringLiteral("gone"));
    FileDialogRecorder files;
    UpgradeDlg d;
    QTest::mouseClick(d.findChild<QPushButton *>("m_bBrowse"), Qt::LeftButton);
    QCOMPARE(files.requests.first().folder, QStringLiteral("/"));
    // The fallback also replaces the remembered folder, even though the recorder gives no answer
    // and no file is chosen.
    QCOMPARE(g_firmwareFolder, QStringLiteral("/"));
}

void tst_UpgradeDlg::confirm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");
    QTest::newRow("empty") << QString() << QStringLiteral("请选择固件文件") << 1;
    QTest::newRow("no such file") << QStringLiteral("/no/such/file.bin") << QStringLiteral("没有固件文件打开") << 2;
}

void tst_UpgradeDlg::confirm()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, kind);
    UpgradeDlg d;
    d.findChild<QLineEdit *>("m_EHexFile")->setText(typed);
    auto *ok = d.findChild<QPushButton *>("QButton_Upgrade");
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(m_box.calls.size(), 1);
    QCOMPARE(m_box.last().text, message);
    QCOMPARE(m_box.last().kind, kind);
    QCOMPARE(m_box.last().ms, 2200);
    // A refused path leaves the button usable, so the user can correct the field and try again.
    // Only an accepted path starts the hold that disables it.
    QVERIFY(ok->isEnabled());
}

void tst_UpgradeDlg::confirmHoldsTwoSeconds()
{
    // A typed path that exists is handed on but not remembered.
    const QString typed = m_dir.filePath(QStringLiteral("typed.bin"));
    QFile f(typed);
    // The file has to exist before the click, or confirming would end in the "no such file"
    // message instead of the hold.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("WMCU");
    f.close();
    UpgradeDlg d;
    d.findChild<QLineEdit *>("m_EHexFile")->setText(typed);
    auto *ok = d.findChild<QPushButton *>("QButton_Upgrade");
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(m_box.calls.isEmpty());
    // The click returns with the hold still running, and the button comes back only while the
    // event loop turns, which the QTRY wait below takes care of.
    QVERIFY(!ok->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(ok->isEnabled(), 3000);
    // The lower bound sits 100 ms under the nominal 2000 because a coarse Qt timer may fire up to
    // 5% early. The 3000 ms above leaves room for a slow machine.
    QVERIFY(t.elapsed() >= 1900);
    QVERIFY(g_firmwareFilePath.isEmpty());
}

void tst_UpgradeDlg::dragOnlyFromTheTopBand()
{
    UpgradeDlg d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QPoint start = d.pos();
    // y = 30 lies below the band that starts a drag, y = 10 further down lies within it.
    QTest::mousePress(&d, Qt::LeftButton, Qt::NoModifier, QPoint(200, 30));
    // Built by hand so that the move carries the held left button, along with a global position
    // that matches the local one.
    QMouseEvent move(QEvent::MouseMove, QPointF(260, 80), QPointF(d.mapToGlobal(QPoint(260, 80))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &move);
    // Ends the first attempt, so that the second press does not arrive with the button still down.
    QTest::mouseRelease(&d, Qt::LeftButton, Qt::NoModifier, QPoint(260, 80));
    QCOMPARE(d.pos(), start);

    QTest::mousePress(&d, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    QMouseEvent move2(QEvent::MouseMove, QPointF(260, 60), QPointF(d.mapToGlobal(QPoint(260, 60))), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &move2);
    // The window follows the pointer's way from (200, 10) to (260, 60), which is 60 right and 50
    // down.
    QCOMPARE(d.pos(), start + QPoint(60, 50));
}

void tst_UpgradeDlg::browseCaptionFits_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("language");
    QTest::newRow("1.0 Chinese") << 1.0f << 2;
    QTest::newRow("1.0 English") << 1.0f << 1;
    QTest::newRow("0.75 Chinese") << 0.75f << 2;
    QTest::newRow("0.75 English") << 0.75f << 1;
}

void tst_UpgradeDlg::browseCaptionFits()
{
    QFETCH(float, scale);
    QFETCH(int, language);
    // Scale and language are set before the dialog is built, so its whole construction runs under
    // the row's values.
    g_uiScale = scale;
    SetLanguage::instance()->setLanguage(language);
    // Problems are collected instead of verified on the spot: a failing QVERIFY2 returns from the
    // test at once and would skip the two resets below. Leaving the lambda also destroys the
    // dialog before the language changes back.
    const QStringList problems = [] {
        UpgradeDlg d;
        auto *browse = d.findChild<myPushButton *>(QStringLiteral("m_bBrowse"));
        auto *edit = d.findChild<QLineEdit *>(QStringLiteral("m_EHexFile"));
        QStringList found = LayoutChecks::captionFits(browse);
        // Beside the path field, inside the dialog.
        if (browse->geometry().intersects(edit->geometry()) || browse->geometry().right() >= d.width())
            found << QStringLiteral("browse button at %1,%2 %3x%4").arg(browse->x()).arg(browse->y())
                         .arg(browse->width()).arg(browse->height());
        return found;
    }();
    // init does not touch these two, so they are put back here, ahead of the check that may
    // return.
    SetLanguage::instance()->setLanguage(2);
    g_uiScale = 1.0f;
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

QTEST_MAIN(tst_UpgradeDlg)
#include "tst_UpgradeDlg.moc"
