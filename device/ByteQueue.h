#pragma once
// A byte queue read from the front, for the firmware parts: the frame
// builder takes bytes off it block by block without moving the rest.

#include <QByteArray>

class ByteQueue {
public:
    ByteQueue() = default;
    explicit ByteQueue(const QByteArray &bytes) : m_bytes(bytes) {}

    void append(const QByteArray &bytes);
    void clear();
    // Bytes still queued.
    int size() const { return m_bytes.size() - m_head; }
    bool isEmpty() const { return size() == 0; }
    // Removes up to n bytes from the front and returns them.
    QByteArray take(int n);
    // Like take, into dest; returns the number of bytes written (at most n).
    int takeInto(quint8 *dest, int n);
    QByteArray remaining() const { return m_bytes.mid(m_head); }

private:
    QByteArray m_bytes;
    int m_head = 0;
};
