/*
 * Tests how a launcher's command line becomes the four launcher globals and how much of it Qt gets
 * to see. copyArgv() turns the raw arguments into a string list, qtArgumentCount() tells how many
 * of them go to Qt, fromArguments() picks out the fields and apply() stores them in the globals.
 * Six entries, program name included, make a launcher start; the shorter and longer lists tested
 * here leave the fields empty.
 */
#include "device/GlobalConstants.h"
#include "device/LauncherArguments.h"

#include <QtTest>

class tst_LauncherArguments : public QObject
{
    Q_OBJECT
private slots:
    void arguments_data();
    void arguments();
    void argvCopyKeepsOptionLikeTexts_data();
    void argvCopyKeepsOptionLikeTexts();
};

void tst_LauncherArguments::arguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("expected"); // title, id, software, firmware

    const QString prog = QStringLiteral("HarloControl");
    // Entry 1 is the title, entry 2 is ignored, and entries 3 to 5 are the id, software and
    // firmware texts.
    QTest::newRow("exactly five") << QStringList{prog, "Launcher", "unused", "ID7", "sw", "fw"}
                                  << QStringList{"Launcher", "ID7", "sw", "fw"};
    // Empty entries still count towards the six, so title and id are taken over as usual.
    QTest::newRow("empty values kept empty") << QStringList{prog, "Launcher", "x", "ID7", "", ""}
                                             << QStringList{"Launcher", "ID7", "", ""};
    QTest::newRow("four") << QStringList{prog, "Launcher", "unused", "ID7", "sw"}
                          << QStringList{"", "", "", ""};
    QTest::newRow("six") << QStringList{prog, "Launcher", "unused", "ID7", "sw", "fw", "extra"}
                         << QStringList{"", "", "", ""};
    QTest::newRow("none") << QStringList{prog} << QStringList{"", "", "", ""};
    QTest::newRow("empty list") << QStringList{} << QStringList{"", "", "", ""};
}

void tst_LauncherArguments::arguments()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, expected);

    // Left-overs from an earlier run must not survive apply().
    g_launcherWindowTitle = g_launcherId = g_softwareUpdateArg = g_firmwareUpdateArg = QStringLiteral("old");
    LauncherArguments::fromArguments(args).apply();
    QCOMPARE((QStringList{g_launcherWindowTitle, g_launcherId, g_softwareUpdateArg, g_firmwareUpdateArg}),
             expected);
}

void tst_LauncherArguments::argvCopyKeepsOptionLikeTexts_data()
{
    QTest::addColumn<QByteArrayList>("argv");
    QTest::addColumn<int>("qtCount");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("id");
    // Qt takes options such as -reverse out of the arguments it is given. With a count of 1 it
    // sees just the program name, and the title survives.
    QTest::newRow("title -reverse") << QByteArrayList{"HarloControl", "-reverse", "u", "7", "sw", "fw"} << 1
                                    << "-reverse" << "7";
    QTest::newRow("-platformpluginpath x")
        << QByteArrayList{"HarloControl", "-platformpluginpath", "x", "-style", "sw", "fw"} << 1
        << "-platformpluginpath" << "-style";
    QTest::newRow("UTF-8 title") << QByteArrayList{"HarloControl", "\xe5\x90\xaf\xe5\x8a\xa8", "u", "7", "", ""} << 1
                                 << QStringLiteral("启动") << "7";
    // Not a launcher start: Qt gets every argument, as for any Qt program.
    QTest::newRow("own start with a Qt option") << QByteArrayList{"HarloControl", "-reverse"} << 2 << "" << "";
    QTest::newRow("no arguments") << QByteArrayList{"HarloControl"} << 1 << "" << "";
}

void tst_LauncherArguments::argvCopyKeepsOptionLikeTexts()
{
    QFETCH(QByteArrayList, argv);
    QFETCH(int, qtCount);
    QFETCH(QString, title);
    QFETCH(QString, id);
    // Holds pointers into the byte arrays of argv, so argv must stay alive and unchanged while raw
    // is in use.
    QVector<const char *> raw;
    for (const QByteArray &a : argv)
        raw << a.constData();
    // Ends the array with a null pointer, as main() receives it; the count passed to copyArgv()
    // leaves it out.
    raw << nullptr;
    const QStringList copy = LauncherArguments::copyArgv(argv.size(), raw.constData());
    QCOMPARE(copy.size(), argv.size());
    QCOMPARE(LauncherArguments::qtArgumentCount(copy), qtCount);
    const LauncherArguments launcher = LauncherArguments::fromArguments(copy);
    QCOMPARE(launcher.windowTitle, title);
    QCOMPARE(launcher.launcherId, id);
}

QTEST_APPLESS_MAIN(tst_LauncherArguments)
#include "tst_LauncherArguments.moc"
