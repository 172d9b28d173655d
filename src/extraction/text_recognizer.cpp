#include "extraction/text_recognizer.h"

#include <dlfcn.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace orvik {
namespace {

constexpr const char* kLanguages = "eng+nld+spa";

// Tesseract's OpenMP loops spread one page over several threads and triple the CPU
// time for no gain. OMP_THREAD_LIMIT=1 would stop that, but libgomp reads it only when
// it loads, with the program, and setting the environment once worker threads run is
// unsafe. So each engine thread switches OpenMP's parallel regions off for itself
// (libgomp keeps that setting per thread), which has the same effect.
void limitOpenMP() {
    using SetLevels = void (*)(int);
    static const auto setLevels =
        reinterpret_cast<SetLevels>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
    if (setLevels) setLevels(0);
}

// Tesseract shares its dictionaries between engines through a cache that is a static
// of the library, destroyed at exit. A worker thread may still be ending then, and an
// engine it destroys would give its dictionaries back to a cache that is gone. So an
// engine is destroyed only before exit begins; from then on it is kept, reachable, until
// the process is gone. The handler that marks the start of exit is registered after the
// first engine has made the cache, so it runs before the cache goes.
std::mutex lifetime;
bool exiting = false;

std::vector<tesseract::TessBaseAPI*>& keptAtExit() {
    static auto* kept = new std::vector<tesseract::TessBaseAPI*>;
    return *kept;
}

void markExiting() {
    const std::lock_guard<std::mutex> lock(lifetime);
    exiting = true;
}

struct Engine {
    std::unique_ptr<tesseract::TessBaseAPI> api;
    bool tried = false;

    ~Engine() {
        if (!api) return;
        const std::lock_guard<std::mutex> lock(lifetime);
        if (exiting)
            keptAtExit().push_back(api.release());
        else
            api.reset();
    }
};

tesseract::TessBaseAPI* threadEngine() {
    thread_local Engine engine;
    if (!engine.tried) {
        engine.tried = true;
        limitOpenMP();
        // Starting an engine writes Tesseract's global parameters, so engines start one
        // at a time; recognition itself runs in parallel.
        static std::mutex startup;
        const std::lock_guard<std::mutex> lock(startup);
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        // Missing language data and blank pages would otherwise be reported on stderr. The
        // setting is global and outlives the engine that sets it.
        static bool quiet = false;
        if (!quiet) quiet = api->SetVariable("debug_file", "/dev/null");
        if (api->Init(nullptr, kLanguages, tesseract::OEM_LSTM_ONLY) == 0) {
            api->SetPageSegMode(tesseract::PSM_AUTO);
            engine.api = std::move(api);
            static const bool registered = std::atexit(&markExiting) == 0;
            Q_UNUSED(registered);
        }
    }
    return engine.api.get();
}

}  // namespace

bool TextRecognizer::available() { return threadEngine() != nullptr; }

QString TextRecognizer::recognise(const QImage& image, int dpi, double scale) {
    if (image.isNull() || dpi <= 0 || scale <= 0) return QString();
    tesseract::TessBaseAPI* api = threadEngine();
    if (!api) return QString();

    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    if (scale != 1.0) {
        gray = gray.scaled(qRound(gray.width() * scale), qRound(gray.height() * scale),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (gray.isNull() || gray.width() < 3 || gray.height() < 3) return QString();

    api->SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    api->SetSourceResolution(qRound(dpi * scale));
    QString joined;
    if (api->Recognize(nullptr) == 0) {
        std::unique_ptr<tesseract::ResultIterator> it(api->GetIterator());
        if (it) {
            do {
                std::unique_ptr<char[]> line(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
                if (!line) continue;
                const QString text = QString::fromUtf8(line.get()).trimmed();
                if (text.isEmpty()) continue;
                if (!joined.isEmpty()) joined += QLatin1Char(' ');
                joined += text;
            } while (it->Next(tesseract::RIL_TEXTLINE));
        }
    }
    // Drops the page so the engine holds no image between calls.
    api->Clear();
    return joined;
}

}  // namespace orvik
