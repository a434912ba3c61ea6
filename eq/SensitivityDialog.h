#pragma once
// Reserve: the limiter dialog, ten SensitivityForm rows for CH1..CH10.

#include <QDialog>

class SensitivityForm;

namespace Ui {
class SensitivityDialog;
}

class SensitivityDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kRowCount = 10;

    explicit SensitivityDialog(QWidget *parent = nullptr);
    ~SensitivityDialog() override;

    SensitivityForm *row(int i) const { return i >= 0 && i < kRowCount ? m_rows[i] : nullptr; }
    // The rows hold nothing from the image, so there is nothing to refresh.
    void refreshRows() {}

private:
    Ui::SensitivityDialog *m_ui;
    SensitivityForm *m_rows[kRowCount] = {};
};
