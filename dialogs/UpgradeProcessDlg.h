#pragma once
// The modal window shown while the firmware is transferred: a status line,
// a progress bar, the start timer that asks every 2 s for the upgrade link
// until upgrade mode is on, and a watchdog that declares the upgrade failed
// when no progress arrives in time. Once writing has begun nothing the user
// does closes it: a cut transfer can leave the unit unusable.

#include <QDialog>
#include <QPoint>

class QLabel;
class QProgressBar;
class QTimer;

class UpgradeProcessDlg : public QDialog
{
    Q_OBJECT
public:
    explicit UpgradeProcessDlg(QWidget *parent = nullptr);
    ~UpgradeProcessDlg() override;

    void setProgress(int step);
    void setProgressText(const QString &text);
    // Ends the window as the program does, without closeUSB.
    void finish();

    bool isFinished() const { return m_finished; }
    QProgressBar *bar() const { return m_bar; }
    QLabel *label() const { return m_label; }
    QTimer *watchdog() const { return m_watchdog; }
    QTimer *startTimer() const { return m_startTimer; }

signals:
    // Always false: the upgrade failed, timed out or was closed.
    void closeUSB(bool);
    void openUpgradeThread();

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void onStartTick();
    void onWatchdog();
    void closeByProgram();
    static bool writingBegun();

    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QTimer *m_watchdog = nullptr;
    QTimer *m_startTimer = nullptr;
    double m_percentFactor = 0.0;
    bool m_finished = false;
    bool m_programClose = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
