#pragma once
// One entry of a list of preset files: a word-wrapped title and a small
// delete button, highlighted while the pointer is over it.

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

class CPFMenuItem : public QWidget
{
    Q_OBJECT
public:
    CPFMenuItem(QWidget *parent, const QString &text);

    QString text() const { return m_text; }
    bool isHovered() const { return m_hover; }

signals:
    void clicked(QString text);
    void delItem(QString text);

public slots:
    void On_Del_Item_Func();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    bool m_hover = false;
    QLabel *m_title;
    QPushButton *m_delete;
    QHBoxLayout *m_layout;
};
