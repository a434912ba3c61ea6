#pragma once
// The about box: product or serial number, program and device versions, the
// brand code and a masked machine identifier, and the update buttons. The
// online buttons only hand over to the launcher; nothing here checks for or
// downloads an update.

#include <QDialog>
#include <QPoint>

class QLabel;

namespace Ui {
class AboutDlg;
}

class AboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDlg(QWidget *parent = nullptr);
    ~AboutDlg() override;

    // First 6 characters, "***", last 6 characters.
    static QString maskedMachineId(const QString &id);

signals:
    void sig_Upgrade();
    // 4 software update, 5 online firmware update.
    void sig_SoftwareUpgrade(int command);

private slots:
    void on_QB_CloseDlg_clicked();
    void on_QBtn_Software_clicked();
    void on_QBtn_Fireware_Online_clicked();
    void on_QBtn_Fireware_Local_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static void fitLineHeight(QLabel *label);

    Ui::AboutDlg *m_ui;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
