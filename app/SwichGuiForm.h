#pragma once
// The notice laid over the main window while a theme is being switched.

#include <QWidget>

namespace Ui {
class SwichGuiForm;
}

class SwichGuiForm : public QWidget
{
    Q_OBJECT
public:
    explicit SwichGuiForm(QWidget *parent = nullptr);
    ~SwichGuiForm() override;

    void retranslate();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::SwichGuiForm *m_ui;
    // The theme on screen when the notice came up; the new one is applied
    // under it while it shows.
    int m_shownOverTheme = 0;
};
