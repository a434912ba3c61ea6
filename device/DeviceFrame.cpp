#include "device/DeviceFrame.h"

quint8 g_outputReport[LinkConfig::reportSize];
quint8 g_inputReport[LinkConfig::reportSize];

namespace DeviceFrame {

quint8 checksum(const quint8 *frame, int payloadLength)
{
    quint8 x = 0;
    for (int i = Op; i < HeaderSize + payloadLength; ++i)
        x ^= frame[i];
    return x;
}

void seal(quint8 *frame, int payloadLength)
{
    frame[HeaderSize + payloadLength] = checksum(frame, payloadLength);
    frame[HeaderSize + payloadLength + 1] = End;
}

} // namespace DeviceFrame
