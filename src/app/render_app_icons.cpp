// Writes the application's icon files, drawn from the brand mark: <dir>/scalable/<id>.svg
// and <dir>/<n>x<n>/<id>.png for every installed size. Run by the build.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "app/app_icon.h"
#include "app/orvik_app.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        // Status 2 means wrong usage and 1 a file that could not be written, so a build step stops
        // on either.
        return 2;
    }
    // Qt reads this while the application object is constructed, so it must be set before that.
    // The offscreen platform lets the icons be drawn on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString id = QString::fromLatin1(orvik::OrvikApp::kApplicationID);

    QDir().mkpath(out + QStringLiteral("/scalable"));
    QFile svg(out + QStringLiteral("/scalable/") + id + QStringLiteral(".svg"));
    // The result of mkpath is not looked at: a folder that could not be made shows up here as a
    // failed open.
    if (!svg.open(QIODevice::WriteOnly) || svg.write(orvik::AppIcon::svg()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    for (int size : orvik::AppIcon::kPixelSizes) {
        // The second arg() fills both places marked %2, so a size of 48 gives the folder 48x48
        // under the output directory.
        const QString folder = QStringLiteral("%1/%2x%2").arg(out).arg(size);
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + id + QStringLiteral(".png");
        if (!orvik::AppIcon::image(size).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
