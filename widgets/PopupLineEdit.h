#pragma once
// The read-only display of a ComBoxBtn: paints its text centred (ending in an
// ellipsis where it does not fit), optionally struck through, and reports a
// click.

#include <QLineEdit>

class PopupLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit PopupLineEdit(QWidget *parent = nullptr);

    void setStrikeThrough(bool on) { m_strikeThrough = on; update(); }
    bool strikeThrough() const { return m_strikeThrough; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_strikeThrough = false;
};
