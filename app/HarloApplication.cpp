#include "app/HarloApplication.h"

#include "device/LinkDataLock.h"

#include <QThread>

HarloApplication::HarloApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool HarloApplication::notify(QObject *receiver, QEvent *event)
{
    // Events of other threads' objects are dispatched there; only the GUI
    // thread takes the guard here.
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    LinkDataGuard guard;
    return QApplication::notify(receiver, event);
}
