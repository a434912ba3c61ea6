/*
 * Lets the user name a firmware file and hands its path to the main window. The text field is the
 * single source for the upgrade: the constructor fills it from g_firmwareFilePath, browsing
 * overwrites it, and confirming reads it back. Only browsing updates the globals and the settings,
 * so a typed path is used but not remembered.
 */
#include "dialogs/UpgradeDlg.h"
#include "ui_UpgradeDlg.h"

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DeviceText.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/MessageHelper.h"
#include "device/SettingsStore.h"
#include "dialogs/FileDialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSettings>
#include <QTimer>

namespace {
const QString kFirmwareFilter = QStringLiteral("files(*.bin);;All files (*.*)");
constexpr int kConfirmHoldMs = 2000;
constexpr int kDragBandHeight = 24;
}

UpgradeDlg::UpgradeDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::UpgradeDlg)
{
    m_ui->setupUi(this);
    m_ui->QB_CloseDlg->hide();
    m_ui->QWidget_Title_Label->hide();
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    QPalette palette = m_ui->m_EHexFile->palette();
    // A fully transparent base lets the background show through the field while it is enabled.
    palette.setColor(QPalette::Active, QPalette::Base, QColor(0, 0, 0, 0));
    palette.setColor(QPalette::Inactive, QPalette::Base, QColor(0, 0, 0, 0));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(240, 240, 240));
    m_ui->m_EHexFile->setPalette(palette);
    m_ui->m_EHexFile->setText(g_firmwareFilePath);

    myPushButton *browse = m_ui->m_bBrowse;
    browse->setPixmaps(g_themeButtonDir + QStringLiteral("filebrowe_normal"), g_themeButtonDir + QStringLiteral("filebrowe_focus"),
                       g_themeButtonDir + QStringLiteral("filebrowe_normal"));
    // Theme 0 gets white normal text, the other themes black.
    browse->setTextColors(QColor(g_themeIndex != 0 ? "#000" : "#FFF"), QColor("#FFF"), QColor("#FFF"));
    browse->setTexts(tr("浏览"));

    // Reads the sizes setupUi gave, so it must run only once. The browse button skips the resize
    // but is still moved.
    for (QWidget *child : findChildren<QWidget *>()) {
        // The browse button already has its scaled image size.
        if (child != browse)
            child->setFixedSize(int(child->width() * g_uiScale), int(child->height() * g_uiScale));
        child->move(int(child->x() * g_uiScale), int(child->y() * g_uiScale));
    }
    resize(int(width() * g_uiScale), int(height() * g_uiScale));
}

UpgradeDlg::~UpgradeDlg()
{
    delete m_ui;
}

QString UpgradeDlg::path() const
{
    return m_ui->m_EHexFile->text();
}

void UpgradeDlg::on_m_bBrowse_clicked()
{
    // The fallback replaces the remembered folder itself, even if the user then cancels.
    if (!dirExists(g_firmwareFolder))
        g_firmwareFolder = QStringLiteral("/");
    m_chosenPath = getOpenFileName(this, tr("请选择固件文件"), g_firmwareFolder, kFirmwareFilter);
    // An empty result leaves the field, the globals and the settings as they were; only
    // m_chosenPath is cleared.
    if (m_chosenPath.isEmpty())
        return;
    g_firmwareFilePath = m_chosenPath;
    // The next browse opens in the folder of this file: /fw/a.bin gives /fw.
    g_firmwareFolder = QFileInfo(m_chosenPath).absolutePath();
    m_ui->m_EHexFile->setText(m_chosenPath);
    SettingsStore store(g_keyPcFile);
    // The key called name receives the full path, not the bare file name; the folder goes under
    // its own key.
    store.settings().setValue(g_keyHexName, g_firmwareFilePath);
    store.settings().setValue(g_keyHexPath, g_firmwareFolder);
}

// Checks for an empty field first, so that case gets its own message instead of the one for a
// missing file.
void UpgradeDlg::on_QButton_Upgrade_clicked()
{
    const QString file = m_ui->m_EHexFile->text();
    if (file.isEmpty()) {
        showMsgBox(tr("请选择固件文件"), MsgBoxKind::Warning, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return;
    }
    if (!QFile::exists(file)) {
        showMsgBox(tr("没有固件文件打开"), MsgBoxKind::Tip, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return;
    }
    // Holding the button for 2000 ms keeps a double click from starting the upgrade twice. The
    // release is armed before the call, so it does not depend on there being a main window.
    m_ui->QButton_Upgrade->setEnabled(false);
    QTimer::singleShot(kConfirmHoldMs, this, [this] { m_ui->QButton_Upgrade->setEnabled(true); });
    if (auto *window = mainWindow())
        window->startFirmwareUpgrade(file);
}

void UpgradeDlg::on_QB_CloseDlg_clicked()
{
    close();
}

void UpgradeDlg::on_QButton_Cancle_clicked()
{
    close();
}

void UpgradeDlg::mousePressEvent(QMouseEvent *event)
{
    // The position is rounded first, so 24.4 is still inside the band and 24.5 is not.
    if (event->button() == Qt::LeftButton && qRound(event->localPos().y()) <= kDragBandHeight) {
        // The offset stays fixed during the drag, so the window does not jump to put its corner
        // under the pointer.
        m_dragOffset = event->globalPos() - pos();
        m_dragging = true;
    }
    event->accept();
}

void UpgradeDlg::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && event->buttons() == Qt::LeftButton)
        move(event->globalPos() - m_dragOffset);
}

void UpgradeDlg::mouseReleaseEvent(QMouseEvent *)
{
    // Releasing any button ends the drag, not just the left one.
    m_dragging = false;
}
