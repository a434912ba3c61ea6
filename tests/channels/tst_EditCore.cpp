#include <QtTest>

#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/ParameterImage.h"

using IntList = QVector<int>;
Q_DECLARE_METATYPE(IntList)

class TestEditCore : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        initParameterImage();
        g_secondUnitModel = 0;
        setBridgePairStartsForModel(0);
        for (int o = 0; o < kOutputCount; ++o)
            g_outputLinkGroup[o] = o;
    }

    void linkedOutputs_data()
    {
        QTest::addColumn<IntList>("grouped");  // outputs put into group 100
        QTest::addColumn<quint8>("bridgeBits"); // unit 1's byte 35
        QTest::addColumn<int>("n");
        QTest::addColumn<IntList>("expected");
        QTest::newRow("alone") << IntList{} << quint8(0) << 3 << IntList{};
        QTest::newRow("group, ascending") << IntList{7, 2, 9} << quint8(0) << 7 << IntList{2, 9};
        QTest::newRow("not a member") << IntList{2, 9} << quint8(0) << 3 << IntList{};
        QTest::newRow("bridged second stands for its first")
            << IntList{0, 5} << quint8(0x04) << 0 << IntList{4};
        QTest::newRow("first and second listed once")
            << IntList{0, 4, 5} << quint8(0x04) << 0 << IntList{4};
        QTest::newRow("second of n's own pair") << IntList{4, 5, 8} << quint8(0x04) << 4 << IntList{8};
        QTest::newRow("unbridged second stays itself")
            << IntList{0, 5} << quint8(0x00) << 0 << IntList{5};
        QTest::newRow("second pair of unit 1") << IntList{1, 7} << quint8(0x08) << 1 << IntList{6};
    }
    void linkedOutputs()
    {
        QFETCH(IntList, grouped);
        QFETCH(quint8, bridgeBits);
        QFETCH(int, n);
        QFETCH(IntList, expected);
        for (int o : grouped)
            g_outputLinkGroup[o] = 100;
        g_systemBlocks[0][SystemByte::BridgeBits] = bridgeBits;
        QCOMPARE(::linkedOutputs(n), expected);
    }

    void groupZeroAndBadIndexLinkNothing()
    {
        g_outputLinkGroup[1] = 0;
        g_outputLinkGroup[2] = 0;
        QCOMPARE(::linkedOutputs(1), IntList{});
        QCOMPARE(::linkedOutputs(-1), IntList{});
        QCOMPARE(::linkedOutputs(kOutputCount), IntList{});
        QCOMPARE(linkedOutputsIn(nullptr, 1), IntList{});
    }

    void otherMembership()
    {
        int delayGroups[kOutputCount] = {};
        delayGroups[0] = delayGroups[3] = delayGroups[11] = 1;
        QCOMPARE(linkedOutputsIn(delayGroups, 3), (IntList{0, 11}));
    }
};

QTEST_GUILESS_MAIN(TestEditCore)
#include "tst_EditCore.moc"
