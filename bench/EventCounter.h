#pragma once
// Counts one kind of event the application delivers (to widgets of one
// class, or to all), for the page benches: style changes, paints.

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <ctime>

class EventCounter : public QObject
{
public:
    explicit EventCounter(QEvent::Type type, const char *className = nullptr)
        : m_type(type)
        , m_className(className)
    {
        qApp->installEventFilter(this);
    }
    ~EventCounter() override { qApp->removeEventFilter(this); }
    int count() const { return m_count; }
    void reset() { m_count = 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == m_type && (!m_className || watched->inherits(m_className)))
            ++m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    const char *m_className;
    int m_count = 0;
};

// CPU time the process has used, in milliseconds (every thread).
inline double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// CPU time the calling thread has used, in milliseconds.
inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}
