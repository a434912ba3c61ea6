// Qt's own file dialog as the program's hook opens it: sizes and dates in
// the chosen language's locale, and its name completer's list in the
// theme's readable colours although it is a window of its own.
#include "app/HarloApplication.h"
#include "app/SetLanguage.h"
#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/SettingsStore.h"
#include "dialogs/FileDialogs.h"
#include "tests/TestSupport.h"
#include "tests/support/Contrast.h"
#include "tests/support/WidgetTest.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <functional>

class tst_FileDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void listSpeaksTheLanguage_data();
    void listSpeaksTheLanguage();
    void completerListReads_data();
    void completerListReads();

private:
    // Opens the hook's open (or save) dialog on the folder and runs look
    // inside it once the folder's files are listed; the dialog is then
    // cancelled.
    void whileOpen(const std::function<void(QFileDialog *)> &look, bool save = false);

    TestSettingsDir m_settings;
    QTemporaryDir m_folder;
};

void tst_FileDialogs::initTestCase()
{
    QVERIFY(m_settings.isValid() && m_folder.isValid());
    startWidgetTests();
    const struct {
        const char *name;
        int bytes;
    } files[] = {{"harlo-demo.qxsh", 1000}, {"harlo-night.qxsh", 2048}};
    for (const auto &file : files) {
        QFile f(m_folder.filePath(QLatin1String(file.name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(file.bytes, 'x'));
    }
    installQFileDialogHook();
}

void tst_FileDialogs::cleanupTestCase()
{
    setFileDialogHook(nullptr);
    g_languageCode = 2;
    SetLanguage::instance()->setLanguage(2);
    g_themeIndex = 0;
    applyTheme(0);
}

void tst_FileDialogs::whileOpen(const std::function<void(QFileDialog *)> &look, bool save)
{
    bool looked = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *tree = dialog ? dialog->findChild<QTreeView *>(QStringLiteral("treeView")) : nullptr;
        if (!tree || tree->model()->rowCount(tree->rootIndex()) < 2)
            return;
        poll.stop();
        look(dialog);
        looked = true;
        dialog->reject();
    });
    poll.start(20);
    const QString filter = QStringLiteral("Config Files (*.qxsh)");
    if (save)
        getSaveFileName(nullptr, QStringLiteral("Save"), m_folder.path(), filter, QStringLiteral("qxsh"));
    else
        getOpenFileName(nullptr, QStringLiteral("Open"), m_folder.path(), filter);
    QVERIFY2(looked, "the dialog did not list the folder");
}

void tst_FileDialogs::listSpeaksTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("save");
    for (bool save : {false, true}) {
        const char *kind = save ? "save" : "open";
        QTest::addRow("Chinese, %s", kind) << 2 << QLocale(QLocale::Chinese, QLocale::China) << save;
        // The system speaks English (main): its own way of writing it.
        QTest::addRow("English, %s", kind) << 1 << QLocale(QLocale::English, QLocale::UnitedKingdom) << save;
    }
}

void tst_FileDialogs::listSpeaksTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QLocale, locale);
    QFETCH(bool, save);
    g_languageCode = language;
    SetLanguage::instance()->setLanguage(language);
    QStringList shown, wanted;
    whileOpen([&](QFileDialog *dialog) {
        auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        const QAbstractItemModel *list = tree->model();
        for (int row = 0; row < list->rowCount(tree->rootIndex()); ++row) {
            const QModelIndex name = list->index(row, 0, tree->rootIndex());
            const QFileInfo file(m_folder.filePath(name.data().toString()));
            shown << name.siblingAtColumn(1).data().toString() << name.siblingAtColumn(3).data().toString();
            wanted << locale.formattedDataSize(file.size())
                   << locale.toString(file.lastModified(), QLocale::ShortFormat);
        }
    }, save);
    QCOMPARE(shown, wanted);
}

void tst_FileDialogs::completerListReads_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<bool>("save");
    for (bool save : {false, true}) {
        QTest::addRow("dark, %s", save ? "save" : "open") << 0 << save;
        QTest::addRow("gray, %s", save ? "save" : "open") << 1 << save;
    }
}

// The list under the name box while a name is typed.
void tst_FileDialogs::completerListReads()
{
    QFETCH(int, theme);
    QFETCH(bool, save);
    g_themeIndex = theme;
    applyTheme(theme);
    double reads = 0;
    QString face;
    whileOpen([&](QFileDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name && name->completer());
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("harlo"));
        QAbstractItemView *list = name->completer()->popup();
        // The list shows both names and lays its rows out after it shows:
        // it is read once it has.
        QVERIFY(QTest::qWaitFor([list] {
            if (!list->isVisible() || list->model()->rowCount() < 2)
                return false;
            const QRect first = list->visualRect(list->model()->index(0, 0));
            return !first.isEmpty() && list->viewport()->rect().contains(first);
        }));
        const QRect row = list->visualRect(list->model()->index(0, 0)).adjusted(2, 1, -2, -1);
        const QImage shot = list->viewport()->grab().toImage();
        reads = textContrast(shot, row);
        face = QColor(faceColour(shot, row)).name();
        list->hide();
    }, save);
    QVERIFY2(reads >= 4.5, qPrintable(QStringLiteral("the completer's names read %1:1 on %2").arg(reads, 0, 'f', 2).arg(face)));
}

int main(int argc, char **argv)
{
    // The system's locale, whatever the machine's: English as Britain writes
    // it, so that a reader of English sees the system's way and a reader of
    // Chinese China's.
    qputenv("LC_ALL", "en_GB.UTF-8");
    HarloApplication app(argc, argv);
    releaseLinkDataLockWhileIdle();
    tst_FileDialogs test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_FileDialogs.moc"
