/*
 * Lets the user tick what a reset covers and keeps the ticks as a byte array, one byte of 0 or 1
 * per box in the order of the button group. The constructor restores the array from the settings,
 * each click rebuilds and stores it at once, and OK emits it through resetID. Closing without OK
 * therefore does not undo a stored choice.
 */
#include "dialogs/ResetDialog.h"
#include "ui_ResetDialog.h"

#include "device/DisplayScale.h"
#include "device/SettingsStore.h"

#include <QButtonGroup>
#include <QMouseEvent>

namespace {
const QString kResetListKey = QStringLiteral("resetlist");
}

ResetDialog::ResetDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::ResetDialog)
    , m_group(new QButtonGroup(this))
{
    m_ui->setupUi(this);
    m_ui->QWidget_Title_Label->hide();
    m_ui->QB_CloseDlg->hide();
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    m_ui->label_nav->setStyleSheet(QStringLiteral("background:#232323;"));
    // A button group is exclusive by default and would allow only one tick.
    m_group->setExclusive(false);
    // The order of adding fixes the byte order: checkBox_2 is byte 0 and checkBox_8 byte 6.
    // Changing it would give stored lists another meaning.
    for (QCheckBox *box : {m_ui->checkBox_2, m_ui->checkBox_3, m_ui->checkBox_4, m_ui->checkBox_5, m_ui->checkBox_6,
                           m_ui->checkBox_7, m_ui->checkBox_8})
        m_group->addButton(box);
    connect(m_group, QOverload<int>::of(&QButtonGroup::buttonClicked), this, &ResetDialog::onButtonClicked);

    const QVariant stored = SettingsStore(g_keySetting).settings().value(kResetListKey);
    // A value of any other type counts as no stored choice.
    m_selection = stored.type() == QVariant::ByteArray ? stored.toByteArray() : QByteArray();
    if (m_selection.isEmpty())
        return;
    const QList<QAbstractButton *> boxes = m_group->buttons();
    bool all = true;
    for (int i = 0; i < boxes.size(); ++i) {
        // A stored list shorter than the boxes leaves the rest unchecked.
        const bool on = i < m_selection.size() && m_selection.at(i) != 0;
        boxes.at(i)->setChecked(on);
        all = all && on;
    }
    m_ui->checkBox_all->setChecked(all);
    scaleDesignGeometry(this);
    setFixedSize(int(460 * g_uiScale), int(360 * g_uiScale));
}

ResetDialog::~ResetDialog()
{
    delete m_ui;
}

void ResetDialog::retranslate()
{
    m_ui->retranslateUi(this);
}

void ResetDialog::storeSelection()
{
    SettingsStore(g_keySetting).settings().setValue(kResetListKey, m_selection);
}

// Rebuilds the whole array instead of patching one byte: with only the first and third boxes
// ticked it becomes 1, 0, 1, 0, 0, 0, 0.
void ResetDialog::onButtonClicked(int)
{
    m_selection.clear();
    bool all = true;
    for (QAbstractButton *box : m_group->buttons()) {
        m_selection.append(box->isChecked() ? '\1' : '\0');
        all = all && box->isChecked();
    }
    storeSelection();
    m_ui->checkBox_all->setChecked(all);
}

void ResetDialog::on_checkBox_all_clicked()
{
    const bool on = m_ui->checkBox_all->isChecked();
    m_selection.clear();
    for (QAbstractButton *box : m_group->buttons()) {
        // setChecked emits no click, so onButtonClicked does not run for each box and the list is
        // stored once, after the loop.
        box->setChecked(on);
        m_selection.append(on ? '\1' : '\0');
    }
    storeSelection();
}

void ResetDialog::on_QB_next_clicked()
{
    emit resetID(m_selection);
    close();
}

void ResetDialog::on_QB_skip_clicked()
{
    close();
}

void ResetDialog::on_QB_CloseDlg_clicked()
{
    close();
}

void ResetDialog::mousePressEvent(QMouseEvent *event)
{
    // The last argument tells whether the press lies in the top strip, 25 units high before
    // scaling: at scale 2, y below 50.
    m_drag.press(this, event, event->pos().y() < 25 * g_uiScale);
}

void ResetDialog::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.move(this, event);
}

void ResetDialog::mouseReleaseEvent(QMouseEvent *)
{
    m_drag.release();
}
