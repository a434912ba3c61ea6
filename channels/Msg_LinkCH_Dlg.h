#pragma once
// Reserve: asks which way a left/right pair is copied (EQ and volume from
// left to right, or from right to left). Nothing reads the answer yet.

#include <QDialog>

#include "dialogs/TitleDrag.h"

namespace Ui {
class Msg_LinkCH_Dlg;
}

class Msg_LinkCH_Dlg : public QDialog
{
    Q_OBJECT
public:
    enum Direction { LeftToRight = 0, RightToLeft = 1 };

    explicit Msg_LinkCH_Dlg(QWidget *parent = nullptr);
    ~Msg_LinkCH_Dlg() override;

    int direction() const { return m_direction; }

private slots:
    void on_QRB_LeftToRight_clicked();
    void on_QRB_RightToLeft_clicked();
    void on_QB_CloseDlg_clicked();
    void on_QB_next_clicked();
    void on_QB_skip_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showDirection(int direction);

    Ui::Msg_LinkCH_Dlg *m_ui;
    int m_direction = LeftToRight;
    TitleDrag m_drag;
};
