#pragma once
// Reserve: the zone switch, mirroring unit 1's system byte 104. A second
// click within 1000 ms is ignored.

#include "dialogs/TitleDrag.h"

#include <QDialog>

class QTimer;

namespace Ui {
class ZoneDlg;
}

class ZoneDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ZoneDlg(QWidget *parent = nullptr);
    ~ZoneDlg() override;

public slots:
    void on_QBtn_NoiseSwitch_clicked();
    void on_QB_CloseDlg_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Ui::ZoneDlg *m_ui;
    TitleDrag m_drag;
    bool m_guard = false;
    QTimer *m_guardTimer;
};
