#pragma once
// The application object. Every event the GUI thread dispatches runs under a
// LinkDataGuard, so page edits, request slots and timers never race the link
// worker over the shared image, flags and queues.

#include <QApplication>

class HarloApplication : public QApplication
{
    Q_OBJECT
public:
    HarloApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
