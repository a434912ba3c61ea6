#include "device/LinkTimings.h"

#include <atomic>

namespace {
std::atomic<int> s_reportTimeoutMs{LinkConfig::writeTimeoutMs};
std::atomic<int> s_replyLimitMs{LinkConfig::receiveLimitMs};
} // namespace

LinkTimings LinkTimings::current()
{
    LinkTimings t;
    t.reportTimeoutMs = s_reportTimeoutMs.load();
    t.replyLimitMs = s_replyLimitMs.load();
    return t;
}

void LinkTimings::setForTests(const LinkTimings &timings)
{
    s_reportTimeoutMs = timings.reportTimeoutMs;
    s_replyLimitMs = timings.replyLimitMs;
}
