#pragma once
// The temperature read-out of the top bar: caption, number and colour bar.
// A new reading is taken at most every 3 s unless forced.

#include <QWidget>

class QTimer;

namespace Ui {
class USBTempForm;
}

class USBTempForm : public QWidget
{
    Q_OBJECT
public:
    explicit USBTempForm(QWidget *parent = nullptr);
    ~USBTempForm() override;

    void setTemperature(int degrees, bool force);
    int temperature() const;
    void retranslate();

private:
    Ui::USBTempForm *m_ui;
    // Runs while a shown reading is held (named "temperatureHold" so a test
    // can step it).
    QTimer *m_holdTimer;
};
