#pragma once
// The application object. Every event the GUI thread dispatches runs under a
// LinkDataGuard, so page edits, request slots and timers never race the link
// worker over the shared image, flags and queues. It also names the menu
// entry and gives every window the program's icon.

#include <QApplication>

class HarloApplication : public QApplication
{
    Q_OBJECT
public:
    HarloApplication(int &argc, char **argv);

    static const QString kDesktopFileName;
    // The compiled-in copy of the installed icon, in its two sizes.
    static QIcon programIcon();

    bool notify(QObject *receiver, QEvent *event) override;
};
