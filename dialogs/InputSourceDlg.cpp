/*
 * Translates between combo positions and the source codes kept in two bytes of system block 0. A
 * user's choice goes through the index handlers into the bytes; refreshFromData goes from the
 * bytes back to the combos and recolours the mixer text. While m_guard is up the handlers store
 * nothing, which retranslate uses for the time of a language change.
 */
#include "dialogs/InputSourceDlg.h"
#include "ui_InputSourceDlg.h"

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"

#include <QTimer>

namespace {

// Combo index -> device code; index 5 exists on the mixer combo only.
constexpr int kCodes[] = {1, 3, 0, 6, 2, 255};
// Both combos share the first five entries; position 5, with code 255, is the mixer's "off".
constexpr int kMainSources = 5;
constexpr int kMixerOff = 255;
constexpr int kLanguageGuardMs = 700;
constexpr int kStatusHoldMs = 800;

const char *const kItemTexts[] = {QT_TRANSLATE_NOOP("InputSourceDlg", "高电平"), QT_TRANSLATE_NOOP("InputSourceDlg", "低电平"),
                                  QT_TRANSLATE_NOOP("InputSourceDlg", "光纤"), QT_TRANSLATE_NOOP("InputSourceDlg", "USB-DAC"),
                                  QT_TRANSLATE_NOOP("InputSourceDlg", "蓝牙"), QT_TRANSLATE_NOOP("InputSourceDlg", "关闭")};

quint8 &mainSource() { return g_systemBlocks[0][SystemByte::MainSource]; }
quint8 &mixerSource() { return g_systemBlocks[0][SystemByte::MixerSource]; }


void holdStatus()
{
    if (Zentor *window = mainWindow())
        window->holdStatusUpdates(kStatusHoldMs);
}

} // namespace

InputSourceDlg::InputSourceDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::InputSourceDlg)
    , m_languageGuard(new QTimer(this))
{
    m_ui->setupUi(this);
    fillItems();
    m_guard = false;
    m_languageGuard->setObjectName(QStringLiteral("languageGuard"));
    m_languageGuard->setSingleShot(true);
    // Ends the guard that retranslate raises; the timer is the only thing that lowers it again
    // after a language change.
    connect(m_languageGuard, &QTimer::timeout, this, [this] { m_guard = false; });
    // A choice the guard drops is not left on show: the stored source returns.
    for (ComBoxBtn *combo : {m_ui->QCom_InputSource, m_ui->QCom_MixerSource})
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this] {
            // activated comes after currentIndexChanged, so the handler has already dropped the
            // choice when the stored one is put back.
            if (m_guard)
                refreshFromData();
        });
    // Codes 6 and 2 are USB-DAC and Bluetooth in the item list; they clash with each other as well
    // as with themselves.
    m_conflicting = {6, 2};
    applyThemeIcons();
}

InputSourceDlg::~InputSourceDlg()
{
    delete m_ui;
}

// A position outside the list, such as the -1 of an empty combo, gives code 0, the optical input.
int InputSourceDlg::mainCodeOfIndex(int index)
{
    return index >= 0 && index < kMainSources ? kCodes[index] : 0;
}

// Differs from the main source in its fallback: position 5 and any invalid one give 255, off.
int InputSourceDlg::mixerCodeOfIndex(int index)
{
    return index >= 0 && index < kMainSources ? kCodes[index] : kMixerOff;
}

// The inverse of kCodes, indexed by code: code 3 gives position 1, and kCodes[1] is 3 again. Codes
// 4 and 5 are not in the list and show position 0, like anything above 6. A change to kCodes needs
// both tables changed too.
int InputSourceDlg::mainIndexOfCode(int code)
{
    static const int table[] = {2, 0, 4, 1, 0, 0, 3};
    return code >= 0 && code <= 6 ? table[code] : 0;
}

