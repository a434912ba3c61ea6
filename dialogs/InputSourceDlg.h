#pragma once
// The main-source and mixer-source selectors of the main window's top bar.
// A choice goes at once into unit 1's system block; the mixer text turns red
// when the two sources cannot play together.

#include <QList>
#include <QWidget>

class QTimer;

namespace Ui {
class InputSourceDlg;
}

class InputSourceDlg : public QWidget
{
    Q_OBJECT
public:
    explicit InputSourceDlg(QWidget *parent = nullptr);
    ~InputSourceDlg() override;

    // Device source code of a combo index, and the index that shows a code.
    static int mainCodeOfIndex(int index);
    static int mixerCodeOfIndex(int index);
    static int mainIndexOfCode(int code);
    static int mixerIndexOfCode(int code);

    void refreshFromData();
    void retranslate();
    void applyThemeIcons();
    void updateConflictColour();

signals:
    void updateMainGain();

public slots:
    void on_QCom_InputSource_currentIndexChanged(int index);
    void on_QCom_MixerSource_currentIndexChanged(int index);

private:
    void fillItems();

    Ui::InputSourceDlg *m_ui;
    bool m_guard = false;
    // One guard however often the language changes: a second change
    // restarts it rather than being ended by the first one's timer.
    QTimer *m_languageGuard;
    QList<int> m_conflicting;
};
