#pragma once
// A control inside a strip, form or page by its object name.

#include <QLatin1String>
#include <QObject>

// Asserts that the control exists: a renamed control stops the test at once.
template <typename T>
T *part(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QLatin1String(name));
    Q_ASSERT(w);
    return w;
}
