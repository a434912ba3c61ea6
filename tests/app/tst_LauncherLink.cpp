/*
 * Checks what the program tells its launcher over a local socket: the bytes of each command, the
 * socket name made from the launcher's title, when nothing is sent, and how long a send may block.
 * send() is given title and bytes directly, while sendCommand() relies on the LauncherArguments
 * applied before it. Those arguments stay applied after a test, so they are reset after each one.
 * FakeLauncher is the receiving end, and its messages are awaited with QTRY macros because they
 * need the event loop to run.
 */
#include "app/LauncherLink.h"
#include "device/GlobalConstants.h"
#include "device/LauncherArguments.h"
#include "tests/support/FakeLauncher.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Laid out like a command line: the program name, then five arguments, with the title first and
// the id third.
QStringList launcherArgs(const QString &title, const QString &id)
{
    return {QStringLiteral("HarloControl"), title, QStringLiteral("unused"), id, QStringLiteral("sw"),
            QStringLiteral("fw")};
}

} // namespace

class tst_LauncherLink : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void commandBytes_data();
    void commandBytes();
    void serverNameIsOneSafeLocalName_data();
    void serverNameIsOneSafeLocalName();
    void serverNameFollowsTheDocumentedRule();
    void launcherReceivesExactBytes();
    void argumentCountDecidesWhetherAnythingIsSent_data();
    void argumentCountDecidesWhetherAnythingIsSent();
    void noListenerMeansNoWait();
    void stalledListenerHoldsOnlyUntilTheLimit();
};

void tst_LauncherLink::cleanup()
{
    LauncherArguments().apply();
}

void tst_LauncherLink::commandBytes_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("bytes");

    // The id, the separator and the command text: 1 + 6 + 5 = 12 bytes.
    QTest::newRow("close, 12 bytes") << "7" << 0 << QByteArray("7__MR__close");
    QTest::newRow("serial") << "7" << 1 << QByteArray("7__MR__SN123");
    QTest::newRow("re-check") << "7" << 2 << QByteArray("7__MR__new_model_recheck_sn");
    QTest::newRow("not supported") << "7" << 3 << QByteArray("7__MR__not_support_model");
    QTest::newRow("software update") << "id9" << 4 << QByteArray("id9__MR__upgrade__Harlo");
    QTest::newRow("firmware update") << "id9" << 5 << QByteArray("id9__MR__firewareupgrade__Harlo");
    // A number without a command gives an empty text, so the message stops after the separator.
    QTest::newRow("unknown command") << "7" << 6 << QByteArray("7__MR__");
    // The id travels as UTF-8: three characters become nine bytes.
    QTest::newRow("UTF-8 id") << QStringLiteral("启动器") << 0 << QByteArray("\xe5\x90\xaf\xe5\x8a\xa8\xe5\x99\xa8__MR__close");
}

void tst_LauncherLink::commandBytes()
{
    QFETCH(QString, id);
    QFETCH(int, command);
    QFETCH(QByteArray, bytes);
    const QByteArray got = LauncherLink::messageBytes(id, LauncherLink::commandText(command, g_productName, "SN123"));
    QCOMPARE(got, bytes);
    // The length alone ends a message; a C string terminator must not be sent along.
    QVERIFY(!got.endsWith('\0'));
}

void tst_LauncherLink::serverNameIsOneSafeLocalName_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "Launcher";
    QTest::newRow("path parts") << "../../tmp/x";
    QTest::newRow("absolute path") << "/run/user/other";
    QTest::newRow("blanks and quotes") << "My \"Launcher\" \t 1";
    QTest::newRow("Chinese") << QStringLiteral("启动器窗口");
}

void tst_LauncherLink::serverNameIsOneSafeLocalName()
{
    QFETCH(QString, title);
    const QString name = LauncherLink::serverName(title);
    // The pattern is anchored at both ends, so a slash or blank from the title cannot reach the
    // name and lead the socket to another folder.
    QVERIFY2(QRegularExpression("^harlo-launcher-[0-9a-f]{40}$").match(name).hasMatch(), qPrintable(name));
    // Program and launcher each work out the name on their own, so the same title must give the
    // same name each time.
    QCOMPARE(LauncherLink::serverName(title), name);
    QVERIFY(LauncherLink::serverName(title + "x") != name);

    FakeLauncher launcher(title);
    QVERIFY(launcher.listening());
    QVERIFY(LauncherLink::send(title, "7__MR__close"));
    QTRY_COMPARE(launcher.messages, QList<QByteArray>{"7__MR__close"});
}