// As for the main source, but unlisted codes, 255 among them, show position 5, off.
int InputSourceDlg::mixerIndexOfCode(int code)
{
    static const int table[] = {2, 0, 4, 1, 5, 5, 3};
    return code >= 0 && code <= 6 ? table[code] : 5;
}

void InputSourceDlg::fillItems()
{
    // Adding the first item moves the index; the codes then match the bytes
    // only by chance, so no signal may store anything here.
    const QSignalBlocker mainBlock(m_ui->QCom_InputSource);
    const QSignalBlocker mixerBlock(m_ui->QCom_MixerSource);
    // The first run adds the items, later runs only rename them in place, which keeps the current
    // position over a language change.
    for (int i = 0; i <= kMainSources; ++i) {
        const QString text = tr(kItemTexts[i]);
        if (i < kMainSources) {
            if (m_ui->QCom_InputSource->count() > i)
                m_ui->QCom_InputSource->setItemText(i, text);
            else
                m_ui->QCom_InputSource->addItem(text);
        }
        if (m_ui->QCom_MixerSource->count() > i)
            m_ui->QCom_MixerSource->setItemText(i, text);
        else
            m_ui->QCom_MixerSource->addItem(text);
    }
}

void InputSourceDlg::applyThemeIcons()
{
    for (ComBoxBtn *combo : {m_ui->QCom_InputSource, m_ui->QCom_MixerSource})
        combo->setPixmaps(g_themePublicDir + QStringLiteral("InputSource_Normal"),
                          g_themePublicDir + QStringLiteral("InputSource_Focus"));
}

void InputSourceDlg::refreshFromData()
{
    m_ui->QCom_InputSource->setCurrentIndex(mainIndexOfCode(mainSource()));
    m_ui->QCom_MixerSource->setCurrentIndex(mixerIndexOfCode(mixerSource()));
    // Needed even when neither position moved, since a handler that returns early does not
    // recolour.
    updateConflictColour();
}

void InputSourceDlg::retranslate()
{
    // Raised before the texts and positions are touched, so no index change in here or in the next
    // 700 ms reaches the bytes. A second language change within that time starts the wait over.
    m_guard = true;
    m_languageGuard->start(kLanguageGuardMs);
    m_ui->labelInputsouce->setText(tr("主音源"));
    m_ui->LabelMixerSource->setText(tr("混音音源"));
    fillItems();
    refreshFromData();
}

void InputSourceDlg::updateConflictColour()
{
    const int main = mainSource();
    const int mixer = mixerSource();
    // Main 0 with mixer 0 clashes as equal, main 6 with mixer 2 as a listed pair; main 1 with
    // mixer 255 does not. The clash is only shown in red, the choice is stored all the same.
    const bool clash = mixer == main || (m_conflicting.contains(main) && m_conflicting.contains(mixer));
    if (clash)
        m_ui->QCom_MixerSource->setTextColor(QStringLiteral("#f00"));
    else
        m_ui->QCom_MixerSource->setTextColor(g_themeIndex == 1 ? QStringLiteral("#2c2c2c") : QStringLiteral("#e2e1e1"));
}

void InputSourceDlg::on_QCom_InputSource_currentIndexChanged(int index)
{
    const int code = mainCodeOfIndex(index);
    // The comparison also stops a refresh that merely selects the stored source, which would
    // otherwise hold the status and redraw the page.
    if (code == mainSource() || m_guard)
        return;
    holdStatus();
    mainSource() = quint8(code);
    updateConflictColour();
    // Done after the byte is written, so the page is redrawn with the new source.
    if (Zentor *window = mainWindow())
        window->refreshCurrentPage();
}

void InputSourceDlg::on_QCom_MixerSource_currentIndexChanged(int index)
{
    const int code = mixerCodeOfIndex(index);
    // Position 5 is compared and stored as 255, which still fits the byte.
    if (code == mixerSource() || m_guard)
        return;
    holdStatus();
    mixerSource() = quint8(code);
    updateConflictColour();
}
