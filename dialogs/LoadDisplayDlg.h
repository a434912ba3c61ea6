#pragma once
// The translucent veil laid over the main window during a bulk transfer,
// with the circular progress indicator in its middle. It hides itself when
// the progress reaches the maximum or when no progress came for 3 s.

#include <QDialog>
#include <QRect>

class QTimer;
class QCustomProgressbar;

namespace Ui {
class LoadDisplayDlg;
}

class LoadDisplayDlg : public QDialog
{
    Q_OBJECT
public:
    explicit LoadDisplayDlg(QWidget *parent = nullptr);
    ~LoadDisplayDlg() override;

    void setOverlayGeometry(const QRect &rect);
    void reloadThemeImages();
    int maximum() const { return m_maximum; }
    // Shown over a transfer whose maximum has not come yet; the fade-out
    // after it does not count.
    bool coversTransfer() const { return isVisible() && !m_finished; }
    // A veil that only shows progress lets clicks and keys through to the
    // pages beneath: the user goes on editing while edits go out. Every
    // showing starts as one that holds them; hiding ends the see-through.
    void setSeeThrough(bool on);
    bool isSeeThrough() const { return m_seeThrough; }
    // Covers a transfer and takes the clicks and keys meant for the pages.
    bool holdsInput() const { return coversTransfer() && !m_seeThrough; }
    QCustomProgressbar *indicator() const;

    // Spare operations nothing calls yet.
    void startBusyAnimation();
    void setIndicatorText(const QString &text);
    void retranslate();

signals:
    void reseTopHint(bool);
    // coversTransfer() has just turned false: the maximum came, or the veil
    // went (idle, link lost) before it.
    void transferEnded();

public slots:
    void setPersent(int value);
    void setMaxRange(int maximum);
    void HideWidget();

    // Hides the veil 3 s after the last progress report.
    QTimer *idleTimer() const { return m_idleTimer; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Ui::LoadDisplayDlg *m_ui;
    int m_maximum = 0;
    bool m_finished = false;
    bool m_seeThrough = false;
    QRect m_overlay;
    QTimer *m_idleTimer;
};
