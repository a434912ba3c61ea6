/*
 * Declares a dialog that closes from its own button and hands its three mouse events to one
 * TitleDrag, which carries the drag between them.
 */
#pragma once
// Reserve: the built-in amplifier switch; it shows, and does nothing.

#include "dialogs/TitleDrag.h"

#include <QDialog>

class QTimer;

namespace Ui {
class AMPDialog;
}

class AMPDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AMPDialog(QWidget *parent = nullptr);
    ~AMPDialog() override;

public slots:
    void on_QBtn_NoiseSwitch_clicked();
    void on_QB_CloseDlg_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Owned by the dialog and deleted in the destructor.
    Ui::AMPDialog *m_ui;
    TitleDrag m_drag;
};
