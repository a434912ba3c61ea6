#pragma once
// What a reader needs from the main window's pages, as checks that name each
// problem they find (an empty list: all in place): captions level with their
// rows, texts that fit their widgets (or end in an ellipsis with the whole
// text as tool tip), controls that keep clear of each other. Used offscreen
// at both scales and by the screen check on a real screen.
//
//   const QStringList problems = LayoutChecks::bandRows(page);
//   QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

#include "eq/ClipForm.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTextDocument>

namespace LayoutChecks {

inline QString name(const QWidget *w)
{
    return w ? w->objectName() : QStringLiteral("(none)");
}

// w's rectangle in the coordinates of its window.
inline QRect inWindow(const QWidget *w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

inline QString plainText(const QLabel *label)
{
    if (!Qt::mightBeRichText(label->text()))
        return label->text();
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}

// The block a label's text takes (in the window), for a centred label.
inline QRect labelTextRect(const QLabel *label)
{
    const QRect area = label->contentsRect();
    const QFontMetrics metrics(label->font());
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    QRect text = metrics.boundingRect(area, flags, plainText(label));
    text.translate(label->mapTo(label->window(), QPoint(0, 0)));
    return text;
}

// A label's text fits on its lines without being cut at the sides.
inline QStringList labelFits(const QLabel *label)
{
    if (!label || label->isHidden() || label->text().isEmpty())
        return {};
    const QFontMetrics metrics(label->font());
    const QString text = plainText(label);
    const int room = label->contentsRect().width();
    if (!label->wordWrap() && metrics.horizontalAdvance(text) > room)
        return {QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(name(label), text).arg(metrics.horizontalAdvance(text)).arg(room)};
    return {};
}

// A skinned button's caption is drawn whole in its text rectangle.
inline bool captionDrawnWhole(const myPushButton *button, const QString &caption)
{
    return QFontMetrics(button->captionFont()).horizontalAdvance(caption) <= button->textRect().width();
}

inline bool captionDrawnWhole(const myPushButton *button)
{
    return captionDrawnWhole(button, button->captionText());
}

// A skinned button's caption fits its text rectangle, or the button shows
// it elided with the whole caption as its tool tip.
inline QStringList captionFits(const myPushButton *button, const QString &caption)
{
    if (!button || caption.isEmpty() || captionDrawnWhole(button, caption))
        return {};
    if (button->elidesCaption() && button->toolTip() == caption)
        return {}; // drawn elided, readable as the tool tip
    const int need = QFontMetrics(button->captionFont()).horizontalAdvance(caption);
    return {QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(name(button), caption).arg(need)
                .arg(button->textRect().width())};
}

inline QStringList captionFits(const myPushButton *button)
{
    return button ? captionFits(button, button->captionText()) : QStringList();
}

// Each caption of a band page's column stands level with the controls of
// its row in the first band strip, and its text fits.
inline QStringList bandRows(const QWidget *page)
{
    QStringList problems;
    const QWidget *number = page->findChild<QWidget *>(QStringLiteral("QLabel_EQ_Number"));
    if (!number)
        return {QStringLiteral("no band strip")};
    const QWidget *strip = number->parentWidget();
    const QList<QPair<const char *, const char *>> rows = {
        {"EQ_Number_Title", "QLabel_EQ_Number"}, {"EQ_dB_Title", "QSpin_EQDB"}, {"EQ_Freq_Title", "QSpin_Freq"},
        {"EQ_Q_Title", "QSpin_EQBW"},           {"EQ_Bypass_Title", "QB_ByPass"}, {"EQ_Allpass_Title", "QB_allpass"}};
    for (const auto &row : rows) {
        const auto *caption = page->findChild<QLabel *>(QLatin1String(row.first));
        const auto *control = strip->findChild<QWidget *>(QLatin1String(row.second));
        if (!caption || !control) {
            problems << QStringLiteral("%1 or %2 missing").arg(row.first, row.second);
            continue;
        }
        const int textCentre = labelTextRect(caption).center().y();
        const int rowCentre = inWindow(control).center().y();
        if (qAbs(textCentre - rowCentre) > 3)
            problems << QStringLiteral("%1 stands at %2, its row %3 at %4").arg(row.first).arg(textCentre).arg(row.second).arg(rowCentre);
        problems << labelFits(caption);
    }
    // The gain slider ends above the frequency box of every strip.
    for (const QWidget *s : page->findChildren<QWidget *>()) {
        const auto *slider = s->findChild<PixmapSlider *>(QStringLiteral("QSlider_DB"), Qt::FindDirectChildrenOnly);
        const auto *freq = s->findChild<QWidget *>(QStringLiteral("QSpin_Freq"), Qt::FindDirectChildrenOnly);
        if (slider && freq && slider->geometry().bottom() >= freq->geometry().top())
            problems << QStringLiteral("band slider reaches %1, the frequency box starts at %2")
                            .arg(slider->geometry().bottom()).arg(freq->geometry().top());
    }
    return problems;
}

// The input strip's delay slider: vertical, at its place between "+" and
// "-", clear of the unit label; at scale s the place is the design one
// scaled as the main window scales every child.
inline QStringList inputStrip(const QWidget *strip, float s)
{
    QStringList problems;
    const auto *slider = strip->findChild<PixmapSlider *>(QStringLiteral("QSlider_Delay"));
    const auto *add = strip->findChild<QWidget *>(QStringLiteral("QBtn_Delay_Add"));
    const auto *down = strip->findChild<QWidget *>(QStringLiteral("QBtn_Delay_Redu"));
    const auto *unit = strip->findChild<QWidget *>(QStringLiteral("label_Db"));
    if (!slider || !add || !down || !unit)
        return {QStringLiteral("input strip controls missing")};
    const QRect want(int(19 * s), int(222 * s), int(31 * s), int(121 * s));
    if (slider->geometry() != want)
        problems << QStringLiteral("delay slider at %1,%2 %3x%4, wanted %5,%6 %7x%8")
                        .arg(slider->x()).arg(slider->y()).arg(slider->width()).arg(slider->height())
                        .arg(want.x()).arg(want.y()).arg(want.width()).arg(want.height());
    if (!slider->isVertical())
        problems << QStringLiteral("delay slider is not vertical");
    const int middle = slider->geometry().center().x();
    for (const QWidget *b : {add, down})
        if (middle < b->geometry().left() || middle > b->geometry().right())
            problems << QStringLiteral("delay slider not under/over %1").arg(name(b));
    // From just under "+" to just over "-": a few pixels of air at most.
    const QRect r = slider->geometry();
    const int air = qRound(8 * s);
    if (r.top() <= add->geometry().top() || r.top() > add->geometry().bottom() + air
        || r.bottom() >= down->geometry().bottom() || r.bottom() < down->geometry().top() - air)
        problems << QStringLiteral("delay slider runs %1..%2, \"+\" ends at %3, \"-\" starts at %4")
                        .arg(slider->geometry().top()).arg(slider->geometry().bottom())
                        .arg(add->geometry().bottom()).arg(down->geometry().top());
    if (slider->geometry().intersects(unit->geometry()))
        problems << QStringLiteral("delay slider runs through the unit label");
    return problems;
}

// The strip row of a page stands at its start: its first shown strip whole.
inline QStringList firstStripWhole(const QScrollArea *row)
{
    const QWidget *contents = row->widget();
    for (const QWidget *strip : contents->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (strip->isHidden() || !strip->inherits("CH_InRoute"))
            continue;
        const int left = strip->mapTo(row->viewport(), QPoint(0, 0)).x();
        if (left < 0)
            return {QStringLiteral("the first input strip starts %1 px left of the row").arg(-left)};
        return {};
    }
    return {QStringLiteral("no input strip shown")};
}

// Buttons floating over a strip row keep off the strips' channel buttons.
inline QStringList floatingButtonsClear(const QWidget *row, const QString &prefix)
{
    QStringList problems;
    const QList<myPushButton *> buttons = row->findChildren<myPushButton *>();
    for (const myPushButton *floating : buttons) {
        if (!floating->objectName().startsWith(prefix) || !floating->isVisible())
            continue;
        problems << captionFits(floating);
        for (const myPushButton *channel : buttons)
            if (channel->objectName() == QLatin1String("QButton_CH") && channel->isVisible()
                && inWindow(channel).intersects(inWindow(floating)))
                problems << QStringLiteral("%1 covers %2 of \"%3\"")
                                .arg(name(floating), name(channel), channel->captionText());
    }
    return problems;
}

// Where a lamp label draws its image, in its window: placed by its
// alignment as QLabel places it (an odd pixel of centring goes below).
inline QRect drawnLamp(const QLabel *lamp)
{
    const QPixmap image = lamp->pixmap(Qt::ReturnByValue);
    if (image.isNull())
        return inWindow(lamp);
    const QRect at = QStyle::alignedRect(lamp->layoutDirection(), lamp->alignment(),
                                         image.size() / image.devicePixelRatio(), lamp->contentsRect());
    return at.translated(lamp->mapTo(lamp->window(), QPoint(0, 0)));
}

// The mixer's input lamps keep below or beside their names' text.
inline QStringList mixerLamps(const QWidget *textArea)
{
    QStringList problems;
    QList<ClipForm *> lamps = textArea->findChildren<ClipForm *>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < lamps.size(); ++i) {
        const auto *label = textArea->findChild<QLabel *>(QStringLiteral("label_input_%1").arg(i));
        if (!label || label->isHidden() || lamps[i]->isHidden())
            continue;
        if (drawnLamp(lamps[i]->lamp()).intersects(labelTextRect(label)))
            problems << QStringLiteral("lamp %1 runs into \"%2\"").arg(i).arg(plainText(label));
    }
    return problems;
}

// The mixer's output lamps stand level with their titles, before the text
// and clear of it: the middle of the lamp as drawn on the middle line of the
// title's text, to the pixel. lamps[k] goes with titles[k].
inline QStringList titleLamps(const QList<ClipForm *> &lamps, const QList<QLabel *> &titles)
{
    QStringList problems;
    for (int k = 0; k < lamps.size() && k < titles.size(); ++k) {
        const QLabel *title = titles[k];
        if (!title->isVisible() || !lamps[k]->isVisible())
            continue;
        const QRect lamp = drawnLamp(lamps[k]->lamp());
        const QRect text = labelTextRect(title);
        if (lamp.intersects(text))
            problems << QStringLiteral("lamp %1 runs into \"%2\"").arg(k).arg(title->text());
        else if (lamp.right() >= text.left())
            problems << QStringLiteral("lamp %1 stands after \"%2\"").arg(k).arg(title->text());
        // Twice the middles, so that half pixels count.
        const int apart = (lamp.top() + lamp.bottom()) - (text.top() + text.bottom());
        if (qAbs(apart) > 2)
            problems << QStringLiteral("lamp %1 at rows %2..%3, \"%4\" at %5..%6")
                            .arg(k).arg(lamp.top()).arg(lamp.bottom()).arg(title->text())
                            .arg(text.top()).arg(text.bottom());
    }
    return problems;
}

// Where w draws as a control a reader sees and uses, in w's coordinates: a
// button, number or drop-down box, slider or line edit draws over all of
// itself, a picture label where its picture lies (a label's text is read by
// TextChecks). Null for anything else; a box's own line edit is part of its
// box.
inline QRect drawnControl(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    if (qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent))
        return QRect();
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        const QPixmap picture = label->pixmap(Qt::ReturnByValue);
        if (picture.isNull())
            return QRect();
        if (label->hasScaledContents())
            return label->contentsRect();
        return QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                   picture.size() / picture.devicePixelRatio(), label->contentsRect());
    }
    if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QLineEdit *>(w) || qobject_cast<const PixmapSlider *>(w))
        return w->rect();
    return QRect();
}

