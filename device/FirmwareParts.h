#pragma once
// The firmware parts of an upgrade and the state the frame builder reads in
// upgrade mode. The file split fills them; the builder takes bytes off the
// front of the parts.

#include "device/ByteQueue.h"

#include <QtGlobal>

extern ByteQueue g_firmwareByAddress;  // DSP: pure data, sent with addresses
extern ByteQueue g_firmwareTarget00;   // MCU: 4-byte size field, then data
extern ByteQueue g_firmwareTarget04;   // PAN: 4-byte size field, then data
extern ByteQueue g_firmwareTarget10;   // A2B: 4-byte size field, then data
extern quint8 g_mcuChecksum;
extern quint8 g_panChecksum;
extern quint8 g_a2bChecksum;
extern quint32 g_dspAddress;           // address of the next DSP block
extern quint8 g_upgradeOptionByte;     // kind bits: MCU 0x01, DSP 0x02, PAN 0x04, A2B 0x10
extern int g_upgradeMode;              // non-zero: frames are firmware commands
