#pragma once
// Every text a window shows, read as a reader would: it lies inside its
// widget (or is elided with the whole text as tool tip), no other widget is
// drawn over a part of it, it runs into no sibling that shows text too, and
// it stands out of the face behind it by 4.5:1. Each problem names the
// widget, its text, the rule and the figure.
// Works on a screen capture and on an offscreen grab alike:
//
//   const QStringList problems = TextChecks::problems(window->grab().toImage(), window, QPoint(0, 0));
//   QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
//
// Hidden and empty widgets are left out, and so are widgets a scroll area's
// viewport cuts (the user scrolls to them); disabled ones are read for place,
// not for contrast, and so are texts wholly under one of the program's own
// veils. Anything else drawn over a text hides it. The text's colour is read
// from the pixels of its own glyphs alone (the laid-out text rendered as a
// mask at its place), so nothing drawn behind it stands in for its strokes.

#include "app/SwichGuiForm.h"
#include "app/Zentor.h"
#include "channels/CH_OutRoute.h"
#include "channels/FreeLinkButton.h"
#include "dialogs/LoadDisplayDlg.h"
#include "pages/MainGain_Dlg.h"
#include "pages/MixRouteWidget.h"
#include "pages/SingleDelayForm.h"
#include "tests/support/Contrast.h"
#include "tests/support/LayoutChecks.h"
#include "widgets/LineButton.h"
#include "widgets/NumLabel.h"
#include "widgets/PopupLineEdit.h"
#include "widgets/myPushButton.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

namespace TextChecks {

constexpr double kLeastContrast = 4.5;

// One text as a widget draws it.
struct ShownText {
    QWidget *widget = nullptr;   // the widget that draws the text
    QWidget *owner = nullptr;    // the control a reader sees (a spin box for its line edit)
    QString text;
    QFont font;
    QRect room;                  // where the text is laid out, in widget's coordinates
    int flags = Qt::AlignCenter;
    bool tipped = false;         // shown elided, the whole text as tool tip
    bool mnemonic = false;       // an "&" marks a shortcut letter and is not drawn
    QString richText;            // a label's text as it lays it out, when that is rich text
};

inline QString describe(const ShownText &t)
{
    QString name = t.owner->objectName();
    if (t.widget != t.owner && !t.widget->objectName().isEmpty())
        name += QLatin1Char('/') + t.widget->objectName();
    return QStringLiteral("%1 (%2) \"%3\"").arg(name, QLatin1String(t.owner->metaObject()->className()), t.text);
}

// A text as Qt lays out a shortcut label: each "&" goes, the letter after
// it stays, so "&&" draws one "&".
inline QString withoutMnemonics(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && ++i == text.size())
            break;
        shown += text.at(i);
    }
    return shown;
}

// What Qt lays out of t's text: buttons and labels with a buddy draw no
// shortcut marks.
inline QString laidOutText(const ShownText &t)
{
    return t.mnemonic ? withoutMnemonics(t.text) : t.text;
}

inline bool elidedWithTip(const QWidget *w, const QString &text)
{
    return text.contains(QChar(0x2026)) && !w->toolTip().isEmpty();
}

