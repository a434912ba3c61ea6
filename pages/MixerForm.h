#pragma once
// The mixer page (page 1 of the main window): the mixer matrix of the unit
// on screen, ten output strips of fourteen level cells, the input captions,
// the four input-group switches, clip lamps and sensitivity selectors.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QPropertyAnimation>
#include <QString>
#include <QVector>
#include <QWidget>

class ClipForm;
class MixRouteWidget;
class Mixpainter;
class NumSpin;
class QKeyEvent;
class QLabel;
class QScrollArea;
class SenForm;
class myPushButton;

namespace Ui {
class MixerForm;
}

class MixerForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStripCount = 10;
    static constexpr int kInputRows = 14;

    explicit MixerForm(QWidget *parent = nullptr);
    ~MixerForm() override;

    void updateChannelLayout();
    void layoutControls();
    // layoutControls again when what it places the controls by has moved
    // since (the layouts may still have been settling when it ran).
    void layoutControlsIfMoved();
    void applyTheme();
    void retranslate();
    void updateClipLamps();
    QList<NumSpin *> spinBoxes();

    // For the cells.
    void refreshGroupSwitches();
    // Scrolls to the selected input row; with a focused box given, only when
    // that box is not already fully in view (a scroll under the pointer would
    // put the user's next click on another cell).
    void scrollToSelectedInput(const QWidget *focusedBox = nullptr);
    // The strip at a position; null outside 0..9.
    MixRouteWidget *strip(int position) const;

    void updateCaptions();
    void switchInputGroup(int firstByte, int count, bool off);
    bool isInputGroupSilent(int firstByte, int count) const;
    bool isStripShown(int strip) const;
    void updateBridgeOverlays();
    // The outputs a group operation covers on the page shown.
    QVector<int> pageOutputs() const;

    // Nothing in the program calls these; they are kept for the keyboard
    // and highlight handling the page can offer.
    bool handleKey(QKeyEvent *event);
    void highlightStrip(int strip);
    void updateBridgeOverlay(int strip);
    bool isStripShownOrNone(int strip) const;
    void refreshView();

    // For tests and the screen check.
    const QList<QLabel *> &titleLabels() const { return m_titleLabels; }
    const QList<QLabel *> &inputLabels() const { return m_inputLabels; }
    const QList<myPushButton *> &groupSwitches() const { return m_groupSwitches; }
    const QList<ClipForm *> &outputClips() const { return m_outputClips; }
    const QList<ClipForm *> &inputClips() const { return m_inputClips; }
    const QList<SenForm *> &sensitivitySelectors() const { return m_sensitivity; }
    QScrollArea *scrollArea() const;
    Mixpainter *painterWidget() const;
    QPropertyAnimation *scrollAnimation() const { return m_scrollAnimation; }
    QString inputName(int e) const { return e >= 0 && e < 36 ? m_inputNames[e] : QString(); }

public slots:
    void InitMixData();
    void Slot_MixerSwitch_Clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

    // The face the page paints behind its captions.
    static QColor pageFace();

private:
    void applyTitleColours();
    void scaleDesignSizes();
    void placeLampsAndSelectors();
    // What the switches, lamps and selectors are placed by: the labels'
    // places and texts, the strips' rows, the lamps' images, scale and
    // language.
    QByteArray placementKey() const;
    void setSwitchImages();
    int stripPosition(int output) const;

    Ui::MixerForm *m_ui;
    QList<MixRouteWidget *> m_strips;
    QList<QLabel *> m_titleLabels;
    QList<QLabel *> m_inputLabels;
    QList<QLabel *> m_captionSeparators;
    QList<myPushButton *> m_groupSwitches;
    QList<ClipForm *> m_outputClips;
    QList<ClipForm *> m_inputClips;
    QList<SenForm *> m_sensitivity;
    QString m_inputNames[36];
    QList<NumSpin *> m_spinList;
    QByteArray m_controlsPlacedFor;
    QByteArray m_lampsPlacedFor;
    QPointer<QPropertyAnimation> m_scrollAnimation;
};

extern MixerForm *g_mixerForm;
