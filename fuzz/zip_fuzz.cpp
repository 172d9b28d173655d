#include "extraction/zip_file.h"
#include "fuzz_input.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray archive = fuzz::bytes(data, size);
    // The cap comes from the last byte so that small and large caps both get tried.
    const qint64 maxLength = size ? qint64(data[size - 1]) * 97 : 0;
    for (const ZipFile::Entry& entry : ZipFile::entries(archive)) {
        for (qint64 cap : {maxLength, qint64(0), qint64(1), qint64(1) << 20}) {
            const std::optional<QByteArray> out = ZipFile::extract(entry, archive, cap);
            fuzz::require(!out || out->size() <= cap, "extract returned more than maxLength bytes");
        }
    }
    return 0;
}