// What w shows as text, if anything; false for widgets that draw no text
// of their own (or whose text a child draws).
inline bool shownText(QWidget *w, ShownText *t)
{
    t->widget = w;
    t->owner = w;
    t->font = w->font();
    t->room = w->contentsRect();
    t->flags = Qt::AlignCenter;
    if (auto *b = qobject_cast<myPushButton *>(w)) {
        t->text = b->isSelected() ? b->selectedCaptionText() : b->captionText();
        if (t->text.isEmpty())
            t->text = b->text();
        t->font = b->captionFont();
        t->room = b->textRect();
        t->tipped = !t->text.isEmpty() && b->toolTip() == t->text;
    } else if (auto *b = qobject_cast<LineButton *>(w)) {
        t->text = b->label().isEmpty() ? b->text() : b->label();
        t->font = b->captionFont();
        t->room = b->rect();
    } else if (auto *b = qobject_cast<FreeLinkButton *>(w)) {
        t->text = b->shownLetter();
        t->font = b->letterFont();
        t->room = b->rect();
    } else if (auto *e = qobject_cast<PopupLineEdit *>(w)) {
        t->text = e->text();
        t->room = e->rect();
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        if (e->echoMode() != QLineEdit::Normal)
            return false;
        t->text = e->text();
        QStyleOptionFrame option;
        option.initFrom(e);
        option.rect = e->contentsRect();
        option.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e) : 0;
        const QMargins margins = e->textMargins();
        // QLineEdit keeps 2 px of air at each side, 1 px above and below.
        t->room = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e)
                      .adjusted(margins.left() + 2, margins.top() + 1, -margins.right() - 2, -margins.bottom() - 1);
        t->flags = int(e->alignment());
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        // Labels that paint themselves (the curve) show no QLabel text.
        if (!l->pixmap(Qt::ReturnByValue).isNull()
            || (l->metaObject() != &QLabel::staticMetaObject && !qobject_cast<NumLabel *>(l)))
            return false;
        t->text = LayoutChecks::plainText(l);
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            t->richText = l->text();
        t->mnemonic = l->buddy() != nullptr;
        const int m = l->margin();
        t->room = l->contentsRect().adjusted(m, m, -m, -m);
        t->flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        t->tipped = elidedWithTip(l, t->text);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->findChild<QLineEdit *>())
            return false;   // the line edit shows the text
        t->text = c->currentText();
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.currentText = t->text;
        option.frame = c->hasFrame();
        t->room = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
        // The current item's icon stands first, the text after it.
        if (!c->itemIcon(c->currentIndex()).isNull())
            t->room.adjust(c->iconSize().width() + 4, 0, 0, 0);
        t->flags = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        t->text = b->text();
        t->mnemonic = true;
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = t->text;
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox *>(b)) {
            contents = QStyle::SE_CheckBoxContents;
            t->flags = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (qobject_cast<QRadioButton *>(b)) {
            contents = QStyle::SE_RadioButtonContents;
            t->flags = Qt::AlignLeft | Qt::AlignVCenter;
        }
        t->room = b->style()->subElementRect(contents, &option, b);
        if (!b->icon().isNull() && contents == QStyle::SE_PushButtonContents)
            t->room.adjust(b->iconSize().width() + 4, 0, 0, 0);
        t->tipped = elidedWithTip(b, t->text);
    } else {
        return false;
    }
    t->text = t->text.trimmed();
    if (t->text.isEmpty())
        return false;
    // A style sheet's "color: transparent" hides a text on purpose.
    if (!qobject_cast<myPushButton *>(w) && !qobject_cast<LineButton *>(w) && !qobject_cast<FreeLinkButton *>(w)
        && !qobject_cast<PopupLineEdit *>(w) && w->palette().color(w->foregroundRole()).alpha() == 0)
        return false;
    // A spin box's or combo box's line edit stands for its box.
    if (auto *parent = w->parentWidget())
        if (qobject_cast<QAbstractSpinBox *>(parent) || qobject_cast<QComboBox *>(parent))
            t->owner = parent;
    return true;
}

// The block the text's lines take inside its room, in widget coordinates.
inline QRect laidOut(const ShownText &t)
{
    const QFontMetrics metrics(t.font);
    const QString text = laidOutText(t);
    if (t.flags & Qt::TextWordWrap)
        return metrics.boundingRect(t.room, t.flags, text);
    const QSize size(metrics.horizontalAdvance(text), metrics.height());
    return QStyle::alignedRect(t.widget->layoutDirection(), Qt::Alignment(t.flags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)), size, t.room);
}

// Where the glyphs themselves stand, in widget coordinates.
inline QRect inked(const ShownText &t)
{
    const QFontMetrics metrics(t.font);
    const QRect block = laidOut(t);
    if (t.flags & Qt::TextWordWrap)
        return block;
    const QRect glyphs = metrics.tightBoundingRect(laidOutText(t));
    return QRect(block.left() + qMax(0, glyphs.left()), block.top() + metrics.ascent() + glyphs.top(),
                 qMin(block.width(), glyphs.right() + 1) - qMax(0, glyphs.left()), glyphs.height());
}

