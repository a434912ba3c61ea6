#include "device/GlobalConstants.h"
#include "device/LauncherArguments.h"

#include <QtTest>

class tst_LauncherArguments : public QObject
{
    Q_OBJECT
private slots:
    void arguments_data();
    void arguments();
};

void tst_LauncherArguments::arguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("expected"); // title, id, software, firmware

    const QString prog = QStringLiteral("HarloControl");
    QTest::newRow("exactly five") << QStringList{prog, "Launcher", "unused", "ID7", "sw", "fw"}
                                  << QStringList{"Launcher", "ID7", "sw", "fw"};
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

QTEST_APPLESS_MAIN(tst_LauncherArguments)
#include "tst_LauncherArguments.moc"
