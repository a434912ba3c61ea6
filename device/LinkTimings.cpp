#include "device/LinkTimings.h"

#include <atomic>

namespace {
std::atomic<int> s_reportTimeoutMs{LinkConfig::writeTimeoutMs};
std::atomic<int> s_replyLimitMs{LinkConfig::receiveLimitMs};
std::atomic<int> s_upgradeSecondMs{LinkConfig::upgradeSecondMs};
std::atomic<int> s_restartPauseMs{LinkConfig::upgradeRestartPauseMs};
std::atomic<int> s_quitWaitLimitMs{LinkConfig::quitWaitLimitMs};
} // namespace

LinkTimings LinkTimings::current()
{
    LinkTimings t;
    t.reportTimeoutMs = s_reportTimeoutMs.load();
    t.replyLimitMs = s_replyLimitMs.load();
    t.upgradeSecondMs = s_upgradeSecondMs.load();
    t.restartPauseMs = s_restartPauseMs.load();
    t.quitWaitLimitMs = s_quitWaitLimitMs.load();
    return t;
}

void LinkTimings::setForTests(const LinkTimings &timings)
{
    s_reportTimeoutMs = timings.reportTimeoutMs;
    s_replyLimitMs = timings.replyLimitMs;
    s_upgradeSecondMs = timings.upgradeSecondMs;
    s_restartPauseMs = timings.restartPauseMs;
    s_quitWaitLimitMs = timings.quitWaitLimitMs;
}
