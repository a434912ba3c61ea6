/*
 * Shows the program, device and machine identifiers and offers the software and firmware updates.
 * The constructor fills the labels, hides update buttons that have no argument, and then scales
 * the whole form. The update slots do no updating themselves: they emit a signal and close the
 * dialog.
 */
#include "dialogs/AboutDlg.h"
#include "ui_AboutDlg.h"

#include "app/ThemeManager.h"
#include "device/DeviceText.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/MachineId.h"
#include "device/SettingsStore.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
constexpr int kDragBand = 25;
constexpr int kButtonFontPx = 16;
}

AboutDlg::AboutDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::AboutDlg)
{
    m_ui->setupUi(this);
    m_ui->QB_CloseDlg->hide();
    m_ui->QWidget_Title_Label->hide();
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    m_ui->label_LOGO->setPixmap(scalePixmap(g_themeDir + QStringLiteral("Face/about_logo")));

    // One table, so the three buttons get the same pictures, colours and font size.
    const struct {
        myPushButton *button;
        QString text;
    } buttons[] = {{m_ui->QBtn_Fireware_Local, tr("固件本地更新")},
                   {m_ui->QBtn_Fireware_Online, tr("固件在线更新")},
                   {m_ui->QBtn_Software, tr("软件更新")}};
    const QColor white("#fff");
    for (const auto &b : buttons) {
        b.button->setPixmaps(g_themeButtonDir + QStringLiteral("upgrade_normal"), g_themeButtonDir + QStringLiteral("upgrade_focus"),
                             g_themeButtonDir + QStringLiteral("upgrade_normal"));
        // The first text colour depends on the theme: white for index 0, black for the others.
        b.button->setTextColors(QColor(g_themeIndex != 0 ? "#000" : "#fff"), white, white, white);
        b.button->setTexts(b.text);
        b.button->setFontPixelSize(kButtonFontPx);
    }

    m_ui->label_MACID->setText(maskedMachineId(machineId()));
    m_ui->QLabel_About_softwareVersion->setText(g_programVersionId);
    m_ui->QLabel_About_DrivceVersion->setText(g_deviceVersion);
    m_ui->QLabel_About_AIDTXT->setText(g_presetBrandCode);
    const QString serial = serialNumberText();
    // Without a serial number the product name takes its place.
    m_ui->label_MacModel->setText(serial.isEmpty() ? g_productName : QStringLiteral(" (S/N: ") + serial + QLatin1Char(')'));

    m_ui->QBtn_Software->setVisible(!g_softwareUpdateArg.isEmpty());
    m_ui->QBtn_Fireware_Online->setVisible(!g_firmwareUpdateArg.isEmpty());

    // Covers nested children too. Each position is relative to its parent, so every widget is
    // scaled exactly once.
    for (QWidget *child : findChildren<QWidget *>()) {
        child->resize(int(child->width() * g_uiScale), int(child->height() * g_uiScale));
        child->move(int(child->x() * g_uiScale), int(child->y() * g_uiScale));
    }
    resize(int(width() * g_uiScale), int(height() * g_uiScale));
    // Has to follow the scaling, which would otherwise shrink the fitted height again.
    fitLineHeight(m_ui->label_MacModel);
}

// A free-standing label scaled below its font's line loses the top or the
// bottom of its glyphs ("(S/N: …)"): it grows to the line about its middle.
void AboutDlg::fitLineHeight(QLabel *label)
{
    // Applies the style sheet now, so that the metrics below belong to the font really drawn.
    label->ensurePolished();
    const int line = label->fontMetrics().height();
    if (label->height() < line)
        label->setGeometry(label->x(), label->y() - (line - label->height()) / 2, label->width(), line);
}

AboutDlg::~AboutDlg()
{
    delete m_ui;
}

// Keeps six characters at each end: "ABCDEF123456789" becomes "ABCDEF***456789".
QString AboutDlg::maskedMachineId(const QString &id)
{
    return id.left(6) + QStringLiteral("***") + id.right(6);
}

void AboutDlg::on_QB_CloseDlg_clicked()
{
    close();
}

void AboutDlg::on_QBtn_Software_clicked()
{
    // The number tells the receiver which update was asked for: 4 from the software button, 5 from
    // the online firmware button.
    emit sig_SoftwareUpgrade(4);
    close();
}

void AboutDlg::on_QBtn_Fireware_Online_clicked()
{
    emit sig_SoftwareUpgrade(5);
    close();
}

void AboutDlg::on_QBtn_Fireware_Local_clicked()
{
    emit sig_Upgrade();
    close();
}

void AboutDlg::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && qRound(event->localPos().y()) < kDragBand * g_uiScale) {
        // Distance from the window's corner to the pointer; subtracting it while moving keeps the
        // same point under the pointer.
        m_dragOffset = event->globalPos() - pos();
        m_dragging = true;
    }
    event->accept();
}

void AboutDlg::mouseMoveEvent(QMouseEvent *event)
{
    // Exact comparison: holding a second button pauses the drag without ending it.
    if (m_dragging && event->buttons() == Qt::LeftButton)
        move(event->globalPos() - m_dragOffset);
}

void AboutDlg::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}
