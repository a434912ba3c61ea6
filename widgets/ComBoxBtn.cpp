#include "widgets/ComBoxBtn.h"

#include "device/DisplayScale.h"
#include "device/SettingsStore.h"
#include "app/ThemeManager.h"
#include "widgets/ComboBoxDelegate.h"
#include "widgets/PopupLineEdit.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QImage>
#include <QPainter>

#include <algorithm>

ComBoxBtn::ComBoxBtn(QWidget *parent)
    : QComboBox(parent)
    , m_display(new PopupLineEdit(this))
{
    setCursor(Qt::PointingHandCursor);
    m_display->setReadOnly(true);
    m_display->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setLineEdit(m_display);
    m_display->installEventFilter(this);
    // signalclicked() first, so a page can refresh the items before the list opens.
    connect(m_display, &PopupLineEdit::clicked, this, [this] { emit signalclicked(); });
    connect(m_display, SIGNAL(clicked()), this, SLOT(popupTop()));
    setItemDelegate(new ComboBoxDelegate(this));
    setMaxVisibleItems(20);
}

void ComBoxBtn::setPixmaps(const QString &normal, const QString &hover)
{
    setTextColor(g_themeIndex == 0 ? QStringLiteral("#e2e1e1") : QStringLiteral("#2c2c2c"));
    m_normalFace = scalePixmap(normal);
    m_hoverFace = scalePixmap(hover);
    fitFaceToFont();
    setStyleSheet(QStringLiteral("QComboBox{background:transparent;padding:0;margin:0px;text-align:center;}"
                                 "QComboBox::down-arrow{background:transparent;}"));
}

// Room beside the widest name of the open list.
static constexpr int kListAir = 8;

// The ink the items draw: Chinese, capitals and descenders.
static const QString kInkSample = QStringLiteral("\u65e0\u9891Hgjy");

int ComBoxBtn::heightForFont(int faceHeight) const
{
    // The display is drawn 1 px below the top, as tall as the face, its line
    // centred in it; the glyphs keep a row of air to the face's border. The
    // display's painter centres the line on fractions of a pixel, so the
    // rows its glyphs take are read from the sample drawn as it draws it.
    QFont font = m_display->font();
    font.resolve(QFont::AllPropertiesResolved);
    const QFontMetrics metrics(font);
    // Room above and below the display, where a glyph it would cut shows.
    const int margin = metrics.height();
    const int width = metrics.horizontalAdvance(kInkSample) + 4;
    const auto fits = [&](int h) {
        QImage ink(width, h + 2 * margin, QImage::Format_ARGB32_Premultiplied);
        ink.fill(Qt::transparent);
        QPainter painter(&ink);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, margin, width, h), Qt::AlignCenter, kInkSample);
        painter.end();
        for (int y = 0; y < ink.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(ink.constScanLine(y));
            const int faceRow = y - margin + 1;
            if ((faceRow < 1 || faceRow > h - 2)
                && std::any_of(row, row + width, [](QRgb p) { return qAlpha(p) != 0; }))
                return false;
        }
        return true;
    };
    int height = faceHeight;
    while (!fits(height) && height < faceHeight + metrics.height())
        ++height;
    return height;
}

// The fonts stop shrinking at small scales while the faces scale on: a
// face too low for its text stretches to hold it.
void ComBoxBtn::fitFaceToFont()
{
    if (m_normalFace.isNull())
        return;
    const int height = heightForFont(logicalSize(m_normalFace).height());
    const auto fitted = [height](const QPixmap &face) {
        const QSize size = logicalSize(face);
        return face.isNull() || size.height() == height
                   ? face
                   : scaledToSize(face, QSize(size.width(), height), Qt::IgnoreAspectRatio);
    };
    m_normal = fitted(m_normalFace);
    m_hoverPix = fitted(m_hoverFace);
    const QSize size = logicalSize(m_normal);
    m_display->setFixedSize(qMax(0, size.width() - m_arrowWidth), size.height());
    setFixedSize(size);
}

bool ComBoxBtn::eventFilter(QObject *watched, QEvent *event)
{
    // The display's font is the one measured: it changes with the box's and
    // with a style sheet that gives the display a font of its own.
    if (watched == m_display && event->type() == QEvent::FontChange)
        fitFaceToFont();
    return QComboBox::eventFilter(watched, event);
}

void ComBoxBtn::setTextColor(const QString &colour)
{
    // Every set re-polishes the display, also with the same text.
    const QString sheet = QStringLiteral("background:transparent;text-align:center;padding:0;color:") + colour;
    if (m_display->styleSheet() != sheet)
        m_display->setStyleSheet(sheet);
}

void ComBoxBtn::setStrikeThrough(bool on, const QString &colour)
{
    m_display->setStrikeThrough(on);
    setTextColor(colour);
}

void ComBoxBtn::popupTop()
{
    if (count() <= 1)
        return;
    // A list as narrow as a small box would elide its names ("B…t" for
    // "Bass Boost"): it is as wide as its widest name needs.
    QAbstractItemView *list = view();
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(itemText(i)));
    const int textMargin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int scrollBar = count() > maxVisibleItems() ? list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) : 0;
    list->setMinimumWidth(widest + 2 * textMargin + 2 * list->frameWidth() + scrollBar + kListAir);
    QComboBox::showPopup();
}

void ComBoxBtn::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (m_normal.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_hover ? m_hoverPix : m_normal);
}

void ComBoxBtn::enterEvent(QEvent *event)
{
    QComboBox::enterEvent(event);
    if (isEnabled()) {
        m_hover = true;
        update();
    }
}

void ComBoxBtn::leaveEvent(QEvent *event)
{
    QComboBox::leaveEvent(event);
    m_hover = false;
    update();
}
