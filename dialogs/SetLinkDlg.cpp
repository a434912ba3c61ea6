/*
 * Edits which link kinds are enabled. The buttons start from g_linkKindEnabled, and clicks change
 * only their selected look until OK writes the result to that array and, as a string of digits, to
 * the settings. Skipping or closing discards the clicks.
 */
#include "dialogs/SetLinkDlg.h"
#include "ui_SetLinkDlg.h"

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"

#include <QMouseEvent>

namespace {
constexpr int kLinkKinds = 6;
const QString kButtonPrefix = QStringLiteral("QCB_Config");
}

SetLinkDlg::SetLinkDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::SetLinkDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    m_ui->QB_CloseDlg->hide();
    m_ui->QCB_Config5->hide();
    m_ui->label_link_3->hide();

    for (int i = 0; i < kLinkKinds; ++i) {
        // The number in the object name is the link kind and the index into g_linkKindEnabled, so
        // renaming a button in the form changes what it controls.
        auto *button = findChild<myPushButton *>(kButtonPrefix + QString::number(i));
        if (!button)
            continue;
        m_buttons.append(button);
        button->setPixmaps(g_themeButtonDir + QStringLiteral("Select_Normal"),
                           g_themeButtonDir + QStringLiteral("Select_Normal"),
                           g_themeButtonDir + QStringLiteral("Select_Focus"), QString(), QString(), QString());
        connect(button, &QPushButton::clicked, this, &SetLinkDlg::Slot_Box_Clicked);
        button->setSelected(g_linkKindEnabled[i] != 0);
    }
    setWindowTitle(tr("联调设置"));

    scaleDesignGeometry(this);
    resize(int(480 * g_uiScale), int(280 * g_uiScale));
}

SetLinkDlg::~SetLinkDlg()
{
    delete m_ui;
}

void SetLinkDlg::Slot_Box_Clicked()
{
    // All the buttons share this slot, and sender() tells which one was clicked. Called directly,
    // without a sender, it does nothing.
    if (auto *button = qobject_cast<myPushButton *>(sender()))
        button->setSelected(!button->isSelected());
}

void SetLinkDlg::on_QB_next_clicked()
{
    // Both results are built from empty, so a deselected kind drops out. Kinds 0, 2 and 3 selected
    // give the text "023" and the flags 1, 0, 1, 1, 0, 0. The hidden QCB_Config5 takes part as
    // well, so a flag already set for kind 5 survives OK.
    g_defaultOutputLinkText.clear();
    std::fill(std::begin(g_linkKindEnabled), std::end(g_linkKindEnabled), 0);
    for (int i = 0; i < m_buttons.size(); ++i) {
        myPushButton *button = m_buttons.at(i);
        if (button->objectName() == kButtonPrefix + QString::number(i) && button->isSelected()) {
            g_defaultOutputLinkText += QString::number(i);
            g_linkKindEnabled[i] = 1;
        }
    }
    SettingsStore(g_keySetLink).settings().setValue(g_keySetOutputLink, g_defaultOutputLinkText);
    close();
}

void SetLinkDlg::on_QB_skip_clicked()
{
    close();
}

void SetLinkDlg::on_QB_CloseDlg_clicked()
{
    close();
}

void SetLinkDlg::setCompactLayout(int value)
{
    m_compactLayout = value;
    // All three places are read before anything moves, because button 3 leaves the place that
    // button 4 takes, and button 4 the one that button 2 takes. The places are the current ones,
    // so a second call would shift the buttons again.
    const QPoint delayPlace = m_ui->QCB_Config5->pos();
    const QPoint phasePlace = m_ui->QCB_Config3->pos();
    const QPoint gainPlace = m_ui->QCB_Config4->pos();
    m_ui->QCB_Config3->move(delayPlace);
    m_ui->QCB_Config4->move(phasePlace);
    m_ui->QCB_Config2->move(gainPlace);
    m_ui->QCB_Config5->hide();
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons.at(i)->setCheckable(true);
        m_buttons.at(i)->setChecked(g_linkKindEnabled[i] != 0);
    }
    setWindowTitle(tr("联调设置"));
}

void SetLinkDlg::mousePressEvent(QMouseEvent *event)
{
    m_drag.press(this, event, event->pos().y() < 25 * g_uiScale);
}

void SetLinkDlg::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.move(this, event);
}

void SetLinkDlg::mouseReleaseEvent(QMouseEvent *)
{
    m_drag.release();
}