// t's glyphs as its widget lays them out: their coverage as alpha, in an
// image of the widget's size.
inline QImage glyphMask(const ShownText &t)
{
    QImage mask(t.widget->size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    // Every property fixed: a painter on an image would take what the font
    // leaves open (its list of families) from the application's font, not
    // from the widget's, as the widget's own painter does.
    QFont font = t.font.resolve(t.widget->font());
    font.resolve(QFont::AllPropertiesResolved);
    painter.setFont(font);
    painter.setPen(Qt::black);
    if (!t.richText.isEmpty()) {
        // As QLabel lays out rich text: a document as wide as the room,
        // centred in its height as the alignment asks.
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(font);
        QTextOption option(Qt::Alignment(t.flags & Qt::AlignHorizontal_Mask));
        option.setWrapMode(t.flags & Qt::TextWordWrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
        document.setDefaultTextOption(option);
        document.setHtml(t.richText);
        document.setTextWidth(t.room.width());
        const qreal height = document.documentLayout()->documentSize().height();
        qreal top = 0;
        if (t.flags & Qt::AlignVCenter)
            top = qMax((t.room.height() - height) / 2, qreal(0));
        else if (t.flags & Qt::AlignBottom)
            top = qMax(t.room.height() - height, qreal(0));
        painter.translate(QPointF(t.room.left(), t.room.top() + top));
        document.drawContents(&painter);
        return mask;
    }
    QString text = laidOutText(t);
    if (t.tipped && !(t.flags & Qt::TextWordWrap))
        text = QFontMetrics(t.font).elidedText(text, Qt::ElideRight, t.room.width());
    painter.drawText(t.room, t.flags, text);
    return mask;
}

// The program's own veils, drawn over texts on purpose while those may not
// be used: the loading veil, the lock label, the theme-switch notice, the
// overlays of a bridged pair's second output (strip, delay row, mixer
// strip) and the veil of a volume panel without a subwoofer.
inline bool isOwnVeil(const QWidget *w)
{
    if (qobject_cast<const LoadDisplayDlg *>(w) || qobject_cast<const SwichGuiForm *>(w))
        return true;
    const QWidget *parent = w->parentWidget();
    if (!parent)
        return false;
    if (qobject_cast<const Zentor *>(parent))
        return w->objectName() == QLatin1String("LabelEncryDlg");
    if (const auto *strip = qobject_cast<const CH_OutRoute *>(parent))
        return w == strip->bridgedOverlay();
    if (const auto *row = qobject_cast<const SingleDelayForm *>(parent))
        return w == row->veil();
    if (const auto *strip = qobject_cast<const MixRouteWidget *>(parent))
        return w == strip->overlay();
    for (const QWidget *a = parent; a; a = a->parentWidget())
        if (const auto *panel = qobject_cast<const MainGain_Dlg *>(a))
            return w == panel->noSubVeil();
    return false;
}

// The veil w belongs to (w or a widget around it), if any.
inline QWidget *ownVeilOf(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (isOwnVeil(w))
            return w;
    return nullptr;
}

// The widget on top at p inside w (p in w's coordinates), w itself when no
// child lies there. Unlike QWidget::childAt it also finds widgets that let
// the mouse through: they are drawn all the same.
inline QWidget *topmostAt(QWidget *w, const QPoint &p)
{
    const QObjectList &children = w->children();
    for (int i = children.size() - 1; i >= 0; --i) {
        auto *child = qobject_cast<QWidget *>(children.at(i));
        if (!child || child->isWindow() || !child->isVisible() || !child->geometry().contains(p))
            continue;
        const QPoint inChild = p - child->pos();
        if (!child->mask().isEmpty() && !child->mask().contains(inChild))
            continue;
        return topmostAt(child, inChild);
    }
    return w;
}

// Whether a reader cannot see w: a scroll area's viewport cuts it (the
// user scrolls to it), or it lies wholly outside a widget around it.
inline bool outOfSight(const QWidget *w, const QWidget *root)
{
    for (const QWidget *a = w->parentWidget(); a; a = a == root ? nullptr : a->parentWidget()) {
        const QRect inA(w->mapTo(a, QPoint(0, 0)), w->size());
        if (!a->rect().intersects(inA))
            return true;
        const auto *area = qobject_cast<const QAbstractScrollArea *>(a->parentWidget());
        if (area && area->viewport() == a && !a->rect().contains(inA))
            return true;
    }
    return false;
}

// Whether w draws anything at its point p: controls and filled or styled
// widgets do, a label where its text or picture is; bare containers (of any
// class) let what is behind them show.
inline bool drawsAt(QWidget *w, const QPoint &p)
{
    if (isOwnVeil(w))
        return true;
    if (w->autoFillBackground() || w->testAttribute(Qt::WA_StyledBackground) || w->testAttribute(Qt::WA_OpaquePaintEvent))
        return true;
    if (auto *l = qobject_cast<QLabel *>(w)) {
        const QPixmap picture = l->pixmap(Qt::ReturnByValue);
        if (picture.isNull())
            return !l->text().isEmpty() || l->frameShape() != QFrame::NoFrame;
        if (l->hasScaledContents())
            return true;
        const QSize size = picture.size() / picture.devicePixelRatio();
        return QStyle::alignedRect(l->layoutDirection(), l->alignment(), size, l->contentsRect()).contains(p);
    }
    if (auto *f = qobject_cast<QFrame *>(w))
        return f->frameShape() != QFrame::NoFrame;
    return qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractSlider *>(w) || qobject_cast<QAbstractSpinBox *>(w)
           || qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w);
}

// The widget drawn over the point of root (in root's coordinates) above
// t's text, if any: one stacked later under the widget both lie in.
inline QWidget *drawnOver(const ShownText &t, QWidget *root, const QPoint &at)
{
    QWidget *top = topmostAt(root, at);
    if (top == root || top == t.widget || t.owner->isAncestorOf(top) || top->isAncestorOf(t.widget))
        return nullptr;
    QWidget *common = top->parentWidget();
    while (common && !common->isAncestorOf(t.widget))
        common = common->parentWidget();
    if (!common)
        return nullptr;
    const auto branch = [common](QWidget *w) {
        while (w->parentWidget() != common)
            w = w->parentWidget();
        return w;
    };
    QWidget *over = branch(top);
    const QObjectList &order = common->children();
    if (order.indexOf(over) < order.indexOf(branch(t.widget)))
        return nullptr;
    for (QWidget *w = top; w != common; w = w->parentWidget())
        if (drawsAt(w, w->mapFrom(root, at)))
            return w;
    return nullptr;
}

// Which widget lies over t's glyphs: sampled along three rows of them.
// One of the program's own veils over all of them veils the text on purpose
// (veiled is set); anything else over a part of them, or over all, hides
// that part from the reader.
inline QStringList coverProblems(const ShownText &t, QWidget *root, bool *veiled)
{
    *veiled = false;
    const QPoint origin = t.widget->mapTo(root, QPoint(0, 0));
    const QRect ink = inked(t).translated(origin).intersected(QRect(origin, t.widget->size()));
    QHash<QWidget *, int> hidden;
    int points = 0;
    int underVeil = 0;
    for (int y : {ink.top() + ink.height() / 4, ink.center().y(), ink.bottom() - ink.height() / 4})
        for (int x = ink.left(); x <= ink.right(); x += 2) {
            ++points;
            if (QWidget *over = drawnOver(t, root, QPoint(x, y))) {
                QWidget *veil = ownVeilOf(over);
                underVeil += veil ? 1 : 0;
                ++hidden[veil ? veil : over];
            }
        }
    if (points > 0 && underVeil == points && hidden.size() == 1) {
        *veiled = true;
        return {};
    }
    QStringList problems;
    for (auto it = hidden.cbegin(); it != hidden.cend(); ++it) {
        ShownText other;
        // A sibling showing text of its own: overlapProblems tells of it.
        if (it.value() < 2 || (it.key()->parentWidget() == t.owner->parentWidget() && shownText(it.key(), &other)))
            continue;
        problems << QStringLiteral("%1: hidden under %2 (%3): %4 of %5 points of its glyphs")
                        .arg(describe(t), it.key()->objectName(), QLatin1String(it.key()->metaObject()->className()))
                        .arg(it.value()).arg(points);
    }
    return problems;
}

// The texts of root's visible widgets (root itself left out).
inline QList<ShownText> shownTexts(QWidget *root)
{
    QList<ShownText> texts;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0 || outOfSight(w, root))
            continue;
        ShownText t;
        if (shownText(w, &t))
            texts.append(t);
    }
    return texts;
}

