#pragma once
// The advanced settings dialog, kept hidden by the main window until asked for.

#include <QDialog>
#include <QList>

class NumSpin;
class QKeyEvent;

class AdvDlg : public QDialog
{
    Q_OBJECT
public:
    explicit AdvDlg(QWidget *parent = nullptr);

    void refreshFromData();
    void refreshOutputQValue();
    void refreshInputQValue();
    void retranslate();
    bool handleKey(QKeyEvent *event);
    QList<NumSpin *> spinBoxes() const;
};
