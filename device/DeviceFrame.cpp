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

int systemItemOffset(int id)
{
    switch (id) {
    case 2: return 0;
    case 5: return 8;
    case 6: return 16;
    case 7: return 24;
    case 8: return 32;
    case 52: return 40;
    case 10: return 48;
    default: return -1;
    }
}

void seal(quint8 *frame, int payloadLength)
{
    frame[HeaderSize + payloadLength] = checksum(frame, payloadLength);
    frame[HeaderSize + payloadLength + 1] = End;
}

} // namespace DeviceFrame
