#pragma once
// Follows the writes the unit has yet to take. While they are more than
// about a second of sending (a Q unify, a reset of all bands), the loading
// veil shows them going out as it shows a file load, so the user sees that
// the unit is not there yet; that veil lets the user's clicks and keys
// through, as the user goes on editing. A quit waits here, under a veil
// that holds them, until the unit holds all of it, the link ends or the
// time limit runs out.

#include "device/DataCommunication.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <optional>

class LoadDisplayDlg;
class QTimer;

class UnsentWritesWatch : public QObject
{
    Q_OBJECT
public:
    enum class End { AllTaken, LinkLost, TimedOut };
    Q_ENUM(End)

    // What is still to go over the running link; nothing without a link.
    using Source = std::function<std::optional<DataCommunication::UnsentWrites>()>;
    // Lays the veil over the window with the given progress maximum.
    using ShowVeil = std::function<void(int maximum)>;

    UnsentWritesWatch(LoadDisplayDlg *veil, Source source, ShowVeil showVeil, QObject *parent);

    // Starts the wait for a quit; waitEnded follows. False, with nothing
    // emitted, when there is nothing to wait for.
    bool waitForAll(int limitMs);
    bool isWaiting() const { return m_waiting; }
    // The veil is this watch's, showing writes going out.
    bool showsOnVeil() const { return m_ownVeil; }
    // A transfer's progress takes over the veil the backlog shows on, and
    // the veil holds input again; the quit's wait keeps its own.
    void yieldVeil();
    // One look now; a timer looks every 100 ms.
    void check();

signals:
    void waitEnded(UnsentWritesWatch::End end);

private:
    // Shows on the veil how many writes are left; first lays its own veil
    // when more than veilAbove are left and no other veil is up.
    void showWritesLeft(int left, int veilAbove);
    void finish(End end);

    LoadDisplayDlg *m_veil;
    Source m_source;
    ShowVeil m_showVeil;
    QTimer *m_timer;
    bool m_ownVeil = false;
    int m_maximum = 0;
    int m_sentShown = 0;   // of m_maximum, the writes the veil shows as sent
    bool m_waiting = false;
    int m_limitMs = 0;
    QElapsedTimer m_waitClock;
};
