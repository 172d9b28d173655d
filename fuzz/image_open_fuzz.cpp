// The header check alone: opening a picture reads its header, picks the decoder and
// refuses what claims more than the decode bounds allow. Nothing is decoded, so this runs
// thousands of inputs a second where the whole picture path runs dozens. The first byte
// picks the file's extension, as in the picture-header target.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

#include "extraction/content_extractor.h"
#include "extraction/image_source.h"
#include "fuzz_input.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QStringList extensions = [] {
        QStringList list = ContentExtractor::imageExtensions().values();
        std::sort(list.begin(), list.end());
        return list;
    }();
    static const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/image_open_fuzz-XXXXXX"));
    if (size < 1 || !dir.isValid()) return 0;
    const QString path =
        dir.filePath(QStringLiteral("input.") + extensions[data[0] % extensions.size()]);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    if (const std::optional<ImageSource> source = ImageSource::open(path)) {
        const PhotoProperties facts = source->properties();
        fuzz::require(!facts.dateTimeOriginal || facts.dateTimeOriginal->size() <= qsizetype(size),
                      "a date comes from the file's own bytes");
    }
    return 0;
}
