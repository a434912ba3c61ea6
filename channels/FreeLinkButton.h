#pragma once
// Reserve: a painted link-group button with twelve groups (A..F, then six
// unnamed ones) and "cancel" in its menu. Click, double-click and menu work
// as on SetLinkButton; the button shows its group's letter on the linked
// image.

#include <QColor>
#include <QPixmap>
#include <QPushButton>

class QAction;
class QMenu;
class QTimer;

class FreeLinkButton : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int kOutputKind = 4; // any other kind is an input
    static constexpr int kGroupCount = 12;

    explicit FreeLinkButton(QWidget *parent = nullptr);

    void setChannel(int channel) { m_channel = channel; }
    int channel() const { return m_channel; }
    void setChannelKind(int kind) { m_kind = kind; }
    int channelKind() const { return m_kind; }
    bool isLinked() const { return m_linked; }
    QString shownLetter() const { return m_letter; }
    // The font the letter is drawn in.
    QFont letterFont() const;
    QMenu *menu() const { return m_menu; }
    QTimer *clickTimer() const { return m_clickTimer; }
    void rebuildMenu();
    // "A".."F" for groups 1..6, nothing for the others.
    static QString groupLetter(int group);

signals:
    void mouseClicked();
    void doubleClicked();
    void rightButtonClicked(QPoint globalPos);

public slots:
    void slotTimerTimeOut();
    void SLOT_Link_Changed(QAction *action);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildMenu();

    QTimer *m_clickTimer;
    QMenu *m_menu = nullptr;
    int m_channel = 0;
    int m_kind = kOutputKind;
    QPixmap m_normal, m_hoverPix, m_linkedPix;
    QColor m_normalColor = QColor("#000");
    QColor m_hoverColor = QColor("#fff");
    QColor m_linkedColor = QColor("#000");
    bool m_linked = false;
    bool m_hover = false;
    int m_fontPixelSize = 12;
    QString m_letter;
};
