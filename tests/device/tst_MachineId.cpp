/*
 * Pins the format and repeatability of the machine id and the rule that hashes its two parts,
 * since a different result would give the same computer a different id.
 */
#include <QtTest>

#include "device/MachineId.h"

#include <QRegularExpression>

class TestMachineId : public QObject {
    Q_OBJECT
private slots:
    void cpuIdText()
    {
        // The leading :: is needed because this slot has the same name and hides the free
        // function.
        const QString id = ::cpuIdText();
        QVERIFY2(QRegularExpression("^[0-9A-F]{16}$").match(id).hasMatch(), qPrintable(id));
        QCOMPARE(::cpuIdText(), id);
    }

    void machineIdIsStableDigest()
    {
        const QString id = machineId();
        QVERIFY2(QRegularExpression("^[0-9a-f]{32}$").match(id).hasMatch(), qPrintable(id));
        QCOMPARE(machineId(), id);
    }

    void rule()
    {
        // MD5 of the UTF-8 bytes of the processor id followed by the UUID.
        QCOMPARE(machineIdFromParts("abc", QString()), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
        // The parts are joined without a separator, so "a" and "bc" hash the same bytes as "abc".
        QCOMPARE(machineIdFromParts("a", "bc"), machineIdFromParts("abc", QString()));
        QVERIFY(machineIdFromParts("BFEBFBFF000906EA", "X") != machineIdFromParts("X", "BFEBFBFF000906EA"));
        // Nothing from either source: the processor identification, unhashed.
        QCOMPARE(machineIdFromParts(QString(), QString()), ::cpuIdText());
    }
};

QTEST_APPLESS_MAIN(TestMachineId)
#include "tst_MachineId.moc"
