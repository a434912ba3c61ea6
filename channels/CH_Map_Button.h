#pragma once
// The channel-type picker of an output strip: shows the output's speaker
// position and pops up a two-level menu of the 40 offered types. Choosing one
// stores it and resets the output's crossover and mixer row to its defaults.

#include <QPushButton>

class MyMenuItem;
class QAction;
class QMenu;
class QWidgetAction;

constexpr int kChannelTypeCount = 48;
constexpr int kOutputBindingMode = 4;

// Translated speaker-position names by ChannelType (36 and 37 stay empty) and
// the names of one unit's inputs (entries 0..17; 18..35 stay empty). Filled
// by Zentor::buildSpeakerPositionNames.
extern QString g_channelTypeNames[kChannelTypeCount];
extern QString g_inputChannelNames[36];

class CH_Map_Button : public QPushButton
{
    Q_OBJECT
public:
    explicit CH_Map_Button(QWidget *parent = nullptr);

    void buildTypeMenu(bool connectClick);
    // Binds the picker to an output (mode kOutputBindingMode); unbound it is -1
    // and reads and writes nothing.
    void setOutput(int output, int mode = kOutputBindingMode);
    int output() const { return m_output; }
    void updateTypeText();
    void rebuildMenu();
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    int shownCode() const { return m_shownCode; }

    QMenu *typeMenu() const { return m_menu; }
    QAction *typeAction(int code) const;
    // Runs instead of the modal menu when set (tests).
    static QAction *(*menuExecHook)(QMenu *menu, const QPoint &globalPos);

signals:
    void eqChanged();
    void doubleClicked();
    void rightButtonClicked(QPoint globalPos);

public slots:
    void popupmenu();
    void CH_Map_Changed(QAction *action);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int fontPixelSize() const;
    QAction *addCode(QMenu *menu, int code, const QString &text);
    QWidgetAction *addHeader(QMenu *menu, int index);

    QMenu *m_menu = nullptr;
    QMenu *m_front = nullptr;
    QMenu *m_rear = nullptr;
    QMenu *m_centre = nullptr;
    QMenu *m_top = nullptr;
    QMenu *m_sub = nullptr;
    QMenu *m_surround = nullptr;
    QAction *m_actions[kChannelTypeCount] = {};
    QWidgetAction *m_headers[4] = {};
    MyMenuItem *m_headerWidgets[4] = {};
    QString m_tweeter, m_midrange, m_woofer3w, m_woofer2w, m_full, m_left, m_right;
    int m_output = -1;
    int m_mode = 0;
    bool m_locked = false;
    int m_shownCode = 0;
};
