// Logout, kill and Ctrl+C: the signal reaches the event loop as a Qt signal,
// and the real program against the simulator leaves through its quit order.

#include "app/LauncherLink.h"
#include "app/QuitSignalNotifier.h"
#include "device/GlobalConstants.h"
#include "tests/support/FakeLauncher.h"

#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

class tst_QuitSignalNotifier : public QObject
{
    Q_OBJECT
private slots:
    void signalArrivesInTheEventLoop_data();
    void signalArrivesInTheEventLoop();
    void runningProgramQuitsInOrder_data();
    void runningProgramQuitsInOrder();
};

void tst_QuitSignalNotifier::signalArrivesInTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void tst_QuitSignalNotifier::signalArrivesInTheEventLoop()
{
    QFETCH(int, signalNumber);
    // Must exist before the first raise(): the default action of these three signals ends the
    // process, and the test run with it.
    QuitSignalNotifier notifier;
    QVERIFY(notifier.isInstalled());
    QSignalSpy spy(&notifier, &QuitSignalNotifier::quitRequested);
    // Two in a row: both are reported, neither ends the process.
    QCOMPARE(raise(signalNumber), 0);
    QCOMPARE(raise(signalNumber), 0);
    // The report comes through the event loop, so it is not there yet when raise() returns. A
    // count of 2 shows that two quick signals are not merged into one.
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), signalNumber);
}

void tst_QuitSignalNotifier::runningProgramQuitsInOrder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("message");
    // Launcher texts Qt would take as its own options.
    QTest::newRow("title -reverse") << QStringList{"-reverse", "unused", "7", "sw", "fw"} << "-reverse"
                                    << QByteArray("7__MR__close");
    // The title is the first argument and the id the third, so "-style" opens the message. Had Qt
    // removed its options from the list, fewer than five arguments would remain and nothing would
    // be sent.
    QTest::newRow("-platformpluginpath x")
        << QStringList{"-platformpluginpath", "x", "-style", "sw", "fw"} << "-platformpluginpath"
        << QByteArray("-style__MR__close");
}

void tst_QuitSignalNotifier::runningProgramQuitsInOrder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, title);
    QFETCH(QByteArray, message);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString config = work.filePath("config");
    const QString runtime = work.filePath("run");
    QVERIFY(QDir().mkpath(runtime));
    // A runtime directory has to be open to its owner alone, and Qt checks these permissions
    // before it uses one.
    QVERIFY(chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
    // The launcher listens where the program will look.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    FakeLauncher launcher(title, false);
    QVERIFY(launcher.listening());

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HARLO_DEVICE", "simulator");
    // A fresh folder keeps the user's own settings out of it, and no claim from an earlier run can
    // end the wait below too early.
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("XDG_RUNTIME_DIR", runtime);
    program.setProcessEnvironment(env);
    // Error output is merged in, so the failure messages below show what the program printed on
    // either channel.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(HARLO_PROGRAM, arguments);
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    const QString store = config + "/" + g_settingsOrganisation + "/";
    // A new QSettings on each call picks up what the other process has written since.
    const auto claim = [&] { return QSettings(store + "USB.conf", QSettings::IniFormat).value("Path").toString(); };
    // The first connect comes 1.5 s after start; the claim names the device.
    QTRY_VERIFY2_WITH_TIMEOUT(!claim().isEmpty() || program.state() != QProcess::Running, "no device claim", 60000);
    // The wait above also ends when the program dies, to avoid sitting out the full minute; this
    // tells the two outcomes apart.
    QVERIFY2(program.state() == QProcess::Running, program.readAll().constData());

    QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
    QVERIFY(program.waitForFinished(60000));
    const QByteArray output = program.readAll();
    // A process ended by the signal itself counts as CrashExit, so NormalExit shows that SIGTERM
    // was turned into an ordinary quit.
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, output.constData());
    QVERIFY2(program.exitCode() == 0, output.constData());

    // What the quit steps leave behind: the device claim dropped, the window geometry saved and
    // the launcher told.
    QVERIFY(claim().isEmpty());
    QVERIFY(!QSettings(store + "Setting.conf", QSettings::IniFormat).value("geometry").toByteArray().isEmpty());
    // waitForFinished() does not run this process's event loop, so the message may still be
    // waiting in the socket until QTRY lets the launcher read it.
    QTRY_COMPARE(launcher.messages, QList<QByteArray>{message});
}

QTEST_GUILESS_MAIN(tst_QuitSignalNotifier)
#include "tst_QuitSignalNotifier.moc"