// Controls of root's window that a widget around them shows only in part.
// A scroll area's viewport cuts on purpose (the user scrolls to what it
// cuts), and a control wholly outside a widget around it is not shown.
inline QStringList cutControls(const QWidget *root)
{
    QStringList problems;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->window() != root->window())
            continue;
        const QRect drawn = drawnControl(w);
        if (drawn.isEmpty())
            continue;
        for (const QWidget *a = w->parentWidget(); a; a = a == root ? nullptr : a->parentWidget()) {
            const QRect inA = drawn.translated(w->mapTo(a, QPoint(0, 0)));
            const auto *area = qobject_cast<const QAbstractScrollArea *>(a->parentWidget());
            if (!a->rect().intersects(inA) || (area && area->viewport() == a))
                break;
            // A pixel over an edge: where Qt rounds a scaled place, not a cut.
            if (!a->rect().adjusted(-1, -1, 1, 1).contains(inA)) {
                const QRect shown = a->rect().intersected(inA);
                problems << QStringLiteral("%1 (%2) cut by %3 (%4): %5x%6 px, %7x%8 shown")
                                .arg(name(w), QLatin1String(w->metaObject()->className()), name(a),
                                     QLatin1String(a->metaObject()->className()))
                                .arg(inA.width()).arg(inA.height()).arg(shown.width()).arg(shown.height());
                break;
            }
        }
    }
    return problems;
}

} // namespace LayoutChecks
