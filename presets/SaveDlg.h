#pragma once
// Asks for the name under which the live parameters go into a device preset
// slot. Holds the text to 13 GBK bytes while the user types and, on
// confirmation, writes it zero-filled into g_enteredPresetName.

#include <QDialog>
#include <QPoint>
#include <QString>

namespace Ui {
class SaveDlg;
}

class SaveDlg : public QDialog
{
    Q_OBJECT
public:
    explicit SaveDlg(QWidget *parent = nullptr);
    ~SaveDlg() override;

    // Prepares the dialog for preset group 1..6: caption and the slot's
    // stored name, shown uncut.
    void setSlot(int group);

    // The trimmed text of the last confirmation.
    QString acceptedName;

public slots:
    void SLOT_CheckEditLimit(const QString &text);
    void on_QB_next_clicked();
    void on_QB_skip_clicked();
    void on_QB_CloseDlg_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void scaleToDisplay();

    Ui::SaveDlg *m_ui;
    QString m_limitedText;
    bool m_dragging = false;
    QPoint m_dragOffset;
    bool m_limitConnected = false;
};
