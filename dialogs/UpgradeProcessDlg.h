#pragma once
// The modal firmware-upgrade progress window.

#include <QDialog>

class UpgradeProcessDlg : public QDialog
{
    Q_OBJECT
public:
    explicit UpgradeProcessDlg(QWidget *parent = nullptr);

    void setProgress(int step);
    void setProgressText(const QString &text);
    void finish();

signals:
    void closeUSB(bool);
    void openUpgradeThread();
};
