#include "app/HarloApplication.h"
#include "app/LauncherLink.h"
#include "app/QuitSignalNotifier.h"
#include "app/SetLanguage.h"
#include "app/SplashScreen.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/LauncherArguments.h"
#include "device/LinkDataLock.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/FileDialogs.h"
#include "dialogs/QMsgBox.h"
#include "sim/TransportFactory.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QTextCodec>

namespace {

void computeScaleForScreen(int storedScreenIndex)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int chosen = chooseScreenIndex(storedScreenIndex, screens.size(),
                                         screens.indexOf(QGuiApplication::primaryScreen()));
    if (chosen < 0)
        return;
    const QScreen *screen = screens.at(chosen);
    const QRect area = screen->availableGeometry();
    g_uiScale = computeUiScale(screen->logicalDotsPerInch(), area.width(), area.height(), screen->devicePixelRatio());
}

void applyLanguage()
{
    g_languageCode = SettingsStore::resolveLanguageCode(g_languageCode, QLocale::system().language());
    SetLanguage::instance()->startWith(g_languageCode);
}

} // namespace

int main(int argc, char **argv)
{
    // Read before Qt parses its options: a launcher title like "-reverse"
    // must reach the launcher logic, and Qt must never act on it.
    const QStringList commandLine = LauncherArguments::copyArgv(argc, argv);
    LauncherArguments::storeCommandLine(commandLine);
    int qtArgc = LauncherArguments::qtArgumentCount(commandLine);

    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    HarloApplication app(qtArgc, argv);
    // Every dispatched event holds the link data lock; sleeping gives it up.
    releaseLinkDataLockWhileIdle();
    QMsgBox::installAsMessageHook();
    installQFileDialogHook();

    initParameterImage();
    // The amplifier through hidapi, or the simulator when HARLO_DEVICE asks for it.
    HidTransport::install(createTransportFromEnvironment());

    const int screenIndex = SettingsStore::lastScreenIndex();
    g_delayDistanceMode = SettingsStore::delayDistanceMode() ? 1 : 0;
    computeScaleForScreen(screenIndex);

    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    QCoreApplication::setOrganizationName(g_makerName);
    QCoreApplication::setOrganizationDomain(g_makerWebAddress);
    QCoreApplication::setApplicationName(g_productName);

    g_languageCode = SettingsStore::languageCode();
    g_themeIndex = SettingsStore::themeIndex();
    applyTheme(g_themeIndex);
    applyLanguage();

    LauncherArguments::fromArguments(commandLine).apply();

    SplashScreen *splash = new SplashScreen;
    splash->raise();
    splash->show();
    splash->textLabel()->show();
    QCoreApplication::processEvents();

    Zentor window;
    // Logout, kill and Ctrl+C leave through the same quit order as the close button.
    QuitSignalNotifier quitSignals;
    QObject::connect(&quitSignals, &QuitSignalNotifier::quitRequested, &window,
                     [&window] { window.SLOT_CloseWindows(LauncherCommand::Close); });
    app.installEventFilter(&window);
    window.show();
    splash->finish(&window);
    splash->deleteLater();

    window.scheduleAutoConnect();

    // The splash spins events while it waits for the window, so a quit signal
    // can be handled before the main loop runs; exec() would forget that exit.
    if (window.isClosing())
        return 0;
    return app.exec();
}
