#pragma once
// Reserve: a painted channel label, the output icon and "CH-n" beside it,
// blue while highlighted.

#include <QPixmap>
#include <QWidget>

class CH_RouteName : public QWidget
{
    Q_OBJECT
public:
    explicit CH_RouteName(QWidget *parent = nullptr);

    void setChannel(int n);
    void setHighlighted(bool on);
    bool isHighlighted() const { return m_highlighted; }
    int channel() const { return m_channel; }
    int unitChannel() const { return m_unitChannel; }
    QString name() const { return m_name; }
    QString rating() const { return m_rating; }
    QPixmap icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    QString m_rating; // kept with the channel, never drawn
    QPixmap m_icon;
    bool m_highlighted = false;
    int m_unitChannel = 0;
    int m_channel = 0;
};
