/*
 * Checks the order of the steps when the program quits or restarts. Recorded fills the callbacks
 * of a QuitSequence so that each adds a line to one list, which the tests compare with the
 * expected order. Quitting tells the launcher before the event loop ends; restarting starts the
 * new program at that point instead. The last test uses no recorder and starts a real shell
 * through restartApplication.
 */
#include "app/QuitSequence.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// A worker thread that runs until asked to stop.
class BusyThread : public QThread
{
protected:
    void run() override
    {
        while (!isInterruptionRequested())
            msleep(1);
    }
};

// Fills every step with a recorder; the worker step stops a real thread.
struct Recorded
{
    QStringList steps;
    BusyThread worker;
    bool startSucceeds = true;

    // The callbacks capture this, so the Recorded object must outlive the last step, including an
    // exit that comes later.
    QuitSequence sequence()
    {
        QuitSequence q;
        q.saveWindowState = [this] { steps << "save"; };
        q.dropDeviceClaim = [this] { steps << "drop claim"; };
        q.stopWorker = [this] {
            worker.requestInterruption();
            // Waits until run() has returned, so the launcher step can report "ended" only if it
            // comes after this one. It also lets Recorded be destroyed, as Qt aborts when a
            // running QThread is deleted.
            worker.wait();
            steps << "worker stopped";
        };
        q.tellLauncher = [this](int command) {
            steps << QStringLiteral("launcher %1 (worker %2)").arg(command).arg(worker.isFinished() ? "ended" : "running");
        };
        q.startProgram = [this](const QString &program, const QStringList &args) {
            steps << QStringLiteral("start %1 %2").arg(program, args.join('|'));
            return startSucceeds;
        };
        q.exitEventLoop = [this](int code) { steps << QStringLiteral("exit %1").arg(code); };
        return q;
    }
};

} // namespace

class tst_QuitSequence : public QObject
{
    Q_OBJECT
private slots:
    void quitSteps_data();
    void quitSteps();
    void reCheckLeavesAfter200ms();
    void restartSteps_data();
    void restartSteps();
    void restartKeepsEveryArgument();
};

void tst_QuitSequence::quitSteps_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("close button") << 0;
    QTest::newRow("software update") << 4;
    QTest::newRow("firmware update") << 5;
}

void tst_QuitSequence::quitSteps()
{
    QFETCH(int, command);
    Recorded r;
    r.worker.start();
    r.sequence().quit(command);
    QCOMPARE(r.steps, QStringList({"save", "drop claim", "worker stopped",
                                   QStringLiteral("launcher %1 (worker ended)").arg(command), "exit 0"}));
}

void tst_QuitSequence::reCheckLeavesAfter200ms()
{
    Recorded r;
    r.worker.start();
    r.sequence().quit(2);
    // For command 2 the exit is still to come when quit() returns. The temporary sequence is gone
    // by then, so the delayed exit cannot depend on it.
    QCOMPARE(r.steps.size(), 4);
    QCOMPARE(r.steps.last(), QStringLiteral("launcher 2 (worker ended)"));
    QTRY_COMPARE(r.steps.size(), 5);
    QCOMPARE(r.steps.last(), QStringLiteral("exit 0"));
}

void tst_QuitSequence::restartSteps_data()
{
    QTest::addColumn<bool>("startSucceeds");
    QTest::newRow("started") << true;
    QTest::newRow("start failed still quits") << false;
}

void tst_QuitSequence::restartSteps()
{
    QFETCH(bool, startSucceeds);
    Recorded r;
    r.startSucceeds = startSucceeds;
    r.worker.start();
    // The recorder joins the arguments with '|', so the empty fourth one shows as "7||fw" and
    // would be noticed if dropped.
    r.sequence().restart("/opt/harlo/HarloControl", {"Launcher L", "x", "7", "", "fw"});
    // The launcher is not told: the new copy keeps it.
    QCOMPARE(r.steps, QStringList({"save", "drop claim", "worker stopped",
                                   "start /opt/harlo/HarloControl Launcher L|x|7||fw", "exit 0"}));
}

void tst_QuitSequence::restartKeepsEveryArgument()
{
    // A real detached start: the shell writes each argument it got on a line.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath("args");
    const QStringList args = {"Launcher window", "", "say \"hi\"", "7", "tab\there"};
    // After -c and the script, the shell takes the next word as $0, here the output path, so $#
    // counts just the five arguments. Writing to a .part file and renaming it means the file
    // exists only once it is complete.
    QStringList shellArgs = {"-c", "printf '%s\\n' \"$#\" \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0\"", out};
    shellArgs += args;
    QVERIFY(restartApplication("/bin/sh", shellArgs));

    QTRY_VERIFY(QFile::exists(out));
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    QCOMPARE(lines.first(), QString::number(args.size()));
    // The text ends in a newline, so split() adds an empty last entry; mid() takes exactly the
    // five lines after the count.
    QCOMPARE(lines.mid(1, args.size()), args);
}

QTEST_GUILESS_MAIN(tst_QuitSequence)
#include "tst_QuitSequence.moc"
