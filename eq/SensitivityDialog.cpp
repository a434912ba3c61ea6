/*
 * Creates its ten rows once and places them by hand at scaled positions.
 */
#include "eq/SensitivityDialog.h"
#include "ui_SensitivityDialog.h"

#include "device/DisplayScale.h"
#include "eq/SensitivityForm.h"

SensitivityDialog::SensitivityDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::SensitivityDialog)
{
    m_ui->setupUi(this);
    const float s = g_uiScale;
    for (int i = 0; i < kRowCount; ++i) {
        auto *row = new SensitivityForm(this);
        // Rows are 40 high on a pitch of 48: row 2 starts at 20 + 96 = 116 before scaling.
        row->setGeometry(int(10 * s), int((20 + 48 * i) * s), int(280 * s), int(40 * s));
        row->setRow(i);
        row->show();
        m_rows[i] = row;
    }
}

SensitivityDialog::~SensitivityDialog()
{
    delete m_ui;
}
