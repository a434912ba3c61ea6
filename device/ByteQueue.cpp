/*
 * Reading only advances m_head; the bytes already taken stay in the buffer until the next append
 * drops them, so a take never shifts what is still queued.
 */
#include "device/ByteQueue.h"

#include <cstring>

void ByteQueue::append(const QByteArray &bytes)
{
    if (m_head > 0) {
        m_bytes.remove(0, m_head);
        m_head = 0;
    }
    m_bytes.append(bytes);
}

void ByteQueue::clear()
{
    m_bytes.clear();
    m_head = 0;
}

QByteArray ByteQueue::take(int n)
{
    const int k = qBound(0, n, size());
    const QByteArray out = m_bytes.mid(m_head, k);
    m_head += k;
    return out;
}

int ByteQueue::takeInto(quint8 *dest, int n)
{
    const int k = qBound(0, n, size());
    std::memcpy(dest, m_bytes.constData() + m_head, size_t(k));
    m_head += k;
    return k;
}
