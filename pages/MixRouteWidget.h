#pragma once
// One output's column of the mixer page: fourteen level cells, one per mixer
// input, and the veil shown while the output is the second of a bridged pair.

#include <QList>
#include <QWidget>

class MixControl;
class NumSpin;
class QLabel;

namespace Ui {
class MixRouteWidget;
}

class MixRouteWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCellCount = 14;
    // Input byte of each column, top to bottom.
    static const int kColumnInputByte[kCellCount];

    explicit MixRouteWidget(QWidget *parent = nullptr);
    ~MixRouteWidget() override;

    void setOutput(int output);
    int output() const { return m_output; }
    void refreshCells();
    void refreshCell(int column);
    void refreshAll();
    void retranslate();
    void applyTheme();
    void updateBridgeOverlay();
    QList<NumSpin *> editableSpins() const;
    void updateSeparatorPositions();
    const QList<int> &separatorYs() const { return m_separatorYs; }
    void setHighlighted(bool on);

    MixControl *cell(int column) const;
    QLabel *overlay() const { return m_overlay; }
    const QList<QLabel *> &separators() const { return m_separators; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Ui::MixRouteWidget *m_ui;
    QList<MixControl *> m_cells;
    QList<QLabel *> m_separators;
    QLabel *m_overlay = nullptr;
    int m_output = -1;
    QList<int> m_separatorYs;
};
