#pragma once
// A row of segment buttons of which one is current. No page builds it.

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;

class SwitchButton : public QWidget
{
    Q_OBJECT
public:
    explicit SwitchButton(QWidget *parent = nullptr);

    void setTexts(const QStringList &texts);
    // Clamped into the segments.
    void setCurrentIndex(int index);
    void setMarkerShown(bool shown);
    void setWhiteLastSegment(bool white) { m_whiteLast = white; }
    void setUnitCount(bool on) { m_unitCount = on; }
    void setCornerValue(int value);
    void setDividerColor(const QColor &colour);
    // Fixes the widget to the first image's size times g_uiScale.
    void setBackgroundImages(const QString &first, const QString &others);

    int currentIndex() const { return m_index; }
    const QList<QPushButton *> &segments() const { return m_buttons; }

signals:
    void clicked(int index);

public slots:
    void Slot_Btn_Clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildRow();
    void renewCheckedMarks();
    bool linkMarkerHidden() const;

    QList<QPushButton *> m_buttons;
    QStringList m_texts;
    QHBoxLayout *m_layout = nullptr;
    int m_index = 0;
    bool m_markerShown = true;
    bool m_whiteLast = false;
    bool m_unitCount = false;
    int m_cornerValue = 2;
    QPixmap m_firstBackground;
    QPixmap m_otherBackground;
    QColor m_dividerColor;
};
