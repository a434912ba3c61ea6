// The Designer forms of the equaliser pages, each built on a plain widget:
// object names, classes, design geometry and texts.

#include "ui_EQForm.h"
#include "ui_HLP_Dlg.h"
#include "ui_OutEQControls.h"
#include "ui_SenForm.h"
#include "ui_XOverDlg.h"

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "tests/TestSupport.h"
#include "tests/support/WidgetTest.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

using Builder = std::function<QWidget *()>;

// Each Ui type gets its own instantiation, and so its own static struct. The callable it returns
// makes a new top-level widget on every call and hands ownership to the caller.
template <typename Ui>
Builder builder()
{
    // The lambda captures nothing, so one Builder can be copied into many table rows, and each
    // call still builds a separate form.
    return [] {
        auto *w = new QWidget;
        // A second call overwrites the pointers of the first, so the struct says nothing about
        // older forms. The tests therefore find their widgets by object name and never through
        // this struct.
        static Ui ui; // the widgets belong to w; the struct only holds pointers
        ui.setupUi(w);
        return w;
    };
}

// Gives the one text a row compares: the caption of a button, the text of a label, or the window
// title of other widgets.
QString textOf(QObject *o)
{
    // Buttons and labels are widgets too, so they must be tried before the QWidget branch, which
    // would return their usually empty window title instead.
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(o))
        return l->text();
    // The root of a form ends here, which is why the form rows expect a title such as "Form".
    if (auto *w = qobject_cast<QWidget *>(o))
        return w->windowTitle();
    return QString();
}

} // namespace

// QtTest keeps table cells by meta type, so addColumn and QFETCH need Builder declared. The macro
// specialises a Qt template and has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Builder)

