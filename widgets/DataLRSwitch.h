#pragma once
// A value chooser with a left and a right arrow. No page builds it.

#include <QStringList>
#include <QWidget>

class QLabel;
class myPushButton;

class DataLRSwitch : public QWidget
{
    Q_OBJECT
public:
    explicit DataLRSwitch(QWidget *parent = nullptr);

    void setValueTexts(const QStringList &texts);
    // Ignored outside the list; emits nothing.
    void setCurrentIndex(int index);
    // Shows "空" under a veil while set.
    void setEmpty(bool empty);

    int currentIndex() const { return m_index; }
    QString shownText() const;
    myPushButton *leftArrow() const { return m_left; }
    myPushButton *rightArrow() const { return m_right; }
    bool veilShown() const;

signals:
    void valueChanged(int index);

public slots:
    void Slot_Arr_LeftClick();
    void Slot_Arr_RightClick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_texts;
    int m_index = 0;
    bool m_empty = false;
    myPushButton *m_left;
    myPushButton *m_right;
    QLabel *m_label;
    QLabel *m_veil;
};
