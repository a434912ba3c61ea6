#pragma once
// Frame builder and report cutter of the device link. Every outgoing frame
// is built from the request template's header and a payload taken from the
// image copies, the system blocks, the preset store or, in upgrade mode,
// the firmware parts; a built frame is then handed out in 65-byte reports.
// The change scanner joins this class with the worker thread.

#include "device/DeviceFrame.h"

#include <QByteArray>
#include <QObject>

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

private:
    static void fillWritePayload(const quint8 *header, quint8 *payload, int length);
    static void fillUpgradePayload(const quint8 *header, quint8 *payload, int length,
                                   bool lastBlock, int count);

    quint8 m_frame[DeviceFrame::MaxSize] = {};
    int m_length = 0;
    int m_position = 0;
};
