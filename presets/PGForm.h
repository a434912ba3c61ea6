#pragma once
// The row of the six device preset slots in the top bar.

#include <QWidget>

class PGForm : public QWidget
{
    Q_OBJECT
public:
    explicit PGForm(QWidget *parent = nullptr);

    void refreshSlotButtons();
    void retranslate();
};
