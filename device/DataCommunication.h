#pragma once
// The device-link worker thread. It repeats one transfer cycle: send the
// head of the send queue, read and handle the reply, pause 20 ms; with an
// empty queue the change scanner runs instead. The object lives in the GUI
// thread and is never moved, so its request slots run there; only run()
// (cycle, scanner, reply storing) runs in the worker thread.
//
// Locking: the worker takes g_linkDataLock only while it copies the head
// frame, scans, and checks, stores and pops a reply. GUI-thread members
// (request slots, stop, markPresetCustom, setMainOutput, readDeviceVersion,
// unsentWrites) take a LinkDataGuard.

#include "device/BufDataProce.h"
#include "device/LinkConfig.h"

class ByteQueue;

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QVector>

#include <atomic>

class HidTransport;

class DataCommunication : public QThread {
    Q_OBJECT
public:
    static constexpr int ChunkSize = LinkConfig::reportDataSize;
    static constexpr int ReplyBufferSize = 400;
    // Payload position in the reply buffer (which starts at the 0xEE byte).
    static constexpr int ReplyPayloadOffset = 11;

    explicit DataCommunication(QObject *parent = nullptr);
    ~DataCommunication() override;

    // GUI thread: empties the send queue and both tag lists; no further cycle runs.
    void stop();
    // Removes the head of the send queue and of both tag lists.
    static void popHead();
    // The last progress tag the last bulk sequence handed out.
    int queuedFrameCount() const { return m_progressCounter; }
    // Queues the firmware identifier read of a unit; for unit 1 the queue
    // is emptied first.
    bool readDeviceVersion(int unit);
    // After an edit that changes the sound (or when forced): the live preset
    // becomes "Custom" and its name is sent.
    void markPresetCustom(bool force);
    // Main output on or off on every unit, as the next progress step.
    void setMainOutput(bool on);
    // A bulk transfer that changes what the unit holds. While frames up to
    // its last one are still unanswered, a lost link leaves the unit (or the
    // slot) part old, part new, and with main output off when the transfer
    // switched it off first.
    struct Transfer {
        enum class Kind { SlotSave, SlotRecall, SceneFile, DeviceFile };
        Kind kind = Kind::SlotSave;
        int group = 0;   // the slot of a save or recall
    };
    // Those transfers not yet through, in the order they were queued.
    QVector<Transfer> unfinishedTransfers() const;
    // What the unit has yet to take (GUI thread). `changes`: the scanner's
    // differences and flags still to find, and the untagged writes queued
    // for them; `bulk`: the queued writes of a bulk transfer, whose progress
    // tags report themselves. Requests the scanner has raised and the
    // request slots have not built yet are built first, so none is missed.
    struct UnsentWrites {
        int changes = 0;
        int bulk = 0;
        int total() const { return changes + bulk; }
    };
    UnsentWrites unsentWrites();
    // Read-all sequences; queued by the version check, in the worker.
    bool readAllUnit1();
    bool readAllUnit2();

    // Receiver: moves bytes 1..64 of g_inputReport into the chunk, zeroes the
    // report and assembles; true when a complete reply was handled.
    bool takeReport();
    bool assembleReply(int count);
    // Checks the assembled reply and handles its status letter.
    bool handleReply();
    bool storeReply();

    const quint8 *replyPayload() const { return m_replyBuffer + ReplyPayloadOffset; }
    bool isSynced() const { return m_synced; }
    int assembledBytes() const { return m_assembled; }
    BufDataProce &scanner() { return m_scanner; }

signals:
    void USB_Closed(bool closed = true);
    void versionMismatch();
    // Unit 1 refused its identifier read (a unit left in upgrade mode does).
    void versionUnanswered();
    void showProcessBar();
    void submitPersent(int tag);
    void readSysDataOver();
    void readOutDataOver();
    void readOutAllData();
    void reLampDataOver(int unit);
    void reDataOver(int unit);
    void sendDownPresetFile(bool fileSent);
    void showHexProcess(const QString &text);
    void ReOpenUSB();
    void closeUpDateHex(bool ok);
    void updateEffName();
    void sig_CheckUSBLink();
    void sig_linkCasMac();
    void sig_updateCasMac();

public slots:
    void SendSYSID(int mID, int mDriveID);
    void SendOutDataID(int nChannelID, int nDataID);
    void SendMusicDataID(int nChannelID, int nDataID);
    void DownPresetFile();
    void GetAllUserProgroms();
    void DownMCUPreset(bool nFlag);
    void DownMCUPreset();
    void UpMCUPreset();
    void DelPGGroupID(int mPGID);

protected:
    void run() override;

private:
    void transferCycle();

