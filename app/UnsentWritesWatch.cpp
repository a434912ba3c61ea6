#include "app/UnsentWritesWatch.h"

#include "device/LinkConfig.h"
#include "dialogs/LoadDisplayDlg.h"

#include <QGuiApplication>
#include <QTimer>

namespace {
constexpr int kCheckMs = 100;
}

UnsentWritesWatch::UnsentWritesWatch(LoadDisplayDlg *veil, Source source, ShowVeil showVeil, QObject *parent)
    : QObject(parent)
    , m_veil(veil)
    , m_source(std::move(source))
    , m_showVeil(std::move(showVeil))
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &UnsentWritesWatch::check);
    m_timer->start(kCheckMs);
}

bool UnsentWritesWatch::waitForAll(int limitMs)
{
    if (m_waiting)
        return true;
    const auto unsent = m_source();
    if (!unsent || unsent->total() == 0)
        return false;
    m_waiting = true;
    m_limitMs = limitMs;
    m_waitClock.start();
    // The backlog's veil becomes the wait's: nothing is edited under it now.
    if (m_ownVeil)
        m_veil->setSeeThrough(false);
    showWritesLeft(unsent->total(), 0);
    return true;
}

void UnsentWritesWatch::yieldVeil()
{
    if (!m_ownVeil || m_waiting)
        return;
    m_ownVeil = false;
    m_veil->setSeeThrough(false);
}

void UnsentWritesWatch::check()
{
    const auto unsent = m_source();
    if (!unsent) {
        // The unlink has taken the veil down.
        m_ownVeil = false;
        if (m_waiting)
            finish(End::LinkLost);
        return;
    }
    if (!m_waiting) {
        // A bulk transfer's own writes report on the veil themselves.
        showWritesLeft(unsent->changes, LinkConfig::veilBacklogWrites);
        return;
    }
    const int left = unsent->total();
    if (left == 0) {
        showWritesLeft(0, 0);
        finish(End::AllTaken);
    } else if (m_waitClock.elapsed() >= m_limitMs) {
        if (m_ownVeil)
            m_veil->HideWidget();
        m_ownVeil = false;
        finish(End::TimedOut);
    } else {
        showWritesLeft(left, 0);
    }
}

void UnsentWritesWatch::showWritesLeft(int left, int veilAbove)
{
    // Gone without us: no progress for 3 s, or the link ended.
    if (m_ownVeil && m_veil->isHidden())
        m_ownVeil = false;
    if (!m_ownVeil) {
        // Never over another transfer's veil, nor over a drag in progress:
        // the backlog of a drag shows once the button is up.
        if (left <= veilAbove || !m_veil->isHidden() || QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        m_ownVeil = true;
        m_maximum = left;
        m_sentShown = 0;
        m_showVeil(left);
        m_veil->setSeeThrough(!m_waiting);
        m_veil->setPersent(0);
        return;
    }
    if (left > m_maximum - m_sentShown) {
        m_maximum = m_sentShown + left;
        m_veil->setMaxRange(m_maximum);
    }
    const int sent = m_maximum - left;
    if (sent == m_sentShown)
        return;
    m_sentShown = sent;
    // At the maximum the veil fades out by itself.
    m_veil->setPersent(sent);
    if (sent == m_maximum)
        m_ownVeil = false;
}

void UnsentWritesWatch::finish(End end)
{
    m_waiting = false;
    emit waitEnded(end);
}
