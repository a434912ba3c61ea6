#pragma once
// The time limits of the transfer cycle, and of a quit's wait for the unit,
// in milliseconds. The program always runs with these defaults; tests
// shorten them so that a silent device is noticed in milliseconds rather
// than seconds. The 20 ms pause and the enter pattern's times are fixed
// (LinkConfig.h).

struct LinkTimings {
    int reportTimeoutMs = 100;    // per written report
    int replyLimitMs = 8000;      // from cycle start to reply
    // Firmware transfer: the length of one second of a command's reply limit
    // (the limits are counted in seconds), and the pause while the device
    // restarts after every announcement before it is reopened.
    int upgradeSecondMs = 1000;
    int restartPauseMs = 9000;
    // How long a quit waits for the unit to take what it has not yet: both
    // Q unifies of two units take about 50 s to send.
    int quitWaitLimitMs = 90000;

    static LinkTimings current();
    // For tests only; set before a link starts.
    static void setForTests(const LinkTimings &timings);
};
