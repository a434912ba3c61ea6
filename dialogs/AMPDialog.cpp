/*
 * Frameless dialog that draws its switch from theme pictures and is moved by its own mouse
 * handlers, since it has no system title bar. setupUi connects the on_ slots by object name, so
 * renaming either side breaks the link.
 */
#include "dialogs/AMPDialog.h"
#include "ui_AMPDialog.h"

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"

#include <QMouseEvent>

AMPDialog::AMPDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::AMPDialog)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
    // The reverse of the zone switch: open in the normal states.
    m_ui->QBtn_NoiseSwitch->setPixmaps(g_themePublicDir + QStringLiteral("EQ/HLPFreq_Open"),
                                       g_themePublicDir + QStringLiteral("EQ/HLPFreq_Open"),
                                       g_themePublicDir + QStringLiteral("EQ/HLPFreq_Close"),
                                       g_themePublicDir + QStringLiteral("EQ/HLPFreq_Close"));
    // The form is laid out in unscaled pixels, so its contents and the 280 x 188 window are both
    // scaled.
    scaleDesignGeometry(this);
    resize(int(280 * g_uiScale), int(188 * g_uiScale));
}

AMPDialog::~AMPDialog()
{
    delete m_ui;
}

void AMPDialog::on_QBtn_NoiseSwitch_clicked()
{
}

void AMPDialog::on_QB_CloseDlg_clicked()
{
    close();
}

void AMPDialog::mousePressEvent(QMouseEvent *event)
{
    // Only a press in the top 25 unscaled pixels counts as one on the title.
    m_drag.press(this, event, event->pos().y() < 25 * g_uiScale);
}

void AMPDialog::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.move(this, event);
}

void AMPDialog::mouseReleaseEvent(QMouseEvent *)
{
    m_drag.release();
}
