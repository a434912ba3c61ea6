/*
 * Holds the part queues and transfer state of an upgrade and times its current step. The time left
 * comes from the command in flight, its start on firmwareClockMs() and the reply limit for that
 * command.
 */
#include "device/FirmwareParts.h"

#include "device/LinkConfig.h"
#include "device/LinkTimings.h"

#include <QElapsedTimer>

ByteQueue g_firmwareByAddress;
ByteQueue g_firmwareTarget00;
ByteQueue g_firmwareTarget04;
ByteQueue g_firmwareTarget10;
quint8 g_mcuChecksum = 0;
quint8 g_panChecksum = 0;
quint8 g_a2bChecksum = 0;
quint32 g_dspAddress = 0;
quint8 g_upgradeOptionByte = 0;
int g_upgradeMode = 0;

int g_dspTransferState = 0;
int g_mcuTransferState = 0;
int g_panTransferState = 0;
int g_a2bTransferState = 0;
quint8 g_enterUpgradeRequest = 0;
int g_upgradeTotalSteps = 0;
int g_upgradeUnit = 1;

std::atomic<int> g_upgradeCommand{0};
std::atomic<qint64> g_upgradeCommandSinceMs{0};

namespace {
// Slack for the reopen after a restart and for signal delivery.
constexpr int kStepMarginMs = 2000;
constexpr int kEnterStepMs = LinkConfig::upgradeEnterMs;
}

// Enter falls to the default and gives 0; firmwareStepRemainingMs() uses kEnterStepMs for it
// instead.
int firmwareReplyLimitSeconds(int command)
{
    using namespace FirmwareCommand;
    switch (command) {
    case Announce: return 8;
    case Erase: return 40;
    case DspBlock: return 10;
    case McuSize: return 12;
    case McuBlock: return 5;
    case PartSize: return 12;
    case PartBlock: return 5;
    case PartEnd: return 3;
    case End: return 3;
    default: return 0;
    }
}

qint64 firmwareClockMs()
{
    // Starts on the first call, so readings only make sense relative to each other.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

int firmwareStepRemainingMs()
{
    // Read once, so that every test below sees the same command even if the worker moves on
    // meanwhile.
    const int command = g_upgradeCommand;
    if (command == 0)
        return 0;
    const LinkTimings t = LinkTimings::current();
    qint64 allowance = command == FirmwareCommand::Enter
        ? kEnterStepMs
        : qint64(firmwareReplyLimitSeconds(command)) * t.upgradeSecondMs;
    if (command == FirmwareCommand::Announce)
        allowance += t.restartPauseMs;
    allowance += kStepMarginMs;
    // If upgradeSecondMs is 1000, Erase is allowed 40000 + 2000 ms; after 30000 ms, 12000 remain.
    const qint64 left = allowance - (firmwareClockMs() - g_upgradeCommandSinceMs);
    return left > 0 ? int(left) : 0;
}

void resetFirmwareParts()
{
    g_firmwareByAddress.clear();
    g_firmwareTarget00.clear();
    g_firmwareTarget04.clear();
    g_firmwareTarget10.clear();
    g_dspTransferState = g_mcuTransferState = g_panTransferState = g_a2bTransferState = 0;
    g_dspAddress = 0;
    g_upgradeTotalSteps = 0;
    g_upgradeOptionByte = 0;
    // Set rather than cleared, so the next upgrade begins with the enter pattern. The checksums,
    // g_upgradeMode and g_upgradeUnit are left as they are.
    g_enterUpgradeRequest = 1;
    g_upgradeCommand = 0;
}
