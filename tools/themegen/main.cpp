// themegen: paints the theme images of the manifest into PNG files and
// writes a resource file that maps them to ":/Theme/<Theme>/<path>". The
// desktop's images (the program's icon) are painted beside them, into
// <output folder>/Desktop/<path>.png, and stay out of the resource file.
// Every theme image is painted a second time at twice its size, as
// ":/Theme/<Theme>/<path>@2x": the program scales from it where it shows an
// image larger than painted (a high-DPI screen, Qt's own scaling).
//
//   themegen <manifest.tsv> <output folder> <qrc name>

#include "ThemeImagePainter.h"
#include "ThemeManifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

namespace {

int fail(const QString &message)
{
    QTextStream(stderr) << "themegen: " << message << '\n';
    return 1;
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The suffix Qt gives a painting with twice the pixels.
const QString kTwiceSuffix = QStringLiteral("@2x");

// Relative to the output folder: <theme or Desktop>/<path>[@2x].png
QString imageFile(const ManifestImage &image, const QString &suffix = QString())
{
    return image.theme + QLatin1Char('/') + image.path + suffix + QStringLiteral(".png");
}

bool isThemeImage(const ManifestImage &image)
{
    return image.theme != ThemeManifest::desktopFolder();
}

} // namespace

int main(int argc, char **argv)
{
    // Painting text needs a GUI application but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return fail(QStringLiteral("usage: themegen <manifest.tsv> <output folder> <qrc name>"));

    QFile manifestFile(args.at(1));
    if (!manifestFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(args.at(1)));
    ThemeManifest manifest;
    QString error;
    if (!manifest.parse(QString::fromUtf8(manifestFile.readAll()), &error))
        return fail(QStringLiteral("%1: %2").arg(args.at(1), error));

    const QDir out(args.at(2));
    for (const ManifestImage &image : manifest.images()) {
        const QString target = out.filePath(imageFile(image));
        QDir().mkpath(QFileInfo(target).path());
        if (!ThemeImagePainter::paint(image).save(target, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(target));
        const QString twice = out.filePath(imageFile(image, kTwiceSuffix));
        if (isThemeImage(image) && !ThemeImagePainter::paint(image, 2).save(twice, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(twice));
    }

    QString qrc;
    QTextStream xml(&qrc);
    xml << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n";
    for (const QString &theme : ThemeManifest::themes()) {
        xml << "  <qresource prefix=\"/Theme/" << theme << "\">\n";
        for (const ManifestImage &image : manifest.images()) {
            if (image.theme != theme)
                continue;
            xml << "    <file alias=\"" << xmlEscaped(image.path) << "\">" << xmlEscaped(imageFile(image))
                << "</file>\n";
            xml << "    <file alias=\"" << xmlEscaped(image.path + kTwiceSuffix) << "\">"
                << xmlEscaped(imageFile(image, kTwiceSuffix)) << "</file>\n";
        }
        xml << "  </qresource>\n";
    }
    xml << "</RCC>\n";
    xml.flush();

    QSaveFile qrcFile(out.filePath(args.at(3)));
    if (!qrcFile.open(QIODevice::WriteOnly) || qrcFile.write(qrc.toUtf8()) < 0 || !qrcFile.commit())
        return fail(QStringLiteral("cannot write %1").arg(qrcFile.fileName()));
    return 0;
}
