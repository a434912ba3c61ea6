#include "app/HarloApplication.h"

#include "device/LinkDataLock.h"

#include <QIcon>
#include <QThread>

// The menu entry's name (harlo-control.desktop) and the icon installed
// beside it, so a window manager that does not match the entry by its class
// still shows the program's own icon.
const QString HarloApplication::kDesktopFileName = QStringLiteral("harlo-control");

HarloApplication::HarloApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setDesktopFileName(kDesktopFileName);
    setWindowIcon(programIcon());
}

QIcon HarloApplication::programIcon()
{
    QIcon icon;
    for (int size : {48, 256})
        icon.addFile(QStringLiteral(":/Desktop/%1/harlo-control").arg(size), QSize(size, size));
    return icon;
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
