// Writes the real files the end-to-end journey hands to the application, one of every
// kind it reads, as a list in JSON describes them:
//   e2e_fixture_writer SPEC.json FOLDER
// SPEC.json is a list of {"name", "kind", "text"} (and "make", "model", "date" for a
// photo); "text" is the file's content, one paragraph per line. Kinds: textPdf,
// scannedPdf, docx, xlsx, pptx, rtf, text, jpeg. Existing files are never replaced.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "fixtures/image_fixtures.h"
#include "fixtures/office_fixtures.h"
#include "fixtures/pdf_fixtures.h"

namespace orvik::test {
namespace {

// The scan is read back by text recognition: large type keeps the marker word exact.
constexpr qreal kScanPointSize = 22;

QByteArray rtfEscaped(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

QByteArray rtfBody(const QStringList& paragraphs) {
    QByteArray body;
    for (const QString& paragraph : paragraphs)
        body += "\\pard\\sa200\\f0\\fs22 " + rtfEscaped(paragraph) + "\\par\r\n";
    return body;
}

bool writeNew(const QString& path, const QByteArray& bytes) {
    if (QFile::exists(path)) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(bytes);
    return file.commit();
}

// The bytes of one fixture, or nothing for a kind written straight to its path.
using Maker = std::function<QByteArray(const QStringList& paragraphs)>;

const std::map<QString, Maker>& makers() {
    static const std::map<QString, Maker> table{
        {QStringLiteral("textPdf"),
         [](const QStringList& p) { return textLayerPdf({p.join(u'\n')}); }},
        {QStringLiteral("scannedPdf"),
         [](const QStringList& p) { return scannedPdf({p.join(u'\n')}, kScanPointSize); }},
        {QStringLiteral("docx"),
         [](const QStringList& p) {
             QList<QStringList> paragraphs;
             for (const QString& line : p) paragraphs.append(QStringList{line});
             return docxPackage(wordDocumentXml(paragraphs));
         }},
        {QStringLiteral("xlsx"),
         [](const QStringList& p) { return xlsxPackage(p, {inlineStringSheetXml(p)}); }},
        {QStringLiteral("pptx"), [](const QStringList& p) { return pptxPackage({slideXml(p)}); }},
        {QStringLiteral("rtf"), [](const QStringList& p) { return rtfDocument(rtfBody(p)); }},
        {QStringLiteral("text"),
         [](const QStringList& p) { return (p.join(u'\n') + u'\n').toUtf8(); }},
    };
    return table;
}

bool writeFixture(const QDir& folder, const QJsonObject& spec, QString& error) {
    const QString name = spec.value(QStringLiteral("name")).toString();
    const QString kind = spec.value(QStringLiteral("kind")).toString();
    const QStringList paragraphs = spec.value(QStringLiteral("text")).toString().split(u'\n');
    if (name.isEmpty() || name.contains(u'/') || name.startsWith(u'.')) {
        error = QStringLiteral("not a plain file name: %1").arg(name);
        return false;
    }
    const QString path = folder.filePath(name);
    if (QFile::exists(path)) {
        error = QStringLiteral("already there: %1").arg(path);
        return false;
    }
    if (kind == QLatin1String("jpeg")) {
        ExifTags tags;
        const std::pair<const char*, std::optional<QString>*> fields[] = {
            {"make", &tags.make}, {"model", &tags.model}, {"date", &tags.dateTimeOriginal}};
        for (const auto& [key, field] : fields)
            if (spec.contains(QLatin1String(key)))
                *field = spec.value(QLatin1String(key)).toString();
        if (!writeJpegWithExif(path, quadrantImage(1200, 900), tags)) {
            error = QStringLiteral("could not write the photo %1").arg(path);
            return false;
        }
        return true;
    }
    const auto maker = makers().find(kind);
    if (maker == makers().end()) {
        error = QStringLiteral("unknown kind: %1").arg(kind);
        return false;
    }
    if (!writeNew(path, maker->second(paragraphs))) {
        error = QStringLiteral("could not write %1").arg(path);
        return false;
    }
    return true;
}

int run(const QString& specPath, const QString& folderPath) {
    QFile specFile(specPath);
    if (!specFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(specPath));
        return 2;
    }
    QJsonParseError parseError;
    const QJsonDocument spec = QJsonDocument::fromJson(specFile.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !spec.isArray()) {
        std::fprintf(stderr, "%s is not a JSON list\n", qPrintable(specPath));
        return 2;
    }
    if (!QDir().mkpath(folderPath)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folderPath));
        return 2;
    }
    const QDir folder(folderPath);
    for (const QJsonValue& entry : spec.array()) {
        QString error;
        if (!writeFixture(folder, entry.toObject(), error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}

}  // namespace
}  // namespace orvik::test

int main(int argc, char* argv[]) {
    // The PDFs are laid out with Qt's fonts, which need a GUI application, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SPEC.json FOLDER\n", argv[0]);
        return 2;
    }
    return orvik::test::run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
}
