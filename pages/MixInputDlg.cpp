/*
 * Builds a frameless dialog with a row of captions and one mixer strip per output, all created in
 * the constructor. The strips read their levels from shared storage, and InitMixData() makes them
 * reload, so it can be called again after the data changes. The constructor does not call
 * retranslate(), so the caption texts and window title are set only when a caller does.
 */
#include "pages/MixInputDlg.h"
#include "ui_MixInputDlg.h"

#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "pages/MixRouteWidget.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kCaptionCount = 10;

// The macro only marks the texts for translation; the lookup happens in retranslate(). Entry i
// belongs to label_Mixer_(i+1), so the order must match the form.
const char *const kCaptionTexts[kCaptionCount] = {
    QT_TRANSLATE_NOOP("MixInputDlg", "低电平1"), QT_TRANSLATE_NOOP("MixInputDlg", "低电平2"),
    QT_TRANSLATE_NOOP("MixInputDlg", "低电平3"), QT_TRANSLATE_NOOP("MixInputDlg", "低电平4"),
    QT_TRANSLATE_NOOP("MixInputDlg", "高电平5"), QT_TRANSLATE_NOOP("MixInputDlg", "高电平6"),
    QT_TRANSLATE_NOOP("MixInputDlg", "低电平1"), QT_TRANSLATE_NOOP("MixInputDlg", "低电平2"),
    QT_TRANSLATE_NOOP("MixInputDlg", "蓝牙左"), QT_TRANSLATE_NOOP("MixInputDlg", "蓝牙右"),
};

// Fractions are cut off, not rounded: at scale 1.25 a width of 101 becomes 126.
QRect scaled(const QRect &r)
{
    const float s = g_uiScale;
    return QRect(int(r.x() * s), int(r.y() * s), int(r.width() * s), int(r.height() * s));
}

} // namespace

MixInputDlg::MixInputDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::MixInputDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    for (int i = 0; i < kCaptionCount; ++i) {
        auto *label = findChild<QLabel *>(QStringLiteral("label_Mixer_%1").arg(i + 1));
        Q_ASSERT(label);
        label->setStyleSheet(QStringLiteral("color:#85a3c2"));
        // Captions 5 to 8 are hidden but still appended, so that m_captions and kCaptionTexts keep
        // the same indexes.
        if (i >= 4 && i <= 7)
            label->hide();
        m_captions.append(label);
    }
    m_stripRow = new QHBoxLayout(m_ui->widget_mixer_content);
    m_stripRow->setSpacing(5);
    m_stripRow->setContentsMargins(0, 0, 0, 0);
    for (int n = 0; n < kOutputCount; ++n) {
        auto *strip = new MixRouteWidget(m_ui->widget_mixer_content);
        // The strip needs its output before InitMixData() runs below, because unbound cells skip
        // the refresh.
        strip->setOutput(n);
        m_stripRow->addWidget(strip);
        strip->show();
        m_strips.append(strip);
    }

    const float s = g_uiScale;
    m_ui->layoutWidget->setGeometry(scaled(m_ui->layoutWidget->geometry()));
    m_ui->widget_mixer_content->setMinimumSize(int(1000 * s), int(510 * s));
    resize(int(1168 * s), int(638 * s));
    InitMixData();
}

MixInputDlg::~MixInputDlg()
{
    delete m_ui;
}

void MixInputDlg::InitMixData()
{
    for (MixRouteWidget *strip : qAsConst(m_strips))
        strip->refreshCells();
}

void MixInputDlg::retranslate()
{
    setWindowTitle(tr("合频设置"));
    for (int i = 0; i < kCaptionCount; ++i)
        m_captions[i]->setText(tr(kCaptionTexts[i]));
}
