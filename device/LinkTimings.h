#pragma once
// The time limits of the transfer cycle, and of a quit's wait for the unit.
// The program always runs with the defaults; tests shorten them so that a
// silent device is noticed in milliseconds rather than seconds. The 20 ms
// pause is not among them.

#include "device/LinkConfig.h"

struct LinkTimings {
    int reportTimeoutMs = LinkConfig::writeTimeoutMs;   // per written report
    int replyLimitMs = LinkConfig::receiveLimitMs;      // from cycle start to reply
    // Firmware transfer: the length of one second of a command's reply limit
    // (the limits are counted in seconds), and the pause while the device
    // restarts after an announcement.
    int upgradeSecondMs = LinkConfig::upgradeSecondMs;
    int restartPauseMs = LinkConfig::upgradeRestartPauseMs;
    // How long a quit waits for the unit to take what it has not yet.
    int quitWaitLimitMs = LinkConfig::quitWaitLimitMs;

    static LinkTimings current();
    // For tests only; set before a link starts.
    static void setForTests(const LinkTimings &timings);
};
