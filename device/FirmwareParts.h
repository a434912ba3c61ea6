#pragma once
// The firmware parts of an upgrade and the state the frame builder and the
// worker read in upgrade mode. The file split fills them before the upgrade
// worker starts; the builder takes bytes off the front of the parts, and
// only the worker touches the transfer states while it runs.

#include "device/ByteQueue.h"

#include <QtGlobal>

#include <atomic>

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

// Per part: 0 at the start; the split sets 1 to skip a part's first 0x36.
extern int g_dspTransferState;
extern int g_mcuTransferState;
extern int g_panTransferState;
extern int g_a2bTransferState;
extern quint8 g_enterUpgradeRequest;   // the first refill queues the enter pattern
extern int g_upgradeTotalSteps;        // progress maximum
extern int g_upgradeUnit;              // every firmware frame goes to unit 1

// The command of the firmware step in flight (0xFF the enter step), and when
// it began; the worker writes them, the GUI reads them (device removal,
// progress watchdog).
extern std::atomic<int> g_upgradeCommand;
extern std::atomic<qint64> g_upgradeCommandSinceMs;

namespace FirmwareCommand {
constexpr int Enter = 0xFF;   // not a frame: the enter pattern
constexpr int PartSize = 0x31;
constexpr int PartBlock = 0x32;
constexpr int PartEnd = 0x33;
constexpr int Announce = 0x36;
constexpr int McuSize = 0x37;
constexpr int McuBlock = 0x38;
constexpr int End = 0x39;
constexpr int Erase = 0x3A;
constexpr int DspBlock = 0x3B;
}

namespace FirmwareTarget {
constexpr int Main = 0x00;    // DSP and MCU
constexpr int Panel = 0x04;
constexpr int A2b = 0x10;
}

// Seconds the device may take to answer a firmware command; 0 for a command
// that is not waited for.
int firmwareReplyLimitSeconds(int command);
// Monotonic milliseconds, the clock of g_upgradeCommandSinceMs.
qint64 firmwareClockMs();
// How much longer the step in flight may legitimately take by the worker's
// own limits (reply limit, restart pause and reopen after 0x36); 0 when no
// step is in flight or its allowance is used up.
int firmwareStepRemainingMs();
// Empties the parts and resets the transfer state, before a new split.
void resetFirmwareParts();
