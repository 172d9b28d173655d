// Installs this build into a temporary prefix and checks what a desktop needs of it: the
// binary, a valid desktop entry, valid AppStream metainfo and the icons in the hicolor
// theme.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "platform/build_info.h"
#include "ui/shared/palette.h"

namespace orvik {
namespace {

// The desktop entry, the metainfo and the icons are all looked up under file names built from this
// id. The entry's Icon key and the metainfo's launchable must repeat it, so the four have to
// change together.
const QString kID = QStringLiteral("com.orvik.Orvik");

struct Outcome {
    // Stays -1, with no output, for a program that did not start, ran out of time or crashed, so a
    // plain check for exit code 0 catches those too.
    int exitCode = -1;
    QString output;
};

Outcome run(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Errors and ordinary output arrive in one stream, so the checks on the output see both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Outcome result;
    // waitForFinished is also false when the program could not be started. One that overruns its
    // two minutes is killed as QProcess is destroyed.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

class InstallTest : public ::testing::Test {
protected:
    // One install serves the whole suite, since the tests just read the prefix. Nothing is
    // asserted here; each test checks the exit code before it looks at a file.
    static void SetUpTestSuite() {
        prefix = new QTemporaryDir;
        installed = new Outcome(run(QStringLiteral(ORVIK_CMAKE_COMMAND),
                                    {QStringLiteral("--install"), QStringLiteral(ORVIK_BUILD_DIR),
                                     QStringLiteral("--prefix"), prefix->path()}));
    }
    static void TearDownTestSuite() {
        delete installed;
        delete prefix;
    }
    static QString file(const QString& relative) { return prefix->filePath(relative); }

    // The validators come with scripts/install-deps --test.
    static QString tool(const char* name, const char* package) {
        // Empty when the tool is not on the PATH. The EXPECT names the package but does not stop
        // the test; running an empty program then gives -1.
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        EXPECT_FALSE(path.isEmpty()) << name << " is missing: install " << package;
        return path;
    }

    static QTemporaryDir* prefix;
    static Outcome* installed;
};

QTemporaryDir* InstallTest::prefix = nullptr;
Outcome* InstallTest::installed = nullptr;

TEST_F(InstallTest, PutsTheBinaryTheEntryTheMetainfoAndTheIconsInTheirPlaces) {
    ASSERT_EQ(installed->exitCode, 0) << installed->output.toStdString();
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("bin/orvik"))).isExecutable());
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("share/applications/%1.desktop").arg(kID))));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kID))));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QImage icon(
            file(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kID)));
        // A missing or unreadable file gives a null image, whose pixels must not be read. The tile
        // is sampled near the left edge, halfway down: (1, 8) at size 16, (51, 256) at 512.
        ASSERT_FALSE(icon.isNull()) << size;
        EXPECT_EQ(icon.size(), QSize(size, size));
        // The brand mark's tile, and its transparent corner.
        EXPECT_EQ(QColor(icon.pixel(size / 10, size / 2)), Palette::accent) << size;
        EXPECT_LT(qAlpha(icon.pixel(0, 0)), 16) << size;
    }
    QSvgRenderer svg(file(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kID)));
    ASSERT_TRUE(svg.isValid());
    // With this view box and a 100 by 100 image, one SVG unit is one pixel, so the points sampled
    // below are SVG coordinates.
    EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 100, 100));
    QImage drawn(100, 100, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    svg.render(&painter);
    painter.end();
    EXPECT_EQ(QColor(drawn.pixel(10, 50)), Palette::accent);
    EXPECT_EQ(QColor(drawn.pixel(76, 70)), Palette::windowBackground);  // the dot
}

TEST_F(InstallTest, TheDesktopEntryIsValidAndStartsTheInstalledBinaryWithItsIcon) {
    ASSERT_EQ(installed->exitCode, 0);
    const QString entry = file(QStringLiteral("share/applications/%1.desktop").arg(kID));
    const Outcome validated = run(tool("desktop-file-validate", "desktop-file-utils"), {entry});
    EXPECT_EQ(validated.exitCode, 0) << validated.output.toStdString();
    // The validator can print warnings and still exit with 0, so silence is required as well.
    EXPECT_TRUE(validated.output.trimmed().isEmpty()) << validated.output.toStdString();

    QSettings desktop(entry, QSettings::IniFormat);
    desktop.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(desktop.value(QStringLiteral("Exec")).toString(), QStringLiteral("orvik"));
    EXPECT_EQ(desktop.value(QStringLiteral("Icon")).toString(), kID);
    EXPECT_EQ(desktop.value(QStringLiteral("Name")).toString(), QStringLiteral("Orvik"));
}

TEST_F(InstallTest, TheMetainfoIsValidAndCarriesTheBuildsVersion) {
    ASSERT_EQ(installed->exitCode, 0);
    const QString metainfo = file(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kID));
    // Without network access the result does not depend on whether linked pages can be reached.
    const Outcome validated =
        run(tool("appstreamcli", "appstream"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
    EXPECT_EQ(validated.exitCode, 0) << validated.output.toStdString();
    EXPECT_FALSE(validated.output.contains(QStringLiteral("W: ")))
        << validated.output.toStdString();
    QFile xml(metainfo);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(xml.readAll());
    // The closing quote is part of the match: 1.2 would not be found in a release 1.2.1.
    EXPECT_TRUE(text.contains(QStringLiteral("<release version=\"%1\"").arg(BuildInfo::version())));
    EXPECT_TRUE(text.contains(
        QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(kID)));
}

}  // namespace
}  // namespace orvik
