/*
 * Provides the two report buffers and finishes outgoing frames: seal() needs header and payload in
 * place, since it stores their checksum() before the end byte.
 */
#include "device/DeviceFrame.h"

#include "device/SystemId.h"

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
    case IdSources: return 0;
    case IdMain: return 8;
    case IdTypesA: return 16;
    case IdTypesB: return 24;
    case IdSettings: return 32;
    case IdCurrentPreset: return 40;
    case IdSourcePresets: return 48;
    default: return -1;
    }
}

void seal(quint8 *frame, int payloadLength)
{
    // With a 2-byte payload the XOR covers bytes 4 to 15, is stored at 16, and the end byte
    // follows at 17.
    frame[HeaderSize + payloadLength] = checksum(frame, payloadLength);
    frame[HeaderSize + payloadLength + 1] = End;
}

} // namespace DeviceFrame
