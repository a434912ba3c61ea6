// ThreadSanitizer builds only. Qt's mutex is locked inside the uninstrumented
// Qt library (atomics and futexes), so the sanitizer never sees that
// g_linkDataLock or the simulator's mutex orders the two threads, and it
// reports every guarded access as a race. These definitions take the place
// of QMutex's out-of-line members for our code, tell the sanitizer about
// each lock and unlock as a happens-before edge, and forward to Qt's own.

#if defined(__SANITIZE_THREAD__)

#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

namespace {

template <typename Fn>
Fn qtCoreFunction(const char *mangledName)
{
    static_assert(sizeof(Fn) == sizeof(void *), "plain function pointer");
    void *f = dlsym(RTLD_NEXT, mangledName);
    if (!f)
        __builtin_trap();
    return reinterpret_cast<Fn>(f);
}

using LockFn = void (*)(QMutex *);
using TryLockFn = bool (*)(QMutex *, int);
using WaitFn = bool (*)(QWaitCondition *, QMutex *, QDeadlineTimer);
using WaitMsFn = bool (*)(QWaitCondition *, QMutex *, unsigned long);

} // namespace

void QMutex::lock()
{
    static const LockFn real = qtCoreFunction<LockFn>("_ZN6QMutex4lockEv");
    real(this);
    __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout)
{
    static const TryLockFn real = qtCoreFunction<TryLockFn>("_ZN6QMutex7tryLockEi");
    const bool locked = real(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QMutex::unlock() noexcept
{
    static const LockFn real = qtCoreFunction<LockFn>("_ZN6QMutex6unlockEv");
    __tsan_release(this);
    real(this);
}

// A wait gives the mutex up and takes it back inside Qt.
bool QWaitCondition::wait(QMutex *lockedMutex, QDeadlineTimer deadline)
{
    static const WaitFn real = qtCoreFunction<WaitFn>("_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    __tsan_release(lockedMutex);
    const bool woken = real(this, lockedMutex, deadline);
    __tsan_acquire(lockedMutex);
    return woken;
}

bool QWaitCondition::wait(QMutex *lockedMutex, unsigned long time)
{
    static const WaitMsFn real = qtCoreFunction<WaitMsFn>("_ZN14QWaitCondition4waitEP6QMutexm");
    __tsan_release(lockedMutex);
    const bool woken = real(this, lockedMutex, time);
    __tsan_acquire(lockedMutex);
    return woken;
}

#endif