// The text fits its room, and its glyphs stand inside the widget and each
// widget around it (top and bottom too).
inline QStringList placeProblems(const ShownText &t, const QWidget *root)
{
    const QFontMetrics metrics(t.font);
    const QString text = laidOutText(t);
    if (!t.tipped) {
        if (t.flags & Qt::TextWordWrap) {
            const QRect block = metrics.boundingRect(QRect(t.room.topLeft(), QSize(t.room.width(), 100000)), t.flags, text);
            if (block.height() > t.room.height() || block.width() > t.room.width())
                return {QStringLiteral("%1: does not fit: needs %2x%3 px, has %4x%5")
                            .arg(describe(t)).arg(block.width()).arg(block.height())
                            .arg(t.room.width()).arg(t.room.height())};
        } else if (metrics.horizontalAdvance(text) > t.room.width()) {
            return {QStringLiteral("%1: does not fit: needs %2 px, has %3")
                        .arg(describe(t)).arg(metrics.horizontalAdvance(text)).arg(t.room.width())};
        }
    }
    QRect ink = inked(t);
    if (t.tipped)   // drawn elided inside its room
        ink = ink.intersected(QRect(t.room.left(), ink.top(), t.room.width(), ink.height()));
    for (const QWidget *a = t.widget; a; a = a == root ? nullptr : a->parentWidget()) {
        const QRect inA(t.widget->mapTo(a, ink.topLeft()), ink.size());
        // A pixel over an edge: where Qt rounds the text's place, not a cut.
        if (!a->rect().adjusted(-1, -1, 1, 1).contains(inA)) {
            const QRect cut = a->rect().intersected(inA);
            return {QStringLiteral("%1: cut by %2 (%3): glyphs %4x%5 px, %6x%7 shown")
                        .arg(describe(t), a->objectName(), QLatin1String(a->metaObject()->className()))
                        .arg(inA.width()).arg(inA.height()).arg(cut.width()).arg(cut.height())};
        }
    }
    return {};
}