    // Firmware transfer (upgrade mode): one frame per cycle, no pause.
    void upgradeCycle();
    // Refills an empty queue, writes the head; true when a frame went out.
    bool upgradeSend();
    void upgradeReceive();
    void refillUpgradeQueue();
    void queueEnterUpgrade();
    void runA2bTransfer();
    void runPanTransfer();
    void runDspTransfer();
    void runMcuTransfer();
    // PAN and A2B go alike; `later` tells whether a part served after this
    // one still holds bytes (then the last 0x39 is that part's).
    void runPanelTransfer(int &state, ByteQueue &part, int target, bool later);
    void queueUpgradeFrame(int command, int target, int length, bool lastBlock = false, int count = 0);
    void sendEnterPattern(HidTransport *device);
    bool handleUpgradeReply();
    // Sleeps in short slices; false as soon as a stop is requested.
    bool pauseUnlessStopped(int ms);
    void setUpgradeCommand(int command);
    // A failed step: USB_Closed, and the transfer ends here.
    void upgradeLinkLost();
    bool sendHead();
    void receiveReply();
    bool writeFrame(HidTransport *device);
    bool keepRunning() const;
    // Worker thread: whether the device is still attached (g_usbConnected,
    // read under g_linkDataLock).
    static bool deviceConnected();
    // Reports the lost link once and ends the cycles.
    void linkLost();

    void queueWrite(int block, int id, int entry, int group, bool whole, int tag, int unit);
    void queueRead(int block, int id, int entry, int group, int tag, int unit);
    void queueFrame(int op, int block, int id, int entry, int group, int length, int tag, int unit);
    int nextTag() { return ++m_progressCounter; }
    // Each channel of both units in turn (unit 2 while chained), one frame each.
    void queueRecordWrites(int block, int group);
    void queueRecordReads(int block, int entry, int group);
    void queueNameWrites(int group, bool tagged);
    // The transfer whose last frame has just been queued.
    void trackTransfer(Transfer::Kind kind, int group = 0);

    // Where a record reply went: a slot of the preset store (a six-slot
    // read), or the live record and its shadow.
    enum class StoredRecord { InSlot, Live };
    StoredRecord storeRecordReply(bool output);
    // Each stores what it can; storeReply then removes the answered head.
    void storeInputReply();
    void storeOutputReply();
    void storeSystemReply();
    void storeStatusPoll();
    void cascadeTest();
    void checkVersion();
    quint8 payloadByte(int k) const;
    void copyPayload(quint8 *dest, int n) const;

    bool replyIsValid() const;
    void resetAssembly();
    bool answersHead() const;
    bool sentUnit1VersionRead() const;
    void popAnsweredHead();

    BufDataProce m_scanner;
    QMutex m_cycleMutex;
    std::atomic<bool> m_stopRequested{false};
    // Set once the link has been reported lost or the device refused: from
    // then on nothing is sent or taken as answered, until a new link (a new
    // worker) starts.
    std::atomic<bool> m_linkLost{false};
    std::atomic<int> m_progressCounter{0};
    int m_repeatCount = 0;
    // The transfers in flight, each with how many queued frames up to and
    // including its last one are still to be answered.
    struct TransferInFlight {
        Transfer transfer;
        int framesLeft = 0;
    };
    QVector<TransferInFlight> m_transfers;
    QElapsedTimer m_cycleStart;
    int m_upgradeCommand = 0;
    bool m_upgradeCycle = false;   // the cycle in flight is an upgrade cycle
    bool m_upgradeEnded = false;   // the 0x39 was acknowledged: nothing more goes out
    QByteArray m_sentFrame;   // the frame of the cycle in flight

    int m_syncCount = 0;
    bool m_synced = false;
    int m_assembled = 0;
    int m_needed = 0;
    quint8 m_chunk[ChunkSize] = {};
    // Last member, so that an overrun would leave the object and be seen.
    quint8 m_replyBuffer[ReplyBufferSize] = {};
};
