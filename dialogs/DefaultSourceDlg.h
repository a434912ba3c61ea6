#pragma once
// Reserve: the boot source chooser. Its choice is shown only; nothing is
// stored or sent.

#include "dialogs/TitleDrag.h"

#include <QDialog>

namespace Ui {
class DefaultSourceDlg;
}

class DefaultSourceDlg : public QDialog
{
    Q_OBJECT
public:
    explicit DefaultSourceDlg(QWidget *parent = nullptr);
    ~DefaultSourceDlg() override;

public slots:
    void on_QCombo_DefSource_currentIndexChanged(int index);
    void on_QB_CloseDlg_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Ui::DefaultSourceDlg *m_ui;
    TitleDrag m_drag;
};
