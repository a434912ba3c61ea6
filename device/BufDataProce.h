#pragma once
// Frame builder and report cutter of the device link. Every outgoing frame
// is built from the request template's header and a payload taken from the
// image copies, the system blocks, the preset store or, in upgrade mode,
// the firmware parts; a built frame is then handed out in 65-byte reports.
// The change scanner finds what the pages changed and asks for it by signal.

#include "device/DeviceFrame.h"

#include <QByteArray>
#include <QObject>

#include <algorithm>

struct ScanRequest;   // one request of a pass, beside the scanner's walk

class BufDataProce : public QObject {
    Q_OBJECT
public:
    explicit BufDataProce(QObject *parent = nullptr);

    // The frame for the header in g_requestTemplate: L + 16 bytes, L read
    // from template bytes 12..13. lastBlock and count only matter for the
    // firmware data commands. Changes nothing but the firmware parts and
    // g_dspAddress.
    QByteArray buildFrame(bool lastBlock = false, int count = 0);

    // Takes a copy of the frame (at most MaxSize bytes) and rewinds.
    void loadFrame(const QByteArray &frame, int length);
    // Fills g_outputReport with the next up to 64 frame bytes; false when the
    // whole frame has been handed out.
    bool nextReport();

    // One pass of the change scanner (worker thread, under g_linkDataLock):
    // serves at most one request flag or copies at most one difference into
    // the shadow and emits one request signal; with nothing to do, a status
    // poll. Until the device has been read (setDeviceRead), a pass only polls:
    // the working image still holds defaults, not what the device holds.
    bool scanForChanges();
    // How many writes the passes to come will still ask for (under
    // g_linkDataLock): the passes' own requests, walked over a scratch copy
    // of what they change, one per request (an entry, or one byte where a
    // pass takes one byte). Reads are not counted. 0 exactly when the passes
    // to come would only poll or read, except that what a bulk flag raised
    // ahead of its request holds back still counts.
    int unsentChanges() const;
    void setDeviceRead(bool read) { m_deviceRead = read; }
    bool deviceRead() const { return m_deviceRead; }
    int lastPollUnit() const { return m_lastPollUnit; }
    // The file's frames have been built: its next request is a new one.
    void presetFileTaken() { m_presetFileAsked = false; }

    // Main writes: writes of unit 1's sources, volumes and main settings
    // (system ids 2 and 5; unit 0 is both units). The status a unit-1 poll
    // brings is not what the unit holds while such a write is on its way:
    // asked for by a pass and not yet built by the request slot, or in the
    // send queue. g_statusOlderThanMainWrite tells the window so; it is 1
    // from the moment a main write is asked for or queued until a poll is
    // stored with none on its way, and is written here only (under
    // g_linkDataLock).
    static bool isMainWrite(int id, int unit);
    // The request slot has built the system write a pass asked for.
    void systemWriteBuilt(int id, int unit);
    // A bulk sequence queued a main write of its own.
    void mainWriteQueued();
    // A status poll of unit 1 has been stored.
    void statusPollStored();

signals:
    void sendSYSData(int id, int unit);
    void delPGGroup(int group);
    void sendMusicData(int input, int entry);
    void sendOutputData(int output, int entry);
    void sendPresetFile();
    void getAllUserProgrom();
    void setDownMCUPreset();
    void setUpMCUPreset();

private:
    void raiseRequest(const ScanRequest &request);
    void statusPoll();
    bool mainWriteOnItsWay() const;

    static void fillWritePayload(const quint8 *header, quint8 *payload, int length);
    static void fillUpgradePayload(const quint8 *header, quint8 *payload, int length,
                                   bool lastBlock, int count);

    quint8 m_frame[DeviceFrame::MaxSize] = {};
    int m_length = 0;
    int m_position = 0;
    int m_lastPollUnit = 1;
    bool m_deviceRead = false;
    bool m_presetFileAsked = false;
    // Main writes a pass has asked for and the request slot has not built.
    int m_mainWritesUnbuilt = 0;
};
