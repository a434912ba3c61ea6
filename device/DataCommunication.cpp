#include "device/DataCommunication.h"

#include "device/DeviceFrame.h"
#include "device/ReplyHeader.h"

#include <algorithm>
#include <cstring>

namespace {

// Reply bytes before the length field is complete (0xEE and header bytes 4..13).
constexpr int kHeaderBytes = 12;
// From the 0xEE byte to the end byte: header 11, checksum, end.
constexpr int kReplyOverhead = 13;

} // namespace

DataCommunication::DataCommunication(QObject *parent) : QObject(parent) {}

bool DataCommunication::takeReport()
{
    std::memcpy(m_chunk, g_inputReport + 1, ChunkSize);
    std::memset(g_inputReport, 0, sizeof g_inputReport);
    return assembleReply(ChunkSize);
}

bool DataCommunication::assembleReply(int count)
{
    count = std::clamp(count, 0, ChunkSize);
    int start = 0;
    if (!m_synced) {
        for (; start < count; ++start) {
            const quint8 b = m_chunk[start];
            if (b == DeviceFrame::Sync) {
                ++m_syncCount;
            } else if (b == DeviceFrame::Start && m_syncCount == 3) {
                m_synced = true;
                m_syncCount = 0;
                m_assembled = 0;
                break;
            } else {
                m_syncCount = 0;
            }
        }
        if (!m_synced)
            return false;
    }

    // Never write past the buffer, whatever the reply announces.
    const int n = std::min(count - start, ReplyBufferSize - m_assembled);
    std::memcpy(m_replyBuffer + m_assembled, m_chunk + start, size_t(n));
    m_assembled += n;

    if (m_assembled <= kHeaderBytes)
        return false;
    const int length = m_replyBuffer[9] | (m_replyBuffer[10] << 8);
    m_needed = length + kReplyOverhead;
    if (m_needed > ReplyBufferSize) {
        // More than the buffer holds: drop it and hunt for the next reply.
        resetAssembly();
        return false;
    }
    if (m_assembled < m_needed)
        return false;
    return handleReply();
}

bool DataCommunication::replyIsValid() const
{
    const int n = m_needed;
    if (m_replyBuffer[n - 1] != DeviceFrame::End)
        return false;
    quint8 x = 0;
    for (int i = 1; i <= n - 3; ++i)
        x ^= m_replyBuffer[i];
    return x == m_replyBuffer[n - 2];
}

bool DataCommunication::handleReply()
{
    if (!replyIsValid()) {
        resetAssembly();
        return false;
    }
    g_replyHeader.status = m_replyBuffer[1];
    g_replyHeader.unit = m_replyBuffer[2];
    g_replyHeader.group = m_replyBuffer[3];
    g_replyHeader.block = m_replyBuffer[4];
    g_replyHeader.id = m_replyBuffer[5];
    g_replyHeader.entry = m_replyBuffer[6];
    g_replyHeader.length = quint16(m_replyBuffer[9] | (m_replyBuffer[10] << 8));

    // Minimal stand-in until the status letters are handled: every valid
    // reply is taken as handled. Storing must check replyHeaderInBounds first.
    resetAssembly();
    return true;
}

void DataCommunication::resetAssembly()
{
    m_synced = false;
    m_syncCount = 0;
    m_assembled = 0;
    m_needed = 0;
}
