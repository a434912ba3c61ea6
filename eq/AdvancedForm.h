#pragma once
// Reserve: the per-output "advanced" page, one SingleAdvanceForm row per
// output; unit 1's outputs on the first page, unit 2's on the second, even
// outputs above, odd ones below.

#include <QList>
#include <QWidget>

class NumSpin;
class SingleAdvanceForm;

namespace Ui {
class AdvancedForm;
}

class AdvancedForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowCount = 24;
    static constexpr int kMasterRows = 10; // outputs 0..9 on the first page
    // The unit pages of the stack.
    enum UnitPage { MasterPage = 0, SlavePage = 1 };

    explicit AdvancedForm(QWidget *parent = nullptr);
    ~AdvancedForm() override;

    SingleAdvanceForm *row(int output) const;
    // Marks the row of g_currentOutputChannel.
    void setCurrentRowSelected(bool selected);
    // Captions and selection of every row.
    void refreshRows();
    void reloadRows();
    void retranslate();
    // The editable spins of the rows shown on the current unit page.
    QList<NumSpin *> editableSpins() const;
    // Shows the page of g_showMasterUnit and, with a second unit, outputs
    // 22 and 23 unless that unit is model 1.
    void switchUnit();
    int currentPage() const;   // a UnitPage

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::AdvancedForm *m_ui;
    SingleAdvanceForm *m_rows[kRowCount] = {};
};

// The one advanced page while it exists.
extern AdvancedForm *g_advancedForm;