// Texts of one parent's widgets run into no other of them.
inline QStringList overlapProblems(const QList<ShownText> &texts)
{
    QStringList problems;
    for (int i = 0; i < texts.size(); ++i)
        for (int j = 0; j < texts.size(); ++j) {
            const ShownText &a = texts.at(i), &b = texts.at(j);
            if (a.owner == b.owner || a.owner->parentWidget() != b.owner->parentWidget())
                continue;
            const QWidget *parent = a.owner->parentWidget();
            const QRect ink = inked(a).translated(a.widget->mapTo(parent, QPoint(0, 0)));
            const QRect other = b.owner->geometry();
            // A pixel of antialiasing at the edge is no overlap.
            const QRect both = ink.adjusted(1, 1, -1, -1).intersected(other);
            if (!both.isEmpty())
                problems << QStringLiteral("%1: runs into %2: %3x%4 px")
                                .arg(describe(a), describe(b)).arg(both.width()).arg(both.height());
        }
    return problems;
}

// The colour w's text is painted in as it shows in its window, read from
// the pixels of its own glyphs; invalid when w shows no text that stands
// out. What a user sees, whatever colour member the widget keeps.
inline QColor paintedTextColour(QWidget *w)
{
    ShownText t;
    if (!shownText(w, &t))
        return QColor();
    QWidget *window = w->window();
    const QImage shot = window->grab(QRect(w->mapTo(window, QPoint(0, 0)), w->size())).toImage();
    const TextReading read = readGlyphs(shot, glyphMask(t), QPoint(0, 0), shot.rect());
    return read.ratio > 1.0 ? QColor(read.text) : QColor();
}

// The text stands out of the face around it; shotOrigin is where root's
// top left lies in shot. Read from the pixels of its glyphs alone.
inline QStringList contrastProblems(const ShownText &t, const QImage &shot, const QWidget *root, const QPoint &shotOrigin)
{
    if (!t.owner->isEnabled())
        return {};
    const QPoint at = shotOrigin + t.widget->mapTo(root, QPoint(0, 0));
    const QRect widget = QRect(at, t.widget->size()).intersected(shot.rect());
    if (inked(t).translated(at).intersected(widget).isEmpty())
        return {};
    const TextReading read = readGlyphs(shot, glyphMask(t), at, widget);
    const double ratio = read.ratio;
    if (ratio >= kLeastContrast)
        return {};
    return {QStringLiteral("%1: contrast %2:1 (text #%3 on #%4)")
                .arg(describe(t)).arg(ratio, 0, 'f', 2)
                .arg(read.text & 0xFFFFFF, 6, 16, QLatin1Char('0')).arg(read.face & 0xFFFFFF, 6, 16, QLatin1Char('0'))};
}

// Every problem of root's texts; shot shows root with its top left at
// shotOrigin (a null shot: place and overlap only).
inline QStringList problems(const QImage &shot, QWidget *root, const QPoint &shotOrigin)
{
    QStringList found;
    const QList<ShownText> texts = shownTexts(root);
    for (const ShownText &t : texts) {
        bool veiled = false;
        const QStringList hidden = coverProblems(t, root, &veiled);
        found << placeProblems(t, root) << hidden;
        // What shows over a covered text is not the text's to answer for.
        if (!shot.isNull() && !veiled && hidden.isEmpty())
            found << contrastProblems(t, shot, root, shotOrigin);
    }
    found << overlapProblems(texts);
    return found;
}

} // namespace TextChecks
