#pragma once
// A page as a user sees it once it has settled: what the pages do a moment
// after they are built or shown (their LayoutTimer shots inside scope) has
// run, and the layout requests that posted are processed. A test waits for
// that, then reads the screen once and asserts once:
//
//   QVERIFY(lookSettled(page));
//   const QStringList problems = LayoutChecks::bandRows(page);
//   QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

#include "widgets/LayoutTimer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtTest>

#include <functional>

inline bool lookSettled(const QObject *scope, int timeoutMs = 10000)
{
    return QTest::qWaitFor([scope] {
        // Layouts place what the shots changed; their moves may start new shots.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return LayoutTimer::pendingWithin(scope) == 0;
    }, timeoutMs);
}

// The same, and at once done() holds (no scroll still on its way, say):
//
//   QVERIFY(lookSettled(window, [&] { return !page->scrollAnimationRunning(); }));
inline bool lookSettled(const QObject *scope, const std::function<bool()> &done, int timeoutMs = 10000)
{
    return QTest::qWaitFor([scope, &done] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return LayoutTimer::pendingWithin(scope) == 0 && done();
    }, timeoutMs);
}
