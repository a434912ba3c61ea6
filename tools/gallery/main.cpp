// harlo_gallery: every kit widget in the dark and the gray theme side by
// side, with one widget of each kind shown hovered and one selected.
//
//   harlo_gallery [--english] [--scale <factor>]

#include "app/SetLanguage.h"
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "pages/DelayArrowWidget.h"
#include "pages/DelayButton.h"
#include "pages/DelayLinkButton.h"
#include "pages/DelayOFFDlg.h"
#include "pages/MainGainWidget.h"
#include "pages/MaingainForm.h"
#include "pages/MixInputDlg.h"
#include "pages/SetDelayLinkForm.h"
#include "presets/CPFMenuItem.h"
#include "presets/MCUPresetDlg.h"
#include "presets/MCUPreset_Load_Save_Dlg.h"
#include "dialogs/AMPDialog.h"
#include "dialogs/AomuMenu.h"
#include "dialogs/DefaultSourceDlg.h"
#include "dialogs/OptionMenuDlg.h"
#include "dialogs/RadiusProgressBar.h"
#include "dialogs/ResetDialog.h"
#include "dialogs/ZoneDlg.h"
#include "channels/CH_RouteName.h"
#include "channels/FreeLinkButton.h"
#include "channels/Msg_LinkCH_Dlg.h"
#include "channels/SetLinkButton.h"
#include "eq/AdvancedForm.h"
#include "eq/SensitivityDialog.h"
#include "eq/SensitivityForm.h"
#include "eq/SingleAdvanceForm.h"
#include "app/ShellGlobals.h"
#include "eq/ClipForm.h"
#include "eq/SenForm.h"
#include "eq/XOverDlg.h"
#include "channels/CH_Map_Button.h"
#include "device/ChannelModel.h"
#include "widgets/CircularButton.h"
#include "widgets/Circlewidget.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/CustomButton.h"
#include "widgets/LineButton.h"
#include "widgets/NumLabel.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMovie>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Returns an empty string when the resource cannot be opened, which leaves the panel unstyled
// instead of stopping the gallery. Pixel sizes are scaled with g_uiScale as it stands at the call,
// so main has to settle the scale before it builds a panel.
QString styleSheetOf(const QString &folder)
{
    QFile file(QStringLiteral(":/Theme/%1/MainStyle.qss").arg(folder));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return scaleStyleSheetPixels(QString::fromUtf8(file.readAll()), g_uiScale);
}

// Shows the hover look without a pointer.
void hover(QWidget *w)
{
    // sendEvent delivers at once and leaves ownership with the caller, so an event on the stack is
    // enough. No leave event follows, so the widget keeps its hover look until a real pointer
    // enters and leaves it.
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &e);
}

// A widget holding a margin-less row.
QHBoxLayout *rowOf(QWidget **row, QWidget *parent)
{
    *row = new QWidget(parent);
    // The layout is installed on the new widget, so whatever the caller adds to it becomes a child
    // of the row. The row itself goes back through the pointer argument and is owned by parent.
    auto *layout = new QHBoxLayout(*row);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// The label carries its own style sheet, which wins over the colour the panel's theme sheet would
// give it, so captions look the same in both themes.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color:#9aa3b3;"));
    return label;
}

// Three buttons from one image set: normal, hovered, selected.
QWidget *buttonStates(const QString &dir, const QString &base, const QString &normal,
                      const QString &focus, const QString &selected, const QString &selectedFocus,
                      const QString &text, const QString &selectedText, const QColor &textColour,
                      QWidget *parent)
{
    // Each image path is dir + base + suffix, so the "EQ_Btn" tab with "_Focus" loads EQ_Btn_Focus
    // from the button directory. The suffixes are parameters because the image sets differ in case
    // and in wording, such as "_Sel" against "_sel" or "_Sel_Normal".
    QWidget *row;
    QHBoxLayout *layout = rowOf(&row, parent);
    for (int state = 0; state < 3; ++state) {
        auto *b = new myPushButton(row);
        // An empty selectedFocus is passed on as an empty path. Joining it like the others would
        // give dir + base, the name of an image without a state suffix.
        b->setPixmaps(dir + base + normal, dir + base + focus, dir + base + selected,
                      selectedFocus.isEmpty() ? QString() : dir + base + selectedFocus, QString(), QString());
        b->setTexts(text, selectedText);
        b->setTextColors(textColour, QColor("#fff"), QColor("#FFF"), QColor("#FFF"));
        b->setFontPixelSize(16);
        layout->addWidget(b);
        if (state == 1)
            hover(b);
        if (state == 2)
            b->setSelected(true, false);
    }
    layout->addStretch();
    return row;
}

