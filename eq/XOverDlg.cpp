/*
 * Shows one table row per output and stands in for the window frame the dialog does without. The
 * constructor has initTable publish the dialog in g_xoverDialog and create the cells; later
 * refreshTable calls rewrite their texts from g_workImage. A left press starts either a resize or
 * a move, mouse moves carry it on, and the release ends it. Maximising is done by setting the
 * geometry, so m_maximised, the button and its tooltip have to change together wherever the window
 * is maximised or restored.
 */
#include "eq/XOverDlg.h"

#include "ui_XOverDlg.h"

#include "app/FrameGeometry.h"
#include "app/HoverIcon.h"
#include "app/ThemeManager.h"
#include "channels/CH_Map_Button.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/FilterTypes.h"
#include "device/ParameterImage.h"
#include "dialogs/TitleDrag.h"
#include "widgets/myPushButton.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTableWidget>

// Set by initTable and cleared by the destructor, so a caller must test it for null before use.
QObject *g_xoverDialog = nullptr;

namespace {

QString slopeText(int code)
{
    // Codes past 8 switch the filter off as 8 does.
    if (code >= kSlopeOff)
        return XOverDlg::tr("关闭");
    // Each code adds 6 dB per octave: code 0 gives -6 and code 3 gives -24.
    return QStringLiteral("-%1").arg(6 * (code + 1));
}

QString typeName(int type)
{
    // A type outside the name table leaves the cell empty instead of reading past the array.
    return type >= 0 && type < kChannelTypeCount ? g_channelTypeNames[type] : QString();
}

QRect availableArea()
{
    // Without a screen this is a null rectangle. The area leaves out what the desktop reserves,
    // such as a task bar.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

XOverDlg::XOverDlg(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::XOverDlg)
    , m_edge(ResizeEdge::None)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    ui->setupUi(this);
    // Without tracking, moves would arrive only while a button is held, and the cursor could not
    // change over the edges beforehand.
    setMouseTracking(true);
    initTable();
    scaleDesignGeometry(this);
    resize(int(width() * g_uiScale), int(height() * g_uiScale));
    setMinimumSize(int(1024 * g_uiScale), int(630 * g_uiScale));
}

XOverDlg::~XOverDlg()
{
    // A dialog built later has put itself here, and destroying the older one must not clear that
    // entry.
    if (g_xoverDialog == this)
        g_xoverDialog = nullptr;
    delete ui;
}

QTableWidget *XOverDlg::table() const
{
    return ui->CFP_tableView;
}

void XOverDlg::initTable()
{
    g_xoverDialog = this;
    const QString pub = g_themePublicDir;
    m_topImage = scalePixmap(pub + QStringLiteral("Window_Top"));
    ui->btnMenu_Max->setPixmaps(pub + "Main/Main_max_Normal", pub + "Main/Main_max_Focus",
                                pub + "Main/Main_max_Sel_Normal", pub + "Main/Main_max_Sel_Focus");
    HoverIcon::apply(ui->btnMenu_Min, pub + QStringLiteral("Main/Main_min_Normal"),
                     pub + QStringLiteral("Main/Main_min_Focus"));
    HoverIcon::apply(ui->btnMenu_Close, pub + QStringLiteral("Main/Main_close_Normal"),
                     pub + QStringLiteral("Main/Main_close_Focus"));
    const QSize button(int(20 * g_uiScale), int(20 * g_uiScale));
    // The casts give the list a single element type, since the buttons need not share a class.
    for (QPushButton *b : {static_cast<QPushButton *>(ui->btnMenu_Min), static_cast<QPushButton *>(ui->btnMenu_Max),
                           static_cast<QPushButton *>(ui->btnMenu_Close)}) {
        b->setFixedSize(button);
        b->setContextMenuPolicy(Qt::NoContextMenu);
    }
    ui->btnMenu_Max->setToolTip(tr("最大化"));

    QTableWidget *t = ui->CFP_tableView;
    t->setRowCount(kOutputCount);
    t->setColumnCount(kColumns);
    t->setContextMenuPolicy(Qt::NoContextMenu);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setHorizontalHeaderLabels({tr("通道"), tr("类型"), tr("高通频率(Hz)"), tr("高通斜率(dB/Oct)"),
                                  tr("低通频率(Hz)"), tr("低通斜率(dB/Oct)"), tr("音量(dB)"), tr("相位")});
    refreshTable(true);
}

// Reads the work image directly, so the texts are as current as the call. A gain of 455 becomes 45
// - 60 and shows as -15.0; any phase other than 0 reads as inverted. The order must match the
// header labels set in initTable, and the count must be kColumns, because refreshTable indexes the
// list by column.
QStringList XOverDlg::rowTexts(int o)
{
    const OutputChannelRecord &r = g_workImage.outputs[o];
    // Whole decibels: the tenths are dropped before the offset.
    const int dB = r.gain / 10 - 60;
    return {QStringLiteral("CH-%1").arg(o + 1),
            typeName(channelTypeOf(o)),
            QString::number(r.crossover.highPassFrequency),
            slopeText(r.crossover.highPassSlope),
            QString::number(r.crossover.lowPassFrequency),
            slopeText(r.crossover.lowPassSlope),
            QString::number(double(dB), 'f', 1),
            r.phase != 0 ? tr("反相") : tr("正相")};
}

void XOverDlg::refreshTable(bool create)
{
    QTableWidget *t = ui->CFP_tableView;
    for (int o = 0; o < kOutputCount; ++o) {
        const QStringList texts = rowTexts(o);
        for (int c = 0; c < kColumns; ++c) {
            // A missing cell is created even when create is false. With create true, setItem
            // deletes the item it replaces, so filling the table again leaks nothing.
            QTableWidgetItem *item = create ? nullptr : t->item(o, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignCenter);
                t->setItem(o, c, item);
            }
            item->setText(texts.at(c));
        }
    }
}