class TestEqForms : public QObject {
    Q_OBJECT
private slots:
    // A failed QVERIFY returns at once, and a failure in initTestCase keeps the test functions
    // from running, so no form is built without valid settings.
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
    }

    // One row per widget: how to build the form, the object name to look for, the exact class, and
    // the geometry and text where they are compared. Adding a widget to a form's check takes just
    // another row.
    void widgets_data()
    {
        QTest::addColumn<Builder>("build");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QRect>("geometry"); // null: laid out
        QTest::addColumn<QString>("text");   // "-": not compared

        // The rows share this builder, but widgets() calls it once per row, so no row sees a form
        // that another row has used.
        const Builder band = builder<Ui::OutEQControls>();
        // The form's own row checks the design size, since the widget is never shown or resized
        // after setupUi. Child rows give positions relative to their parent.
        QTest::newRow("strip form") << band << "OutEQControls" << "QWidget" << QRect(0, 0, 88, 453) << "Form";
        QTest::newRow("strip slider") << band << "QSlider_DB" << "PixmapSlider" << QRect(25, 70, 16, 80) << "-";
        QTest::newRow("strip number") << band << "QLabel_EQ_Number" << "NumLabel" << QRect(1, 2, 88, 20) << "";
        QTest::newRow("strip gain") << band << "QSpin_EQDB" << "NumSpin" << QRect(0, 35, 88, 30) << "-";
        QTest::newRow("strip q") << band << "QSpin_EQBW" << "NumSpin" << QRect(0, 270, 88, 30) << "-";
        QTest::newRow("strip freq") << band << "QSpin_Freq" << "NumSpin" << QRect(0, 230, 88, 30) << "-";
        QTest::newRow("strip bypass") << band << "QB_ByPass" << "myPushButton" << QRect(31, 312, 16, 23) << "";
        QTest::newRow("strip allpass") << band << "QB_allpass" << "myPushButton" << QRect(31, 345, 16, 23) << "";

        // Both sides of the crossover are in this one form, so the rows cover high-pass and
        // low-pass controls together, at their design places before a panel picks a side.
        const Builder hlp = builder<Ui::HLP_Dlg>();
        QTest::newRow("xo form") << hlp << "HLP_Dlg" << "QWidget" << QRect(0, 0, 356, 452) << "Form";
        QTest::newRow("xo hp spin") << hlp << "QSP_Hi_Freq" << "NumSpin" << QRect(8, 138, 74, 20) << "-";
        QTest::newRow("xo lp spin") << hlp << "QSP_Lo_Freq" << "NumSpin" << QRect(270, 190, 55, 22) << "-";
        QTest::newRow("xo hp type") << hlp << "QComBox_HiType" << "ComBoxBtn" << QRect(8, 47, 81, 22) << "-";
        QTest::newRow("xo lp type") << hlp << "QComBox_LoType" << "ComBoxBtn" << QRect(260, 30, 81, 22) << "-";
        QTest::newRow("xo lp slope") << hlp << "QComBox_LoOct" << "ComBoxBtn" << QRect(260, 100, 71, 22) << "-";
        QTest::newRow("xo hp slope") << hlp << "QComBox_HiOct" << "ComBoxBtn" << QRect(8, 230, 71, 16) << "-";
        QTest::newRow("xo hp freq text") << hlp << "Qlabel_HiFreq_Text" << "QLabel" << QRect(40, 115, 72, 21) << "频率";
        // The low-pass captions end in a full-width colon and the high-pass ones do not. The
        // comparison is exact, so the two sets can't be exchanged.
        QTest::newRow("xo lp freq text") << hlp << "Qlabel_LoFreq_Text" << "QLabel" << QRect(290, 430, 36, 21) << "频率：";
        QTest::newRow("xo lp type text") << hlp << "Qlabel_LoType_Text" << "QLabel" << QRect(270, 260, 71, 21) << "类型：";
        QTest::newRow("xo hp type text") << hlp << "Qlabel_HiType_Text" << "QLabel" << QRect(40, 23, 72, 21) << "类型";
        QTest::newRow("xo hp slope text") << hlp << "Qlabel_HiOct_Text" << "QLabel" << QRect(40, 206, 72, 21) << "斜率";
        QTest::newRow("xo lp slope text") << hlp << "Qlabel_LoOct_Text" << "QLabel" << QRect(270, 420, 51, 21) << "斜率：";
        QTest::newRow("xo hp butterworth") << hlp << "QBtn_Hi_ButterW" << "QPushButton" << QRect(120, 394, 75, 16) << "巴特沃斯";
        QTest::newRow("xo hp bessel") << hlp << "QBtn_Hi_Bessel" << "QPushButton" << QRect(120, 412, 75, 16) << "贝塞尔";
        QTest::newRow("xo hp linkwitz") << hlp << "QBtn_Hi_LinkRil" << "QPushButton" << QRect(120, 430, 75, 16) << "宁克-锐";
        QTest::newRow("xo lp butterworth") << hlp << "QBtn_Lo_ButterW" << "QPushButton" << QRect(270, 390, 75, 21) << "巴特沃斯";
        QTest::newRow("xo lp bessel") << hlp << "QBtn_Lo_Bessel" << "QPushButton" << QRect(270, 410, 75, 21) << "贝塞尔";
        QTest::newRow("xo lp linkwitz") << hlp << "QBtn_Lo_LinkRil" << "QPushButton" << QRect(270, 430, 75, 21) << "宁克-锐";
        QTest::newRow("xo hp dial") << hlp << "QDial_Hi_Freq" << "PixmapSlider" << QRect(100, 410, 16, 41) << "-";
        QTest::newRow("xo lp dial") << hlp << "QDial_Lo_Freq" << "PixmapSlider" << QRect(330, 240, 21, 41) << "-";

        const Builder sen = builder<Ui::SenForm>();
        QTest::newRow("sen form") << sen << "SenForm" << "QWidget" << QRect(0, 0, 81, 180) << "Form";
        // Indexed by r - 1, as the object names count from 1: label_v1 expects "4V" and label_v4
        // expects "30V".
        const char *volts[] = {"4V", "8V", "16V", "30V"};
        for (int r = 1; r <= 4; ++r) {
            // The object name doubles as the row name. Both byte arrays live to the end of the
            // loop body, and newRow keeps its own copy of the name.
            const QByteArray b = "QBtn_LMD_" + QByteArray::number(r), l = "label_v" + QByteArray::number(r);
            // These widgets sit in a grid layout, which decides their places later, so the null
            // rectangle leaves the geometry out.
            QTest::newRow(b.constData()) << sen << QString(b) << "CircularButton" << QRect() << "";
            QTest::newRow(l.constData()) << sen << QString(l) << "QLabel" << QRect() << volts[r - 1];
        }

        const Builder xover = builder<Ui::XOverDlg>();
        QTest::newRow("xover form") << xover << "XOverDlg" << "QWidget" << QRect(0, 0, 1024, 630) << "X-Over分频数据";
        QTest::newRow("xover title") << xover << "QWidget_Title_Label" << "QLabel" << QRect() << "X-Over分频数据";
        QTest::newRow("xover min") << xover << "btnMenu_Min" << "QPushButton" << QRect() << "";
        // The maximise button is a myPushButton while its two neighbours are plain QPushButtons;
        // the class check keeps that difference.
        QTest::newRow("xover max") << xover << "btnMenu_Max" << "myPushButton" << QRect() << "";
        QTest::newRow("xover close") << xover << "btnMenu_Close" << "QPushButton" << QRect() << "";
        QTest::newRow("xover table") << xover << "CFP_tableView" << "QTableWidget" << QRect() << "-";

        const Builder page = builder<Ui::EQForm>();
        QTest::newRow("page form") << page << "EQForm" << "QWidget" << QRect(0, 0, 2200, 986) << "Form";
        // The page's children differ in name, class and text alone, so a small array holds them
        // and the loop below adds the shared builder and the null geometry.
        const struct {
            const char *name, *cls, *text;
        } pageRows[] = {
            {"widget_route", "QWidget", "-"}, {"widget_hlp", "QWidget", "-"},
            {"widget_hlp_title", "QWidget", "-"}, {"label_Xover", "QLabel", "分频器"},
            {"label_hititle", "QLabel", "高通"}, {"label_lotitle", "QLabel", "低通"},
            {"label_nav_black", "QLabel", ""}, {"scrollArea", "QScrollArea", "-"},
            {"scrollAreaWidgetContents", "QWidget", "-"}, {"QMainEQ_Widget", "QWidget", "-"},
            {"QOutputEQ_Map", "CCFStatic", "TextLabel"}, {"QEQLine_Widget", "Channel_LineDlg", "-"},
            {"label_space", "QLabel", ""}, {"QBtn_undo", "myPushButton", ""},
            {"QBtn_redo", "myPushButton", ""}, {"QBtn_EQ_Reset", "myPushButton", "重置EQ"},
            {"QBtn_EQ_Bypass", "myPushButton", "恢复EQ"}, {"QBtn_GEQPEQ", "myPushButton", "参量均衡"},
            {"widget_EQ_CTRL", "QWidget", "-"}, {"EQ_Number_Title", "QLabel", "ID"},
            {"EQ_dB_Title", "QLabel", "增益"}, {"EQ_Freq_Title", "QLabel", "频率"},
            {"EQ_Q_Title", "QLabel", "Q值"}, {"EQ_Bypass_Title", "QLabel", "直通"},
            {"EQ_Allpass_Title", "QLabel", "Allpass"}, {"QMainEQ_Child", "QWidget", "-"},
        };
        // The prefix keeps the row names apart from those of other forms, for example "page
        // label_space". The texts contain Chinese characters, hence the explicit UTF-8 conversion.
        for (const auto &r : pageRows)
            QTest::newRow(QByteArray("page ").append(r.name).constData())
                << page << QString(r.name) << QString(r.cls) << QRect() << QString::fromUtf8(r.text);
    }
    // Builds the form of the row, finds the widget by name and compares class, geometry and text
    // in that order, stopping at the first mismatch.
    void widgets()
    {
        QFETCH(Builder, build);
        QFETCH(QString, name);
        QFETCH(QString, cls);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        // The pointer deletes the form with its children at the end of the row, also when a failed
        // check returns early.
        std::unique_ptr<QWidget> root(build());
        // findChild searches descendants and not the object itself, so without the first test the
        // rows for the forms would find nothing.
        QWidget *w = root->objectName() == name ? root.get() : root->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        // className() names the most derived class that has its own meta object, so a subclass
        // does not pass for its base here, unlike with qobject_cast.
        QCOMPARE(QString(w->metaObject()->className()), cls);
        // A default QRect() has zero width and height and is null, whereas QRect(0, 0, 88, 453) is
        // not, though it starts at the origin.
        if (!geometry.isNull())
            QCOMPARE(w->geometry(), geometry);
        // An empty expected text is still compared and demands an empty caption; "-" alone skips
        // the check.
        if (text != QLatin1String("-"))
            QCOMPARE(textOf(w), text);
    }

    // Checks what the table has no column for: the entries of the combo boxes and their order,
    // button flags, alignment and the grid layout.
    void items()
    {
        QWidget w;
        Ui::HLP_Dlg ui;
        ui.setupUi(&w);
        // The order matters as much as the words, because the crossover panel stores the index of
        // the chosen entry as the type code.
        const QStringList types{"宁克-锐", "巴特沃斯", "贝塞尔"};
        QStringList slopes;
        // Gives "6dB/Oct" at index 0 up to "48dB/Oct" at index 7; the entry for off follows as
        // index 8.
        for (int i = 1; i <= 8; ++i)
            slopes << QString::number(6 * i) + QStringLiteral("dB/Oct");
        slopes << QStringLiteral("关闭");
        auto texts = [](QComboBox *box) {
            QStringList t;
            for (int i = 0; i < box->count(); ++i)
                t << box->itemText(i);
            return t;
        };
        QCOMPARE(texts(ui.QComBox_HiType), types);
        QCOMPARE(texts(ui.QComBox_LoType), types);
        QCOMPARE(texts(ui.QComBox_HiOct), slopes);
        QCOMPARE(texts(ui.QComBox_LoOct), slopes);
        QVERIFY(ui.QBtn_Lo_Bessel->isCheckable());
        QCOMPARE(ui.QBtn_Lo_Bessel->focusPolicy(), Qt::NoFocus);
        // The mask drops the vertical flags, so the check holds for any vertical alignment.
        QCOMPARE(ui.Qlabel_LoOct_Text->alignment() & Qt::AlignRight, Qt::AlignRight);

        QWidget s;
        Ui::SenForm sen;
        sen.setupUi(&s);
        QCOMPARE(sen.gridLayout->spacing(), 4);
        // The order is left, top, right, bottom, so the left margin alone is wider.
        QCOMPARE(sen.gridLayout->contentsMargins(), QMargins(6, 3, 3, 3));
        QVERIFY(sen.QBtn_LMD_3->isCheckable());
        // Rows and columns count from 0, so the third voltage label is in row 2, column 1. The
        // cast gives both sides of QCOMPARE the same type.
        QCOMPARE(sen.gridLayout->itemAtPosition(2, 1)->widget(), static_cast<QWidget *>(sen.label_v3));
    }

private:
    TestSettingsDir m_settings;
};

// Supplies main() with the application object widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestEqForms)
#include "tst_EqForms.moc"
