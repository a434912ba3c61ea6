#pragma once
// The program's own message box: title and icon by kind, up to three buttons
// by button mode, and an optional auto-close time. showMsgBox reaches it
// through the hook that installAsMessageHook sets.

#include "device/MessageHelper.h"

#include <QDialog>
#include <QString>

namespace Ui {
class QMsgBox;
}

class QMsgBox : public QDialog
{
    Q_OBJECT
public:
    QMsgBox(QWidget *parent, const QString &text, int kind, int buttonMode, int timeoutMs);
    ~QMsgBox() override;

    // Answer of the three-way modes 5, 9 and 10.
    int resultCode = 0;
    const QString &text() const { return m_text; }

    // Makes showMsgBox build a box on the stack and run it (run).
    static void installAsMessageHook();
    // Builds a box on the stack and runs it modally. With no other modal
    // window open and a way out set (MsgBoxInputHold), the box holds the
    // other windows' input itself instead of blocking them for the window
    // system, so that their way out still reaches them.
    static MsgBoxOutcome run(const QString &text, int kind, int buttonMode, int timeoutMs);
    // Closes every box run still open, as its title-bar close would: the
    // three-way modes answer 0, the others not confirmed.
    static void closeOpenBoxes();
    // How many boxes run are on the screen.
    static int openBoxes();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_QB_next_clicked();
    void on_QB_cancel_clicked();
    void on_QB_skip_clicked();
    void on_QB_CloseDlg_clicked();

private:
    void applyKind();
    void applyButtonMode();
    void focusConfirmButton();
    void scaleToDisplay();
    bool isThreeWay() const;

    Ui::QMsgBox *m_ui;
    int m_buttonMode;
    int m_timeoutMs;
    int m_kind;
    QString m_text;
};
