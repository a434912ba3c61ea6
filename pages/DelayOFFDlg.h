#pragma once
// The power-off delay dialog (0..255 s in system byte 15).

#include <QDialog>

class QSpinBox;

class DelayOFFDlg : public QDialog
{
    Q_OBJECT
public:
    explicit DelayOFFDlg(QWidget *parent = nullptr);
    ~DelayOFFDlg() override;

    void stepUp();
    void stepDown();
    QSpinBox *spinBox() const;

private:
    QSpinBox *m_spin = nullptr;
};

extern DelayOFFDlg *g_delayOffDialog;
