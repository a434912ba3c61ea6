/*
 * Lays out one row widget per output on two stacked pages and passes page-wide actions on to the
 * rows. The constructor builds all rows once and keeps them in m_rows, where the index is the
 * output number; switching units only changes the page and hides or shows rows. The other methods
 * need that array complete. g_advancedForm gives other code access to the form while it exists.
 */
#include "eq/AdvancedForm.h"
#include "ui_AdvancedForm.h"

#include "device/DisplayScale.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "eq/SingleAdvanceForm.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

AdvancedForm *g_advancedForm = nullptr;

AdvancedForm::AdvancedForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::AdvancedForm)
{
    // A later form replaces an earlier one here; the destructor clears the pointer only if it
    // still names this form.
    g_advancedForm = this;
    m_ui->setupUi(this);
    const float s = g_uiScale;
    const struct {
        QWidget *page, *top, *bottom;
    } pages[] = {{m_ui->widget_master, m_ui->master_top, m_ui->master_bottom},
                 {m_ui->widget_slave, m_ui->slave_top, m_ui->slave_bottom}};
    for (const auto &p : pages) {
        auto *column = new QVBoxLayout(p.page);
        column->setContentsMargins(0, 0, 0, 0);
        // Scaled spacings are truncated: at 1.25, 6 becomes 7.
        column->setSpacing(int(6 * s));
        column->addWidget(p.top);
        column->addWidget(p.bottom);
        for (QWidget *line : {p.top, p.bottom}) {
            auto *rowLayout = new QHBoxLayout(line);
            rowLayout->setSpacing(int(40 * s));
            rowLayout->setContentsMargins(int(60 * s), 0, int(60 * s), 0);
        }
    }
    for (int i = 0; i < kRowCount; ++i) {
        const bool master = i < kMasterRows;
        // The page comes from the range, the line from parity: output 3 goes to master_bottom, 10
        // to slave_top and 23 to slave_bottom.
        QWidget *line = master ? (i % 2 ? m_ui->master_bottom : m_ui->master_top)
                               : (i % 2 ? m_ui->slave_bottom : m_ui->slave_top);
        // The line widget is the parent and owns the row, so m_rows holds plain pointers that are
        // not deleted here.
        auto *row = new SingleAdvanceForm(line);
        row->setChannel(i);
        row->setFixedWidth(int(255 * s));
        line->layout()->addWidget(row);
        m_rows[i] = row;
    }
    m_ui->stackedWidget->setCurrentIndex(MasterPage);
}

AdvancedForm::~AdvancedForm()
{
    if (g_advancedForm == this)
        g_advancedForm = nullptr;
    delete m_ui;
}

// Gives null for an output outside 0 to 23, so callers must test the result.
SingleAdvanceForm *AdvancedForm::row(int output) const
{
    return output >= 0 && output < kRowCount ? m_rows[output] : nullptr;
}

int AdvancedForm::currentPage() const
{
    return m_ui->stackedWidget->currentIndex();
}

void AdvancedForm::setCurrentRowSelected(bool selected)
{
    if (SingleAdvanceForm *r = row(g_currentOutputChannel))
        r->setChannelSelected(selected);
}

void AdvancedForm::refreshRows()
{
    // Each row gets the number it already has; the call is made for the refresh it brings.
    for (int i = 0; i < kRowCount; ++i)
        m_rows[i]->setChannel(i);
}

void AdvancedForm::reloadRows()
{
    for (SingleAdvanceForm *r : m_rows)
        r->reload();
}

void AdvancedForm::retranslate()
{
    for (SingleAdvanceForm *r : m_rows)
        r->retranslate();
}

QList<NumSpin *> AdvancedForm::editableSpins() const
{
    QList<NumSpin *> spins;
    const bool master = currentPage() == MasterPage;
    const int first = master ? 0 : kMasterRows;
    // The end is exclusive: outputs 0 to 9 on the first page, 10 to 23 on the second.
    const int end = master ? kMasterRows : kRowCount;
    for (int i = first; i < end; ++i)
        if (!m_rows[i]->isHidden())
            spins += m_rows[i]->editableSpins();
    return spins;
}

void AdvancedForm::switchUnit()
{
    m_ui->stackedWidget->setCurrentIndex(g_showMasterUnit ? MasterPage : SlavePage);
    // Without a second unit the page still changes, but rows 22 and 23 keep the state they had.
    if (!g_cascadePresent)
        return;
    const bool hideLastPair = g_secondUnitModel == 1;
    // Set both ways, so the pair comes back when the model changes from 1 to another.
    m_rows[22]->setHidden(hideLastPair);
    m_rows[23]->setHidden(hideLastPair);
}

void AdvancedForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(g_themeIndex == 1 ? "#eaeaea" : "#2e2e2e"));
    // At a scale of 1.5 the inset is 12, so the panel is 24 pixels narrower than the form.
    const int inset = int(8 * g_uiScale);
    p.drawRect(QRect(inset, 0, width() - 2 * inset, height()));
}
