#pragma once
// The device-link worker. For now the receiver: it finds a reply in the
// stream of 64-byte input chunks, assembles it in a 400-byte buffer and
// checks it. The thread, the transfer cycle, the request slots and the
// status-letter handling are added on top of this class.

#include "device/LinkConfig.h"

#include <QObject>

class DataCommunication : public QObject {
    Q_OBJECT
public:
    static constexpr int ChunkSize = LinkConfig::reportDataSize;
    static constexpr int ReplyBufferSize = 400;
    // Payload position in the reply buffer (which starts at the 0xEE byte).
    static constexpr int ReplyPayloadOffset = 11;

    explicit DataCommunication(QObject *parent = nullptr);

    // Moves bytes 1..64 of g_inputReport into the chunk, zeroes the report and
    // assembles; true when a complete reply was handled.
    bool takeReport();
    // The sync hunt and assembly over the first count bytes of the chunk;
    // hands a complete reply to handleReply and returns its result.
    bool assembleReply(int count);
    // Checks the assembled reply; a valid one fills g_replyHeader. An
    // invalid one resets the assembly and counts as not handled.
    bool handleReply();

    const quint8 *replyPayload() const { return m_replyBuffer + ReplyPayloadOffset; }
    bool isSynced() const { return m_synced; }
    int assembledBytes() const { return m_assembled; }

private:
    bool replyIsValid() const;
    void resetAssembly();

    int m_syncCount = 0;
    bool m_synced = false;
    int m_assembled = 0;
    int m_needed = 0;
    quint8 m_chunk[ChunkSize] = {};
    // Last member, so that an overrun would leave the object and be seen.
    quint8 m_replyBuffer[ReplyBufferSize] = {};
};
