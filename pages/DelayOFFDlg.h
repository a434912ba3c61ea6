#pragma once
// The power-off delay dialog (0..255 s in unit 1's system byte 15). Reserve:
// nothing opens it; while one exists it is g_delayOffDialog, so the main
// window's wheel handling can step its spin box.

#include <QDialog>
#include <QPoint>

class QSpinBox;

namespace Ui {
class DelayOFFDlg;
}

class DelayOFFDlg : public QDialog
{
    Q_OBJECT
public:
    explicit DelayOFFDlg(QWidget *parent = nullptr);
    ~DelayOFFDlg() override;

    void stepUp();
    void stepDown();
    QSpinBox *spinBox() const;

private slots:
    void on_QB_CloseDlg_clicked();
    void On_Spin_Changed(int seconds);
    void SLOT_SliderChanged(int seconds);
    void SLOT_DelayAdd();
    void SLOT_DelayRedu();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Ui::DelayOFFDlg *m_ui;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

extern DelayOFFDlg *g_delayOffDialog;
