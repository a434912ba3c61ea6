/*
 * Offers a choice between two copy directions and closes as accepted on next or as rejected on
 * skip. The two radio buttons go through showDirection, which sets m_direction, both buttons and
 * both name labels together so that they agree. Mouse presses, moves and releases go to m_drag
 * before the base class sees them.
 */
#include "channels/Msg_LinkCH_Dlg.h"
#include "ui_Msg_LinkCH_Dlg.h"

#include "device/DisplayScale.h"

#include <QMouseEvent>

Msg_LinkCH_Dlg::Msg_LinkCH_Dlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::Msg_LinkCH_Dlg)
{
    // The on_..._clicked slots are connected by name in here, so renaming a slot alone breaks its
    // link without a compile error.
    m_ui->setupUi(this);
    m_ui->QWidget_Title_Label->hide();
    m_ui->QB_CloseDlg->hide();
    m_direction = LeftToRight;
    m_ui->label_LinkName1->setEnabled(false);
    setWindowFlags(Qt::WindowCloseButtonHint);
    scaleDesignGeometry(this);
    // A dialog of fixed size: it has nothing that grows.
    setFixedSize(int(480 * g_uiScale), int(280 * g_uiScale));
}

Msg_LinkCH_Dlg::~Msg_LinkCH_Dlg()
{
    delete m_ui;
}

void Msg_LinkCH_Dlg::showDirection(int direction)
{
    m_direction = direction;
    const bool leftToRight = direction == LeftToRight;
    m_ui->QRB_LeftToRight->setChecked(leftToRight);
    m_ui->QRB_RightToLeft->setChecked(!leftToRight);
    m_ui->label_LinkName1->setEnabled(!leftToRight);
    m_ui->label_LinkName2->setEnabled(leftToRight);
}

void Msg_LinkCH_Dlg::on_QRB_LeftToRight_clicked()
{
    showDirection(LeftToRight);
}

void Msg_LinkCH_Dlg::on_QRB_RightToLeft_clicked()
{
    showDirection(RightToLeft);
}

void Msg_LinkCH_Dlg::on_QB_CloseDlg_clicked()
{
    close();
}

void Msg_LinkCH_Dlg::on_QB_next_clicked()
{
    accept();
}

void Msg_LinkCH_Dlg::on_QB_skip_clicked()
{
    close();
}

void Msg_LinkCH_Dlg::mousePressEvent(QMouseEvent *event)
{
    // The last argument is true in the top strip only: at scale 1.5, for y below 45.
    m_drag.press(this, event, event->pos().y() < int(30 * g_uiScale));
    QDialog::mousePressEvent(event);
}

void Msg_LinkCH_Dlg::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.move(this, event);
    QDialog::mouseMoveEvent(event);
}

void Msg_LinkCH_Dlg::mouseReleaseEvent(QMouseEvent *event)
{
    m_drag.release();
    QDialog::mouseReleaseEvent(event);
}
