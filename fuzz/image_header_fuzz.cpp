// Pictures whose headers claim anything at all: whatever they claim, reading one stays
// within the decode bounds (libFuzzer's malloc and RSS limits report any more) and never
// crashes. The first byte picks the file's extension.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

#include "extraction/content_extractor.h"
#include "extraction/image_content.h"
#include "fuzz_input.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QStringList extensions = [] {
        QStringList list = ContentExtractor::imageExtensions().values();
        std::sort(list.begin(), list.end());
        return list;
    }();
    static const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/image_header_fuzz-XXXXXX"));
    if (size < 1 || !dir.isValid()) return 0;
    const QString path =
        dir.filePath(QStringLiteral("input.") + extensions[data[0] % extensions.size()]);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    const Extraction e = ContentExtractor::extractImage(path);
    fuzz::require(e.isContent() || e.kind() == Extraction::Kind::noTextFound,
                  "a picture gives an image or no text");
    return 0;
}
