#pragma once
// The mixer dialog that would show the mixer strips of all 24 outputs at
// once, with the captions of its rows. No page or menu opens it.

#include <QDialog>
#include <QList>

class MixRouteWidget;
class QHBoxLayout;
class QLabel;

namespace Ui {
class MixInputDlg;
}

class MixInputDlg : public QDialog
{
    Q_OBJECT
public:
    explicit MixInputDlg(QWidget *parent = nullptr);
    ~MixInputDlg() override;

    void retranslate();
    const QList<QLabel *> &captions() const { return m_captions; }
    // The row the output strips go into.
    QHBoxLayout *stripRow() const { return m_stripRow; }
    // Strip n shows output n.
    const QList<MixRouteWidget *> &strips() const { return m_strips; }

public slots:
    void InitMixData();

private:
    Ui::MixInputDlg *m_ui;
    QList<QLabel *> m_captions;
    QHBoxLayout *m_stripRow = nullptr;
    QList<MixRouteWidget *> m_strips;
};
