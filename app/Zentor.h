#pragma once
// The one main window. Frameless, built at the design size times g_uiScale;
// it filters the events of the whole application.

#include <QWidget>

class Zentor : public QWidget
{
    Q_OBJECT
public:
    explicit Zentor(QWidget *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    // First silent connect attempt after start-up.
    void SLOT_AutoConnectUSB();
};
