#pragma once
// Read-only overview of every output's crossover, gain and phase in a
// frameless window. No page opens it; while one exists the output page's
// curve redraws refresh its table through g_xoverDialog.

#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QRect>

class QTableWidget;

namespace Ui {
class XOverDlg;
}

class XOverDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kColumns = 8;

    explicit XOverDlg(QWidget *parent = nullptr);
    ~XOverDlg() override;

    void initTable();
    // create: new cells; otherwise only their texts change.
    void refreshTable(bool create);
    // The eight cell texts of output o.
    static QStringList rowTexts(int o);

    QTableWidget *table() const;
    bool isMaximisedByButton() const { return m_maximised; }

signals:
    void closeDlg();

public slots:
    void on_btnMenu_Min_clicked();
    void on_btnMenu_Max_clicked();
    void on_btnMenu_Close_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int edgeAt(const QPoint &global) const;

    Ui::XOverDlg *ui = nullptr;
    QRect m_normalGeometry;
    bool m_maximised = false;
    QPoint m_pressGlobal;
    QPoint m_windowAtPress;
    bool m_moving = false;
    bool m_resizing = false;
    int m_edge;
    QPixmap m_topImage;
};

// The one crossover window while it exists.
extern QObject *g_xoverDialog;
