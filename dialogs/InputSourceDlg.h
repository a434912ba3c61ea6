#pragma once
// The main-source and mixer-source selectors of the main window.

#include <QWidget>

class InputSourceDlg : public QWidget
{
    Q_OBJECT
public:
    explicit InputSourceDlg(QWidget *parent = nullptr);

    void refreshFromData();
    void retranslate();
    void applyThemeIcons();
};
