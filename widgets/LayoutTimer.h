#pragma once
// The single shots that finish how a widget looks a moment after it is
// built or shown: a face set once the style sheets have run, parts placed
// once the layouts have placed their neighbours. Each runs its work once,
// unless its context goes first, as QTimer::singleShot does; what is still
// to run can be asked for, so a test reads a page once it has settled.

#include <functional>

class QObject;

class LayoutTimer
{
public:
    static void singleShot(int ms, QObject *context, std::function<void()> work);
    // Shots still to run whose context is scope or lies inside it.
    static int pendingWithin(const QObject *scope);
};