// --- Title buttons ------------------------------------------------------------------

void XOverDlg::on_btnMenu_Min_clicked()
{
    showMinimized();
}

void XOverDlg::on_btnMenu_Max_clicked()
{
    // The geometry has to be saved before it is overwritten, as the restore branch has no other
    // source for it.
    if (!m_maximised) {
        m_normalGeometry = geometry();
        setGeometry(availableArea());
        ui->btnMenu_Max->setToolTip(tr("还原"));
    } else {
        setGeometry(m_normalGeometry);
        ui->btnMenu_Max->setToolTip(tr("最大化"));
    }
    m_maximised = !m_maximised;
    ui->btnMenu_Max->setSelected(m_maximised);
}

void XOverDlg::on_btnMenu_Close_clicked()
{
    // Emitted first, so directly connected slots run while the window is still open.
    emit closeDlg();
    close();
}

// --- Frame --------------------------------------------------------------------------

void XOverDlg::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QColor("#4a5a68"));
    p.setBrush(QColor("#1b2128"));
    // A one-pixel outline falls one pixel right of and below its rectangle; the adjustment keeps
    // those two lines inside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!m_topImage.isNull())
        p.drawPixmap(QRect(0, 0, width(), logicalSize(m_topImage).height()), m_topImage);
}

int XOverDlg::edgeAt(const QPoint &global) const
{
    // A maximised window offers no edges, so a press at its top border can start a move, which
    // restores it.
    if (m_maximised)
        return ResizeEdge::None;
    return FrameGeometry::resizeEdgeAt(frameGeometry(), global, g_uiScale);
}

void XOverDlg::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    // Tested before the title band, because the two overlap along the top and the edge has to win
    // there.
    const int edge = edgeAt(event->globalPos());
    if (edge != ResizeEdge::None) {
        m_resizing = true;
        m_edge = edge;
        // Keeps the moves coming here when the pointer leaves the window; mouseReleaseEvent gives
        // the mouse back.
        grabMouse();
        return;
    }
    if (FrameGeometry::inTitleBand(event->pos(), width(), g_uiScale)) {
        m_moving = true;
        m_pressGlobal = event->globalPos();
        m_windowAtPress = pos();
    }
}

void XOverDlg::mouseMoveEvent(QMouseEvent *event)
{
    if (m_resizing) {
        setGeometry(FrameGeometry::resizedGeometry(geometry(), m_edge, event->globalPos(), minimumSize()));
        return;
    }
    if (m_moving && (event->buttons() & Qt::LeftButton)) {
        if (m_maximised) {
            // Pulled off a maximised window: it comes back at its minimum
            // size under the pointer, at the press's share of the width.
            const int offset = FrameGeometry::restoreOffsetX(minimumWidth(), m_pressGlobal.x(),
                                                             availableArea().width());
            resize(minimumSize());
            move(FrameGeometry::restoredDragPosition(event->globalPos(), offset));
            // The drag is anchored anew at the restored position; with the old anchor the next
            // move would make the window jump.
            m_pressGlobal = event->globalPos();
            m_windowAtPress = pos();
            m_maximised = false;
            ui->btnMenu_Max->setSelected(false);
            ui->btnMenu_Max->setToolTip(tr("最大化"));
            return;
        }
        // Measured from the press, so rounding cannot add up: window at 300, press at 500 and
        // pointer at 520 put it at 320.
        move(m_windowAtPress + event->globalPos() - m_pressGlobal);
        return;
    }
    setCursor(FrameGeometry::cursorForEdge(edgeAt(event->globalPos())));
}

void XOverDlg::mouseReleaseEvent(QMouseEvent *event)
{
    // The release of any button ends the drag, and grabMouse must be undone here or other widgets
    // would get no mouse events.
    if (m_resizing) {
        m_resizing = false;
        m_edge = ResizeEdge::None;
        releaseMouse();
        setCursor(Qt::ArrowCursor);
    }
    m_moving = false;
    QDialog::mouseReleaseEvent(event);
}

void XOverDlg::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler is not called: it would pass the second press to mousePressEvent and start
    // a drag.
    if (event->button() == Qt::LeftButton && FrameGeometry::inDoubleClickBand(event->pos().y(), g_uiScale))
        on_btnMenu_Max_clicked();
}
