#pragma once
// The caption column beside a page's band strips ("ID", gain, frequency, Q,
// bypass, all-pass): each caption stands level with its row of controls in
// the strips, whatever the scale did to the strips' positions.

#include <QList>
#include <QObject>

class QBoxLayout;
class QLabel;
class QWidget;

class BandCaptionColumn : public QObject
{
    Q_OBJECT
public:
    // captions name, top to bottom, the rows of a band strip: number, gain,
    // frequency, Q, bypass, all-pass. Follows the strip whenever it, its
    // parent, its controls or the column's widget move or change size.
    BandCaptionColumn(QBoxLayout *column, const QList<QLabel *> &captions, QWidget *strip, QObject *parent);

    // Each caption spans from its row to the next one with its text centred
    // on the row's control; the column's own spacers shrink to nothing.
    void align();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QBoxLayout *m_column;
    QWidget *m_strip;
    QList<QLabel *> m_captions;
    QList<QWidget *> m_rows;
    bool m_stretchAdded = false;
    bool m_alignPending = false;
};
