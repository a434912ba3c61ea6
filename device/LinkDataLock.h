#pragma once
// g_linkDataLock guards everything the GUI thread and the link worker share:
// the send queue and tag lists, the request template, the image copies, the
// system blocks, the preset store, the request flags and the status globals.
//
// Worker side: a plain QMutexLocker on g_linkDataLock, only around copying the
// head frame, the change scan and storing a reply — never while writing,
// waiting for input, pausing or emitting the blocking reopen request.
//
// GUI side: LinkDataGuard, which nests. The application object holds one guard
// around every event it dispatches, so page edits need no locking of their
// own; the hold is given up whenever the thread goes to sleep in an event loop
// (a modal dialog, a signal wait), so the worker is never starved by a dialog.
// Code that waits for the worker thread must do so inside a LinkDataUnlocker.

#include <QMutex>

extern QMutex g_linkDataLock;

class LinkDataGuard {
public:
    LinkDataGuard();
    ~LinkDataGuard();
    LinkDataGuard(const LinkDataGuard &) = delete;
    LinkDataGuard &operator=(const LinkDataGuard &) = delete;

    // Whether the calling thread holds g_linkDataLock through a guard.
    static bool heldByThisThread();
};

// Gives up the calling thread's guarded hold for a scope and takes it back
// afterwards; a no-op when the thread holds nothing. A guard opened and
// closed inside the scope holds the lock only while it is open.
class LinkDataUnlocker {
public:
    LinkDataUnlocker();
    ~LinkDataUnlocker();
    LinkDataUnlocker(const LinkDataUnlocker &) = delete;
    LinkDataUnlocker &operator=(const LinkDataUnlocker &) = delete;

private:
    int m_depth;
    bool m_released = false;
};

// Connects the calling thread's event dispatcher so that the thread gives up
// its hold while it sleeps waiting for events. Call once in the GUI thread.
void releaseLinkDataLockWhileIdle();
