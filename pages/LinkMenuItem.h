#pragma once
// One entry of DelayLinkButton's menu: a centred label in the group's colour.

#include <QWidget>

class QLabel;

class LinkMenuItem : public QWidget
{
    Q_OBJECT
public:
    LinkMenuItem(const QString &text, const QString &colour, QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }

private:
    QLabel *m_label;
};
