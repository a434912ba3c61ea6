#pragma once
// A disabled header line of the channel-type menu ("左" / "右"); its look
// comes from the theme's rule for MyQMenuTitle.

#include <QWidget>

class MyMenuItem : public QWidget
{
    Q_OBJECT
public:
    explicit MyMenuItem(const QString &title, QWidget *parent = nullptr);
};
