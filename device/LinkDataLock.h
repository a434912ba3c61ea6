#pragma once
// g_linkDataLock guards everything the GUI thread and the link worker share:
// the send queue and tag lists, the request template, the image copies, the
// system blocks, the preset store, the request flags and the status globals.
//
// Worker side: a plain QMutexLocker on g_linkDataLock in short sections only
// (reading the link flags, copying the head frame, the change scan, storing a
// reply, refilling the firmware queues, and DataCommunication::deviceConnected
// for whether the device is attached) — never while writing, waiting for
// input, pausing or emitting the blocking reopen request.
//
// GUI side: LinkDataGuard, which nests. HarloApplication::notify holds one
// around every event the GUI thread dispatches, and that guard alone covers
// the GUI's reads and edits: page code (pages, strips, dialogs, the file and
// slot menus, the main window's link and upgrade slots) takes none of its
// own. The hold is given up whenever the thread sleeps in an event loop (a
// modal dialog, a signal wait), so a dialog never starves the worker; code
// that waits for the worker thread does so inside a LinkDataUnlocker.
//
// Code that runs outside an event while a worker runs (a test calling page
// code directly) holds a LinkDataGuard itself around the call, and waits for
// the worker only outside it.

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
