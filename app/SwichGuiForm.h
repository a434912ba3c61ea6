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
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::SwichGuiForm *m_ui;
};