// Values are plain integers; zero, step and mode tell the spin how to show them. The value is set
// last, once limits, step, zero point and mode are in place, so that it is checked against the
// right range.
NumSpin *spin(int mode, int zero, double step, int minimum, int maximum, int value, QWidget *parent)
{
    auto *s = new NumSpin(parent);
    s->setLimits(minimum, maximum);
    s->setStep(step);
    s->setZeroPoint(zero);
    s->setMode(mode, false);
    s->setValueChecked(value);
    // The size is cut to whole pixels after scaling: 90 by 30 at scale 1, 135 by 45 at 1.5.
    s->setFixedSize(int(90 * g_uiScale), int(30 * g_uiScale));
    return s;
}

// Builds one theme's column of samples and returns it without a parent, so the caller must put it
// in a layout that takes it over. It changes the global theme state and leaves it at themeIndex,
// so whatever is built afterwards sees that theme until applyTheme is called again. It also writes
// demo values to g_workImage and refills g_clipIcons.
QWidget *themePanel(int themeIndex)
{
    // In a theme list entry, item 1 is the resource folder and item 2 the text shown in the title.
    const QString folder = g_themeList.at(themeIndex).at(1);
    g_themeIndex = themeIndex;
    applyTheme(themeIndex); // paths only matter here; each panel carries its own sheet
    // These copies are taken after applyTheme, since before it the globals still name the
    // directories of the theme applied earlier.
    const QString root = g_themeDir;
    const QString out = g_themeOutputDir;
    const QString button = g_themeButtonDir;
    const QString pub = g_themePublicDir;
    const QColor textColour = themeIndex == 0 ? QColor("#fff") : QColor("#000");

    auto *panel = new QWidget;
    // An id selector in a style sheet matches on the object name, so changing this name would
    // detach the panel from such rules. The attribute lets the sheet paint the background of this
    // plain widget.
    panel->setObjectName(QStringLiteral("Zentor"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(styleSheetOf(folder));
    auto *grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(int(12 * g_uiScale));
    int row = 0;

    QWidget *title;
    QHBoxLayout *titleRow = rowOf(&title, panel);
    auto *logo = new QLabel(title);
    logo->setPixmap(scalePixmap(pub + QStringLiteral("logo")));
    titleRow->addWidget(logo);
    titleRow->addWidget(new QLabel(g_themeList.at(themeIndex).at(2) + QStringLiteral("  (") + folder + QLatin1Char(')'), title));
    titleRow->addStretch();
    auto *thumb = new QLabel(title);
    // scaledToHeight keeps the aspect ratio, so the width follows from the 48 scaled pixels of
    // height.
    thumb->setPixmap(scalePixmap(root + QStringLiteral("ThumbPic")).scaledToHeight(int(48 * g_uiScale), Qt::SmoothTransformation));
    titleRow->addWidget(thumb);
    // The title spans both columns and takes row 0; the samples below start at row 1.
    grid->addWidget(title, row++, 0, 1, 2);

    // Caption and sample share one row because only the second addWidget advances the counter. The
    // first call puts its caption at (1, 0) and its widget at (1, 1) and leaves row at 2. The
    // counter is captured by reference, so sections must be added in the order they should appear.
    auto add = [&](const QString &what, QWidget *w) {
        grid->addWidget(caption(what, panel), row, 0);
        grid->addWidget(w, row++, 1);
    };
    add(QStringLiteral("tabs"), buttonStates(button, QStringLiteral("EQ_Btn"), "_Normal", "_Focus", "_Sel", QString(),
                                             QStringLiteral("输出EQ"), QString(), textColour, panel));
    add(QStringLiteral("tabs"), buttonStates(button, QStringLiteral("Setting"), "_Normal", "_Focus", "_Sel", QString(),
                                             QStringLiteral("混音"), QString(), textColour, panel));
    // The one set in this group with a separate image for selected and hovered; the others leave
    // that path empty.
    add(QStringLiteral("link"), buttonStates(button, QStringLiteral("LinkUSB"), "_Normal", "_Focus", "_Sel", "_SelFocus",
                                             QStringLiteral("未连接"), QStringLiteral("已连接"), QColor("#fff"), panel));
    add(QStringLiteral("joint"), buttonStates(button, QStringLiteral("TopBtn"), "_Normal", "_Focus", "_Sel", QString(),
                                              QStringLiteral("联调"), QStringLiteral("取消联调"), QColor("#fff"), panel));
    add(QStringLiteral("cascade"), buttonStates(button, QStringLiteral("cas"), "_normal", "_focus", "_sel", QString(),
                                                QStringLiteral("主机"), QString(), textColour, panel));
    // The lambda is called on the spot, so two button groups share one grid row and the helper
    // variables stay out of the enclosing scope.
    add(QStringLiteral("lock, max"), [&] {
        QWidget *w;
        QHBoxLayout *l = rowOf(&w, panel);
        l->addWidget(buttonStates(button, QStringLiteral("Encry"), "_Normal", "_Focus", "_Sel", QString(),
                                  QString(), QString(), textColour, w));
        l->addWidget(buttonStates(pub, QStringLiteral("Main/Main_max"), "_Normal", "_Focus", "_Sel_Normal", "_Sel_Focus",
                                  QString(), QString(), textColour, w));
        return w;
    }());

    // Delay: minus, slider, plus and the paired spin in ms.
    QWidget *delayRow;
    QHBoxLayout *delayLayout = rowOf(&delayRow, panel);
    auto *minus = new CustomButton(delayRow);
    minus->setText(QStringLiteral("-"));
    auto *delay = new PixmapSlider(delayRow);
    delay->setGroovePixmaps(root + QStringLiteral("HLP/Slider_Focus"), root + QStringLiteral("HLP/Slider_Normal"));
    delay->setThumbPixmaps(out + QStringLiteral("Out_Gain_Thumb"), out + QStringLiteral("Out_Gain_Thumb"));
    // The range and the start value repeat those given to the spin below, because the two are
    // linked only later and must agree from the beginning.
    delay->setRange(0, 480);
    delay->setValue(150, false);
    auto *plus = new CustomButton(delayRow);
    plus->setText(QStringLiteral("+"));
    NumSpin *delaySpin = spin(4, 0, 1, 0, 480, 150, delayRow);
    // Control runs one way: the buttons step the slider, and the slider's valueChanged updates the
    // spin. Nothing is connected back from the spin to the slider.
    QObject::connect(minus, &CustomButton::mouseClicked, delay, &PixmapSlider::stepDown);
    QObject::connect(plus, &CustomButton::mouseClicked, delay, &PixmapSlider::stepUp);
    QObject::connect(delay, &PixmapSlider::valueChanged, delaySpin, &NumSpin::setValueChecked);
    delayLayout->addWidget(minus);
    delayLayout->addWidget(delay);
    delayLayout->addWidget(plus);
    delayLayout->addWidget(delaySpin);
    auto *unit = new NumLabel(delayRow);
    unit->setText(QStringLiteral("ms"));
    unit->setTextColor(QStringLiteral("#9aa3b3"));
    delayLayout->addWidget(unit);
    delayLayout->addStretch();
    add(QStringLiteral("delay"), delayRow);

    // Band gain: three vertical sliders, the middle one focused, with spins.
    auto *bands = new QWidget(panel);
    auto *bandLayout = new QGridLayout(bands);
    bandLayout->setContentsMargins(0, 0, 0, 0);
    // Raw gain values around the zero point 600, the middle of 480 to 720: the first lies 60 below
    // it, the second on it and the third 90 above.
    const int gains[] = {540, 600, 690};
    for (int i = 0; i < 3; ++i) {
        auto *s = new PixmapSlider(bands);
        s->setGroovePixmaps(out + QStringLiteral("EQ2"), out + QStringLiteral("EQ"));
        s->setThumbPixmaps(out + QStringLiteral("Out_Gain_Thumb"), out + QStringLiteral("Out_Gain_Thumb"));
        s->setRange(480, 720);
        s->setValue(gains[i], false);
        NumSpin *g = spin(2, 600, 10, 480, 720, gains[i], bands);
        QObject::connect(s, &PixmapSlider::valueChanged, g, &NumSpin::setValueChecked);
        // Each slider stands in row 0 with its spin below it in the same column. Columns 3 and 4
        // of row 0 are left for the two circles.
        bandLayout->addWidget(s, 0, i, Qt::AlignHCenter);
        bandLayout->addWidget(g, 1, i);
    }
    auto *circle = new Circlewidget(bands);
    circle->setFixedSize(int(60 * g_uiScale), int(60 * g_uiScale));
    circle->setLabel(QStringLiteral("3"));
    // Only this circle is animated; the next one stays still for comparison.
    circle->setAnimating(true);
    bandLayout->addWidget(circle, 0, 3, Qt::AlignCenter);
    auto *allPass = new Circlewidget(bands);
    allPass->setFixedSize(int(60 * g_uiScale), int(60 * g_uiScale));
    allPass->setLabel(QStringLiteral("0"));
    bandLayout->addWidget(allPass, 0, 4, Qt::AlignCenter);
    // The empty column 5 takes the spare width, which keeps the sliders and circles together at
    // the left.
    bandLayout->setColumnStretch(5, 1);
    add(QStringLiteral("band gain"), bands);

    // Number spins in several display modes.
    QWidget *spins;
    QHBoxLayout *spinLayout = rowOf(&spins, panel);
    spinLayout->addWidget(spin(0, 0, 1, 0, 295, 132, spins));       // Q
    spinLayout->addWidget(spin(7, 0, 1, 20, 20000, 1000, spins));   // crossover Hz
    spinLayout->addWidget(spin(5, 0, 1, 0, 1920, 96, spins));       // cm
    spinLayout->addWidget(spin(11, 0, 1, 0, 108, 0, spins));        // mixer off
    spinLayout->addWidget(spin(11, 0, 1, 0, 108, 97, spins));       // mixer +0.5
    spinLayout->addWidget(spin(19, 0, 1, 0, 8, 1, spins));          // slope
    NumSpin *disabled = spin(18, 0, 1, 0, 150, 25, spins);          // temperature read-out
    // Disabled to show the read-only look; the value is already set and stays visible.
    disabled->setEnabled(false);
    spinLayout->addWidget(disabled);
    spinLayout->addStretch();
    add(QStringLiteral("spins"), spins);

    // Combo box, sensitivity buttons and clip lamps.
    QWidget *misc;
    QHBoxLayout *miscLayout = rowOf(&misc, panel);
    auto *combo = new ComBoxBtn(misc);
    combo->addItems({QStringLiteral("主机"), QStringLiteral("从机")});
    combo->setPixmaps(root + QStringLiteral("HLP/Uint_Normal"), root + QStringLiteral("HLP/Unit_Focus"));
    miscLayout->addWidget(combo);
    auto *comboHover = new ComBoxBtn(misc);
    comboHover->addItems({QStringLiteral("光纤"), QStringLiteral("蓝牙")});
    comboHover->setPixmaps(root + QStringLiteral("HLP/Uint_Normal"), root + QStringLiteral("HLP/Unit_Focus"));
    hover(comboHover);
    miscLayout->addWidget(comboHover);
    const char *volts[] = {"4V", "8V", "16V", "30V"};
    for (int i = 0; i < 4; ++i) {
        auto *c = new CircularButton(misc);
        // Qt ignores setChecked on a button that is not checkable, so this has to come before the
        // check below.
        c->setCheckable(true);
        c->setText(QString::fromLatin1(volts[i]));
        c->setFixedSize(int(40 * g_uiScale), int(40 * g_uiScale));
        c->setNormalColor(themeIndex == 0 ? QColor("#2f3540") : QColor("#8a9099"));
        // 8V is shown checked and 16V hovered, while 4V and 30V stay plain.
        if (i == 1)
            c->setChecked(true);
        if (i == 2)
            hover(c);
        miscLayout->addWidget(c);
    }
    for (const char *lamp : {"Clicp_ok", "Clicp_little", "Clicp_heave"}) {
        auto *l = new QLabel(misc);
        l->setPixmap(scalePixmap(out + QString::fromLatin1(lamp)));
        miscLayout->addWidget(l);
    }
    auto *bridge = new QLabel(misc);
    // setMovie does not take ownership, so the movie gets the label as its parent and is deleted
    // with it. It shows no animation until start is called.
    auto *movie = new QMovie(root + QStringLiteral("Face/bridging.gif"), QByteArray(), bridge);
    bridge->setMovie(movie);
    movie->start();
    miscLayout->addWidget(bridge);
    miscLayout->addStretch();
    add(QStringLiteral("selectors"), misc);

    // Curve-visibility buttons in the channel colours.
    QWidget *lines;
    QHBoxLayout *lineLayout = rowOf(&lines, panel);
    lineLayout->setSpacing(int(4 * g_uiScale));
    for (int ch = 0; ch < 8; ++ch) {
        auto *b = new LineButton(lines);
        b->setLabel(QStringLiteral("CH%1").arg(ch + 1));
        b->setFixedHeight(int(26 * g_uiScale));
        const QColor c(g_channelColours.at(ch));
        // The dark theme sets only the backgrounds and keeps the button's own text colours; the
        // gray theme replaces both. In either case the last background colour is the channel's
        // own.
        if (themeIndex == 0) {
            b->setBackgroundColors(QColor("#313131"), QColor("#0fdaef"), c);
        } else { // the gray theme's page colours
            b->setTextColors(QColor("#5e6470"), QColor("#3798f2"), QColor("#2c2c2c"));
            b->setBackgroundColors(QColor("#a9adb3"), QColor("#3798f2"), c);
        }
        // Leaves CH3 and CH6 unselected (ch 2 and 5) and selects the other six. The hovered button
        // is CH3, so hover is shown on an unselected one.
        b->setSelected(ch % 3 != 2);
        if (ch == 2)
            hover(b);
        lineLayout->addWidget(b);
    }
    lineLayout->addStretch();
    add(QStringLiteral("curves"), lines);

    // Reserve delay widgets: value button (plain and hovered), link button,
    // badge, group chooser and the power-off delay dialog, embedded.
    QWidget *delays;
    QHBoxLayout *delayReserveLayout = rowOf(&delays, panel);
    for (int state = 0; state < 2; ++state) {
        auto *value = new DelayButton(delays);
        value->setFixedSize(int(80 * g_uiScale), int(24 * g_uiScale));
        if (state == 1)
            hover(value);
        delayReserveLayout->addWidget(value, 0, Qt::AlignTop);
    }
    auto *link = new DelayLinkButton(0, delays);
    link->setText(QStringLiteral("CH1"));
    link->setObjectName(QStringLiteral("QBtn_CH_DelayBTN"));
    link->setChecked(true);
    // Calls the slot directly with the third menu entry, as if it had been picked, so no menu has
    // to open. The menu must already hold at least three actions, since at() does not allow an
    // index past the end.
    link->SLOT_Link_Changed(link->menu()->actions().at(2));
    delayReserveLayout->addWidget(link, 0, Qt::AlignTop);
    auto *badge = new DelayArrowWidget(delays);
    badge->setOutput(0);
    delayReserveLayout->addWidget(badge, 0, Qt::AlignTop);
    delayReserveLayout->addWidget(new SetDelayLinkForm(delays), 0, Qt::AlignTop);
    auto *powerOff = new DelayOFFDlg(delays);
    // A dialog is a top-level window even when it has a parent. Plain widget flags clear that, so
    // the layout can place it inside the row.
    powerOff->setWindowFlags(Qt::Widget);
    delayReserveLayout->addWidget(powerOff, 0, Qt::AlignTop);
    delayReserveLayout->addStretch();
    add(QStringLiteral("delay reserve"), delays);

    // Reserve preset components, which no page opens: the slot dialog (shown
    // here in place, not as a window), the preset panel and two file entries.
    auto *slotDialog = new MCUPreset_Load_Save_Dlg(panel);
    slotDialog->setWindowFlags(Qt::Widget);
    slotDialog->setOperation(1);
    slotDialog->retranslate();
    add(QStringLiteral("slot dialog"), slotDialog);
    QWidget *presetRow;
    QHBoxLayout *presetLayout = rowOf(&presetRow, panel);
    presetLayout->addWidget(new MCUPresetDlg(presetRow));
    for (const char *file : {"Road Trip.qxsh", "Whole Car.qxah"}) {
        auto *item = new CPFMenuItem(presetRow, QString::fromLatin1(file));
        item->setFixedWidth(int(160 * g_uiScale));
        presetLayout->addWidget(item);
        // The first letter is enough to pick the second entry for hovering, since only "Whole
        // Car.qxah" starts with W. Renaming the samples can change which one is hovered.
        if (file[0] == 'W')
            hover(item);
    }
    presetLayout->addStretch();
    add(QStringLiteral("preset parts"), presetRow);

    // Reserve components nothing in the program shows.
    QWidget *reserve;
    QHBoxLayout *reserveLayout = rowOf(&reserve, panel);
    auto *bar = new RadiusProgressBar(reserve);
    bar->setFixedSize(int(250 * g_uiScale), int(14 * g_uiScale));
    bar->setMaxValue(200);
    bar->setCurValue(130);
    // The text is read once, so it has to follow the two setters and does not track later changes
    // of the bar. 130 of 200 is 65 percent.
    auto *percent = caption(bar->percentText(), reserve);
    reserveLayout->addWidget(bar);
    reserveLayout->addWidget(percent);
    auto *load = new AomuMenu(reserve);
    load->setText(QStringLiteral("4Ω"));
    reserveLayout->addWidget(load);
    reserveLayout->addStretch();
    add(QStringLiteral("reserve"), reserve);

    // Reserve link widgets: the numbered link button, the lettered one
    // (plain, hovered, linked to B), channel names and a limiter row.
    QWidget *links;
    QHBoxLayout *linkLayout = rowOf(&links, panel);
    auto *setLink = new SetLinkButton(links);
    setLink->setFixedSize(int(40 * g_uiScale), int(24 * g_uiScale));
    setLink->setText(QStringLiteral("2"));
    linkLayout->addWidget(setLink);
    for (int state = 0; state < 3; ++state) {
        auto *free = new FreeLinkButton(links);
        free->setChannel(20 + state);
        if (state == 1)
            hover(free);
        // Only the third button gets a link, through the second entry of its own menu; the first
        // stays plain and the second is hovered.
        if (state == 2)
            free->SLOT_Link_Changed(free->menu()->actions().at(1));
        linkLayout->addWidget(free);
    }
    for (int ch = 0; ch < 2; ++ch) {
        auto *name = new CH_RouteName(links);
        name->setFixedSize(int(80 * g_uiScale), int(22 * g_uiScale));
        name->setChannel(ch + 12);
        // Of the two names, for channels 12 and 13, the second is highlighted.
        name->setHighlighted(ch == 1);
        linkLayout->addWidget(name);
    }
    auto *limiter = new SensitivityForm(links);
    limiter->setFixedSize(int(269 * g_uiScale), int(41 * g_uiScale));
    limiter->setRow(2);
    limiter->thresholdSpin()->setValueChecked(300);
    linkLayout->addWidget(limiter);
    linkLayout->addStretch();
    add(QStringLiteral("link reserve"), links);

    // A shelf and all-pass row with both filters on.
    auto *advanced = new SingleAdvanceForm(panel);
    // Output 0 is the one whose extra bands main gave filter types before any panel was built;
    // another channel would not show both filters on.
    advanced->setChannel(0);
    advanced->reload();
    add(QStringLiteral("advanced row"), advanced);
    // Reserve volume parts: the dial volume form and a bare dial at a quarter.
    QWidget *volume;
    QHBoxLayout *volumeLayout = rowOf(&volume, panel);
    auto *dialForm = new MaingainForm(volume);
    dialForm->refresh();
    volumeLayout->addWidget(dialForm, 0, Qt::AlignTop);
    auto *dial = new MainGainWidget(volume);
    dial->setBackgroundPixmap(out + QStringLiteral("Dial_Normal"));
    dial->setFillPixmap(out + QStringLiteral("Dial_Focus"));
    dial->setRange(0, 72);
    dial->setAngleRange(0, 286);
    // 18 of 72 is a quarter of the range, which corresponds to 71.5 of the 286 in the angle range.
    dial->setValue(18);
    volumeLayout->addWidget(dial, 0, Qt::AlignTop);
    volumeLayout->addStretch();
    add(QStringLiteral("volume reserve"), volume);

    // The four sensitivity selectors of the mixer page (pairs 0, 2, 4, 6, a
    // different code each) and clip indicators at levels 0, 1 and 2.
    g_clipIcons.clear();
    // The list is global and was emptied just above, so the second panel's icons replace the
    // first's instead of following them. The order is that of the clip levels: ok at 0, little at
    // 1, heave at 2.
    for (const char *name : {"Clicp_ok", "Clicp_little", "Clicp_heave"})
        g_clipIcons.append(scalePixmap(out + QLatin1String(name)));
    QWidget *sensitivity;
    QHBoxLayout *senLayout = rowOf(&sensitivity, panel);
    for (int pair = 0; pair < 4; ++pair) {
        // The code is written to the working image first, because loadFromRecord takes it from
        // there. Pair 3, for example, gives output 6 the code 3. Both panels write the same
        // values, so the second run changes nothing.
        g_workImage.outputs[2 * pair].sensitivity = quint8(pair);
        auto *sen = new SenForm(sensitivity);
        sen->setChannel(2 * pair);
        sen->loadFromRecord();
        senLayout->addWidget(sen, 0, Qt::AlignTop);
    }
    for (int level = 0; level < 3; ++level) {
        auto *clip = new ClipForm(sensitivity);
        clip->setChannel(level);
        clip->setCompact(false);
        clip->showClipLevel(level);
        senLayout->addWidget(clip, 0, Qt::AlignTop);
    }
    senLayout->addStretch();
    add(QStringLiteral("sensitivity, clip"), sensitivity);
    // By now row is one past the last sample. Giving that empty row the stretch pushes the samples
    // to the top when the panels differ in height.
    grid->setRowStretch(row, 1);
    return panel;
}

} // namespace

// The order matters throughout: the application object precedes any widget, and demo data, scale
// and language are set before the panels that read them are built. The windows are locals of main,
// so they live until the event loop ends and are destroyed before the application object.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Comes before the demo values, so that they are written over the initial state and not the
    // other way round.
    initParameterImage();
    // 480 counts for 5 ms means 96 counts per millisecond.
    g_workImage.outputs[0].delay = 480;  // 5 ms for the delay widgets
    g_workImage.outputs[0].extraBands[1].type = 1; // the advanced row with both filters on
    g_workImage.outputs[0].extraBands[2].type = 2;
    g_systemBlocks[0][SystemByte::PowerOffDelay] = 30;
    // Names in two slots and the third current, so the slot dialog shows all its looks.
    std::memcpy(g_presetStore[0][0].head, "Rock\0", 5);
    // Five bytes are the four letters and the closing zero; the rest of the head is left as it
    // was.
    std::memcpy(g_presetStore[0][2].head, "Club\0", 5);
    // Counted from one, so 3 means the slot at index 2, the one just named "Club".
    g_systemBlocks[0][SystemByte::CurrentPreset] = 3;
    g_systemBlocks[0][SystemByte::DialVolume] = 48; // -12 on the dial form
    g_systemBlocks[0][SystemByte::MainOn] = 1;
    const QStringList args = app.arguments();
    g_uiScale = 1.0f;
    const int scaleAt = args.indexOf(QStringLiteral("--scale"));
    // indexOf gives -1 when the option is absent, and index 0 is the program name. An option
    // without a value after it is ignored. Text that is not a number converts to 0, which qBound
    // raises to 0.5, and a factor of 5 is cut to 3.
    if (scaleAt > 0 && scaleAt + 1 < args.size())
        g_uiScale = qBound(0.5f, args.at(scaleAt + 1).toFloat(), 3.0f);
    if (args.contains(QStringLiteral("--english")))
        SetLanguage::instance()->setLanguage(1);
    // Out-of-range demo values would ask; the gallery never does.
    NumSpin::dataErrorPrompt = [](const QString &, const QString &) { return NumSpin::IgnoreDataError; };

    QWidget window;
    window.setWindowTitle(QStringLiteral("Harlo widget kit"));
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The panels must be built in this order, dark on the left. The layout makes each a child of
    // the window, which then deletes them. The second call leaves the gray theme applied.
    layout->addWidget(themePanel(0));
    layout->addWidget(themePanel(1));
    window.move(0, 0);
    window.show();

    // The reserve dialogs and the options panel, in the dark theme.
    applyTheme(0);
    // Built only after the dark theme has been applied again, since the gray panel was the last to
    // set the theme paths.
    ResetDialog reset;
    DefaultSourceDlg bootSource;
    ZoneDlg zone;
    AMPDialog amplifier;
    OptionMenuDlg panel;
    // Turns the panel into a frameless window of its own, so it can be placed in the row with the
    // dialogs.
    panel.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    MixInputDlg mixer;
    mixer.retranslate();
    int x = 0;
    // Read after the window is shown, when its layout has given it its real height; the dialogs
    // start 30 pixels below it.
    const int y = window.frameGeometry().bottom() + 30;
    Msg_LinkCH_Dlg copyDirection;
    SensitivityDialog limiters;
    // The casts give the list elements one common type; a braced list of different pointer types
    // would not compile here.
    for (QWidget *w : {static_cast<QWidget *>(&reset), static_cast<QWidget *>(&bootSource), static_cast<QWidget *>(&zone),
                       static_cast<QWidget *>(&amplifier), static_cast<QWidget *>(&panel),
                       static_cast<QWidget *>(&copyDirection), static_cast<QWidget *>(&limiters),
                       static_cast<QWidget *>(&mixer)}) {
        w->move(x, y);
        w->show();
        // The width is read after show, once the dialog has its final size. A dialog 400 wide at x
        // 0 puts the next one at 420.
        x += w->frameGeometry().width() + 20;
    }
    // The advanced page, unit 1's rows, in a window of its own.
    AdvancedForm advancedPage;
    advancedPage.reloadRows();
    // The dialogs get a strip 620 pixels high, a fixed amount that does not follow the scale.
    advancedPage.move(0, y + 620);
    advancedPage.show();

    // The crossover overview over varied crossovers, gains, phases and types.
    // The main window builds the real names; here each code is named by number.
    for (int code = 1; code < kChannelTypeCount; ++code)
        if (g_channelTypeNames[code].isEmpty())
            g_channelTypeNames[code] = QStringLiteral("Type %1").arg(code);
    // Fills the records before the overview is created below, so that it opens with this data.
    // These windows come after the panels, which were built with the earlier values.
    for (int o = 0; o < kOutputCount; ++o) {
        OutputChannelRecord &r = g_workImage.outputs[o];
        // Different cycle lengths (3, 9 and 10) keep the combinations from repeating soon. Output
        // 2 gets 94, 2, 2 and 18774, 0, 6. The casts are required, because a braced list does not
        // accept narrowing from int.
        r.crossover = {quint16(20 + o * 37), quint8(o % 3), quint8(o % 9),
                       quint16(20000 - o * 613), quint8((o + 1) % 3), quint8((o + 4) % 10)};
        r.gain = quint16(480 + o * 10);
        r.phase = quint8(o % 2);
        // Outputs 0, 5, 10 and so on get code 60, the others their own number, so named and
        // unnamed types appear side by side.
        setChannelType(o, o % 5 ? o : 60); // 60: a code without a name
    }
    XOverDlg xover;
    xover.move(0, advancedPage.frameGeometry().bottom() + 20);
    xover.show();
    // Runs until the last of these windows is closed, which is Qt's default; closing a single one
    // leaves the others open.
    return app.exec();
}
