#pragma once
// Reserve: chooses which groups of parameters a reset affects (output EQ,
// high and low pass, channel gain, delay, phase, mixer, link settings). The
// choice is remembered under "Setting"/"resetlist"; OK hands it on.

#include "dialogs/TitleDrag.h"

#include <QByteArray>
#include <QDialog>

class QButtonGroup;

namespace Ui {
class ResetDialog;
}

class ResetDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ResetDialog(QWidget *parent = nullptr);
    ~ResetDialog() override;

    void retranslate();
    QByteArray selection() const { return m_selection; }

signals:
    void resetID(const QByteArray &ids);

public slots:
    void on_QB_CloseDlg_clicked();
    void on_QB_skip_clicked();
    void on_QB_next_clicked();
    void onButtonClicked(int id);
    void on_checkBox_all_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void storeSelection();

    Ui::ResetDialog *m_ui;
    QButtonGroup *m_group;
    QByteArray m_selection;
    TitleDrag m_drag;
};