// The name a launcher computes from the README's rule, with the hash worked
// out outside the program; the folder the socket lives in may change.
void tst_LauncherLink::serverNameFollowsTheDocumentedRule()
{
    const QString title = QStringLiteral("Harlo Launcher 启动器");
    // The test above accepts any 40 hex digits; this fixed value also pins the hash and the
    // encoding of the title. A change here would cut off launchers that follow the old rule.
    QCOMPARE(QFileInfo(LauncherLink::serverName(title)).fileName(),
             QStringLiteral("harlo-launcher-d0eac8c6182783eed04cbbe218b30e1a83c2f532"));
}

void tst_LauncherLink::launcherReceivesExactBytes()
{
    FakeLauncher launcher("L");
    QVERIFY(launcher.listening());
    LauncherArguments::fromArguments(launcherArgs("L", "7")).apply();

    QVERIFY(LauncherLink::sendCommand(LauncherCommand::Close));
    QVERIFY(LauncherLink::sendCommand(LauncherCommand::SoftwareUpgrade));
    QVERIFY(LauncherLink::sendCommand(LauncherCommand::FirmwareUpgrade));
    // Three sends in a row must arrive as three messages in order, not run together into one.
    QTRY_COMPARE(launcher.messages.size(), 3);
    QCOMPARE(launcher.messages.at(0), QByteArray("7__MR__close"));
    QCOMPARE(launcher.messages.at(0).size(), 12);
    QCOMPARE(launcher.messages.at(1), QByteArray("7__MR__upgrade__Harlo"));
    QCOMPARE(launcher.messages.at(2), QByteArray("7__MR__firewareupgrade__Harlo"));
}

void tst_LauncherLink::argumentCountDecidesWhetherAnythingIsSent_data()
{
    QTest::addColumn<int>("dropOrAdd");
    QTest::addColumn<bool>("sent");
    // The value is the change to the argument list: -1 drops the last argument, 1 appends one, 0
    // leaves the five as they are.
    QTest::newRow("five arguments") << 0 << true;
    QTest::newRow("four arguments") << -1 << false;
    QTest::newRow("six arguments") << 1 << false;
}

void tst_LauncherLink::argumentCountDecidesWhetherAnythingIsSent()
{
    QFETCH(int, dropOrAdd);
    QFETCH(bool, sent);
    FakeLauncher launcher("L");
    QVERIFY(launcher.listening());
    QStringList args = launcherArgs("L", "7");
    if (dropOrAdd < 0)
        args.removeLast();
    else if (dropOrAdd > 0)
        args.append("extra");
    LauncherArguments::fromArguments(args).apply();

    QCOMPARE(LauncherLink::sendCommand(LauncherCommand::Close), sent);
    if (sent) {
        QTRY_COMPARE(launcher.messages, QList<QByteArray>{"7__MR__close"});
    } else {
        // Gives a message that was sent by mistake time to arrive; checking at once would pass
        // while it was still on its way.
        QTest::qWait(50);
        QVERIFY(launcher.messages.isEmpty());
    }
}

void tst_LauncherLink::noListenerMeansNoWait()
{
    const QString title = "nobody listens here";
    // A socket file left by a crashed run would otherwise still occupy the name.
    QLocalServer::removeServer(LauncherLink::serverName(title));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!LauncherLink::send(title, "7__MR__close", 60000));
    // Far below the limit given: a missing launcher is seen at once.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

void tst_LauncherLink::stalledListenerHoldsOnlyUntilTheLimit()
{
    // Listens but never accepts or reads: a message far larger than the
    // socket buffers cannot be written, and the sender gives up.
    const QString title = "stalled";
    const QString name = LauncherLink::serverName(title);
    QLocalServer::removeServer(name);
    QLocalServer server;
    QVERIFY(server.listen(name));
    QElapsedTimer clock;
    clock.start();
    // 16 MiB against a limit of 300 ms. The bound of 10 s below is loose on purpose, so that a
    // slow machine does not fail the test while an endless wait still does.
    QVERIFY(!LauncherLink::send(title, QByteArray(16 * 1024 * 1024, 'x'), 300));
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_GUILESS_MAIN(tst_LauncherLink)
#include "tst_LauncherLink.moc"
