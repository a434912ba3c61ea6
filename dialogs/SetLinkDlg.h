#pragma once
// Which kinds of edit follow the output link groups: EQ, crossover, mute,
// phase and gain (the delay kind is carried, hidden). OK stores the choice
// in g_linkKindEnabled and in the settings; Cancel keeps everything.

#include "dialogs/TitleDrag.h"

#include <QDialog>
#include <QList>

class myPushButton;

namespace Ui {
class SetLinkDlg;
}

class SetLinkDlg : public QDialog
{
    Q_OBJECT
public:
    explicit SetLinkDlg(QWidget *parent = nullptr);
    ~SetLinkDlg() override;

    // Reserve: a tighter arrangement of the check buttons.
    void setCompactLayout(int value);
    const QList<myPushButton *> &checkButtons() const { return m_buttons; }

signals:
    void closeDlg();
    void submitRegData();

public slots:
    void Slot_Box_Clicked();
    void on_QB_next_clicked();
    void on_QB_skip_clicked();
    void on_QB_CloseDlg_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Ui::SetLinkDlg *m_ui;
    TitleDrag m_drag;
    int m_compactLayout = 0;
    QList<myPushButton *> m_buttons;
};
