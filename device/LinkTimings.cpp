#include "device/LinkTimings.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
// The worker reads the limits while a test may set them: taken whole.
QMutex s_lock;
LinkTimings s_timings;
} // namespace

LinkTimings LinkTimings::current()
{
    QMutexLocker lock(&s_lock);
    return s_timings;
}

void LinkTimings::setForTests(const LinkTimings &timings)
{
    QMutexLocker lock(&s_lock);
    s_timings = timings;
}
