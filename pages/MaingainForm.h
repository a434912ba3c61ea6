#pragma once
// The dial volume form: one main volume kept as a 16-bit value in bytes 8..9
// of unit 1's system block, turned on a dial or typed, with main on/off.
// No page embeds it.

#include <QWidget>

namespace Ui {
class MaingainForm;
}

class MaingainForm : public QWidget
{
    Q_OBJECT
public:
    explicit MaingainForm(QWidget *parent = nullptr);
    ~MaingainForm() override;

    void refresh();
    void retranslate();
    // The 16-bit main volume as unit 1's working block holds it.
    static int storedVolume();

    Ui::MaingainForm *form() const { return m_ui; }

public slots:
    void SLOT_UpdateGainToDial(int value);
    void SLOT_MainGain_Changed(int value);
    void QBtn_Redu_clicked();
    void QBtn_Add_clicked();
    void on_QBtn_Mute_clicked();

private:
    void storeVolume(int value);

    Ui::MaingainForm *m_ui;
};
