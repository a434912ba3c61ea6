/*
 * Fills a two-entry combo and makes the dialog draggable by its top edge; the combo's change slot
 * has an empty body.
 */
#include "dialogs/DefaultSourceDlg.h"
#include "ui_DefaultSourceDlg.h"

#include "app/ThemeManager.h"

#include <QMouseEvent>

DefaultSourceDlg::DefaultSourceDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::DefaultSourceDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->QB_CloseDlg->hide();
    m_ui->QWidget_Title_Label->hide();
    // Adding to an empty combo selects the first entry by itself, so the change slot can already
    // run here, inside the constructor.
    m_ui->QCombo_DefSource->addItems({tr("模拟"), tr("播放器")});
    m_ui->QCombo_DefSource->setPixmaps(g_themeOutputDir + QStringLiteral("CH_Map_Normal"),
                                       g_themeOutputDir + QStringLiteral("CH_Map_Focus"));
    m_ui->QCombo_DefSource->setCurrentIndex(0);
}

DefaultSourceDlg::~DefaultSourceDlg()
{
    delete m_ui;
}

void DefaultSourceDlg::on_QCombo_DefSource_currentIndexChanged(int)
{
}

void DefaultSourceDlg::on_QB_CloseDlg_clicked()
{
    close();
}

void DefaultSourceDlg::mousePressEvent(QMouseEvent *event)
{
    // The position is rounded before the test: 24.4 counts as inside the band, 24.6 does not.
    m_drag.press(this, event, qRound(event->localPos().y()) <= 24);
}

void DefaultSourceDlg::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.move(this, event);
}

void DefaultSourceDlg::mouseReleaseEvent(QMouseEvent *)
{
    m_drag.release();
}
