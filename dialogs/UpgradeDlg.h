#pragma once
// The local firmware-update dialog: the user picks a firmware file (or types
// its path) and confirms; the main window checks, splits and transfers it.
// It switches no locale codec: the process keeps UTF-8, so non-ASCII paths
// stay readable.

#include <QDialog>
#include <QPoint>

namespace Ui {
class UpgradeDlg;
}

class UpgradeDlg : public QDialog
{
    Q_OBJECT
public:
    explicit UpgradeDlg(QWidget *parent = nullptr);
    ~UpgradeDlg() override;

    QString path() const;

private slots:
    void on_m_bBrowse_clicked();
    void on_QButton_Upgrade_clicked();
    void on_QB_CloseDlg_clicked();
    void on_QButton_Cancle_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Ui::UpgradeDlg *m_ui;
    QString m_chosenPath;   // scratch: confirming reads the field
    bool m_dragging = false;
    QPoint m_dragOffset;
};
