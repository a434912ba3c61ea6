#pragma once
// The device message, both ways: 14-byte header, payload, XOR checksum, end
// byte. Multi-byte fields are little-endian. Also the two 65-byte report
// buffers the frames travel in.

#include "device/LinkConfig.h"

#include <QtGlobal>

namespace DeviceFrame {
constexpr int HeaderSize = 14;
constexpr int OverheadSize = 16;          // header, checksum, end byte
constexpr int MaxSize = 416;              // room of the send buffer; the largest frame is 312
constexpr quint8 Sync = 0x6F;
constexpr quint8 Start = 0xEE;
constexpr quint8 End = 0xAA;
constexpr quint8 OpWrite = 0xA1;
constexpr quint8 OpRead = 0xA2;
constexpr quint8 StatusData = 'S';
constexpr quint8 StatusDone = 'Q';
constexpr quint8 StatusResend = 'R';
constexpr quint8 WholeRecord = 0x77;      // entry byte of a whole-record read
constexpr quint8 BlockInput = 3;
constexpr quint8 BlockOutput = 4;
constexpr quint8 BlockSystem = 9;

// Byte positions in a frame.
enum Byte { Op = 4, Unit = 5, Group = 6, Block = 7, Id = 8, Entry = 9, LengthLo = 12, LengthHi = 13 };

// Payload length L of the frame whose header starts at frame.
inline int payloadLength(const quint8 *frame) { return frame[LengthLo] | (frame[LengthHi] << 8); }

// XOR of frame bytes 4 .. 13 + L: the operation byte, the rest of the header
// and the payload.
quint8 checksum(const quint8 *frame, int payloadLength);

// Offset in a SystemBlock of the 8-byte item a writable system id names
// (SystemId: IdSources .. IdSourcePresets, IdCurrentPreset), or -1 for ids
// without an item.
int systemItemOffset(int id);

// Writes checksum and end byte after a payload of the given length.
void seal(quint8 *frame, int payloadLength);
}

// The HID report buffers; byte 0 is the report ID and always 0.
extern quint8 g_outputReport[LinkConfig::reportSize];
extern quint8 g_inputReport[LinkConfig::reportSize];
