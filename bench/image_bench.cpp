// Speed of the image reader against vipsthumbnail and ImageMagick's convert making the same
// 1568-pixel JPEG, and the peak memory of five 50-megapixel photos read at once.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "extraction/image_content.h"
#include "fixtures/image_fixtures.h"
#include "test_support.h"

// posix_spawn takes the environment as an explicit argument, and run() passes this one on so that
// the tools start with the same variables as the benchmark.
extern char** environ;

namespace {

using namespace orvik;

// Made on the first call and shared by all fixtures and tool output. main() calls it before
// forking the fixture writer, since a directory first made in the child would be a different one
// from the parent's.
test::TempDir& files() {
    static test::TempDir dir;
    return dir;
}

// Returns the path of a fixture, encoding it only when no file of that name exists. The name is
// the whole cache key: asking for the same name with another size gives back the old file.
QString photo(const QString& name, int width, int height) {
    const QString path = files().filePath(name);
    if (!QFile::exists(path) && !test::writeSyntheticPhoto(path, width, height)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
        // In the fixture writer this ends only the child; main() sees the non-zero exit status and
        // reports that the fixtures could not be written.
        std::exit(1);
    }
    return path;
}

// 24 megapixels as a camera writes them, and a phone's 12-megapixel HEIC.
QString jpeg24() { return photo("photo-24mp.jpg", 6000, 4000); }
QString heic12() { return photo("photo-12mp.heic", 4032, 3024); }

QString tinyJpeg() { return photo("tiny.jpg", 64, 48); }

// Gives each parallel task a file of its own without encoding again. Index 0 is the original;
// index 2 of photo-50mp.jpg is photo-50mp-2.jpg, the number going in before the last dot so that
// the extension stays.
QString copies(const QString& first, int index) {
    if (index == 0) return first;
    QString path = first;
    path.insert(path.lastIndexOf('.'), QString("-%1").arg(index));
    if (!QFile::exists(path)) QFile::copy(first, path);
    return path;
}

// 8660 x 5774 is 50,002,840 pixels.
QString heic50(int index) { return copies(photo("photo-50mp.heic", 8660, 5774), index); }

QString fiftyMegapixels(int index) { return copies(photo("photo-50mp.jpg", 8660, 5774), index); }

// Empty when the program is neither in /usr/bin nor on PATH, which toolBench() reports as not
// installed.
QString tool(const char* name) {
    // The distribution's binary itself, not whatever wrapper comes first on PATH.
    const QString direct = QStandardPaths::findExecutable(name, {"/usr/bin"});
    return direct.isEmpty() ? QStandardPaths::findExecutable(name) : direct;
}

// Runs a command to its end and tells whether it exited with 0. posix_spawn does not search PATH,
// so the first item must be a path, as tool() returns.
bool run(const QStringList& command) {
    std::vector<QByteArray> args;
    for (const QString& a : command) args.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    // argv only points into the byte arrays of args, so args has to stay alive and unchanged until
    // the spawn is done.
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // Waiting makes the measured time cover the tool's whole run, and reaps the child.
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code, so WIFEXITED has to be tested first.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void checkedExtract(benchmark::State& state, const QString& path) {
    const Extraction result = ContentExtractor::extractImage(path);
    if (!result.isContent()) state.SkipWithError("extractImage failed");
}

void BM_Orvik_Jpeg24MP(benchmark::State& state) {
    const QString path = jpeg24();
    for (auto _ : state) checkedExtract(state, path);
}
void BM_Orvik_Heic12MP(benchmark::State& state) {
    const QString path = heic12();
    for (auto _ : state) checkedExtract(state, path);
}

// The caller builds the arguments, fixtures included, before this is entered, so only starting and
// running the tool is timed.
void toolBench(benchmark::State& state, const QString& program, const QStringList& args) {
    if (program.isEmpty()) {
        state.SkipWithError("tool not installed (see scripts/install-deps)");
        return;
    }
    for (auto _ : state) {
        if (!run(QStringList{program} + args)) state.SkipWithError("tool failed");
    }
}

// The tool benchmarks all write here, each run over the last; nothing reads the picture back.
const QString& outJpeg() {
    static const QString path = files().filePath("out.jpg");
    return path;
}

// The size is a box to fit in, with the proportions kept: 6000 x 4000 becomes 1568 x 1045. The
// bracketed suffix is libvips syntax for save options, here quality 80 and no metadata.
void BM_Vipsthumbnail_Jpeg24MP(benchmark::State& state) {
    toolBench(state, tool("vipsthumbnail"),
              {jpeg24(), "-s", "1568", "-o", outJpeg() + "[Q=80,strip]"});
}
void BM_Vipsthumbnail_Heic12MP(benchmark::State& state) {
    toolBench(state, tool("vipsthumbnail"),
              {heic12(), "-s", "1568", "-o", outJpeg() + "[Q=80,strip]"});
}
void BM_Convert_Jpeg24MP(benchmark::State& state) {
    toolBench(state, tool("convert-im6.q16"),
              {jpeg24(), "-thumbnail", "1568x1568", "-quality", "80", outJpeg()});
}
// What starting the tools costs by itself, on a picture of 64 x 48 pixels.
void BM_Vipsthumbnail_Startup(benchmark::State& state) {
    toolBench(state, tool("vipsthumbnail"),
              {tinyJpeg(), "-s", "1568", "-o", outJpeg() + "[Q=80,strip]"});
}
void BM_Convert_Startup(benchmark::State& state) {
    toolBench(state, tool("convert-im6.q16"),
              {tinyJpeg(), "-thumbnail", "1568x1568", "-quality", "80", outJpeg()});
}
void BM_Convert_Heic12MP(benchmark::State& state) {
    toolBench(state, tool("convert-im6.q16"),
              {heic12(), "-thumbnail", "1568x1568", "-quality", "80", outJpeg()});
}

// Reads one number from the process's status, or -1 if the file or the field is missing. The field
// must include its colon: for "VmRSS:" the line "VmRSS:   51200 kB" leaves "51200 kB" and gives
// 51200, while without it the rest would start with a colon and give 0.
long statusKilobytes(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ')[0].toLong();
    }
    return -1;
}

// Five suggestion tasks in flight, each on its own 50-megapixel photo. The peak is the whole
// process's resident memory, counted from just before the five start.
void fiveAtOnce(benchmark::State& state, const QStringList& paths) {
    long peak = 0;
    long before = -1;
    for (auto _ : state) {
        state.PauseTiming();
        QFile clear("/proc/self/clear_refs");
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");  // resets the peak to now
        // QFile buffers the write, so the kernel gets the reset only at this close, which must
        // come before the workers start.
        clear.close();
        // Taken in the first round only, so that memory kept from a round is not counted as the
        // starting point.
        if (before < 0) before = statusKilobytes("VmRSS:");
        state.ResumeTiming();
        std::vector<std::thread> workers;
        std::atomic<int> failures = 0;
        for (const QString& path : paths) {
            // The path is copied into the thread, while failures is shared by reference and
            // therefore atomic.
            workers.emplace_back([&failures, path] {
                if (!ContentExtractor::extractImage(path).isContent()) ++failures;
            });
        }
        // All five must be done before failures is read or goes out of scope.
        for (std::thread& worker : workers) worker.join();
        if (failures) state.SkipWithError("extractImage failed");
        // VmHWM is a high-water mark, so it still shows the peak after the workers have released
        // their pictures.
        peak = std::max(peak, statusKilobytes("VmHWM:"));
    }
    // The resident memory before the first round, and the highest peak of any round
    // (later rounds start from what the allocator kept from the earlier ones).
    state.counters["rss_before_MB"] = double(before) / 1024.0;
    state.counters["peak_rss_MB"] = double(peak) / 1024.0;
}

void BM_FiveJpeg50MPAtOnce(benchmark::State& state) {
    QStringList paths;
    for (int i = 0; i < 5; ++i) paths << fiftyMegapixels(i);
    fiveAtOnce(state, paths);
}
void BM_FiveHeic12MPAtOnce(benchmark::State& state) {
    QStringList paths;
    // The writer in main() makes only the original of this one. The other four are plain file
    // copies made here, before fiveAtOnce() starts counting.
    for (int i = 0; i < 5; ++i) paths << copies(heic12(), i);
    fiveAtOnce(state, paths);
}

void BM_FiveHeic50MPAtOnce(benchmark::State& state) {
    QStringList paths;
    for (int i = 0; i < 5; ++i) paths << heic50(i);
    fiveAtOnce(state, paths);
}

// What one decode of a 12-megapixel picture holds at its peak, per format: the rise of the
// resident memory of a fresh process reading it, in bytes per pixel of the picture.
struct DecodeCase {
    // Both the file's ending and, for the quadrant picture, the format passed to
    // writeImageFixture().
    const char* extension;
    bool photo;  // written as a synthetic photo (JPEG, HEIC), else as the quadrant picture
};
constexpr DecodeCase kDecodeCases[] = {
    {"jpg", true},   {"heic", true}, {"avif", false}, {"png", false}, {"webp", false},
    {"tiff", false}, {"gif", false}, {"bmp", false},  {"tga", false}, {"exr", false}};
constexpr int kDecodeWidth = 4032;
constexpr int kDecodeHeight = 3024;

QString decodeFixture(const DecodeCase& c) {
    const QString name = QStringLiteral("decode-12mp.%1").arg(QLatin1String(c.extension));
    const QString path = files().filePath(name);
    if (QFile::exists(path)) return path;
    const bool written =
        c.photo ? test::writeSyntheticPhoto(path, kDecodeWidth, kDecodeHeight)
                : test::writeImageFixture(path, QLatin1String(c.extension),
                                          test::quadrantImage(kDecodeWidth, kDecodeHeight));
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
        std::exit(1);
    }
    return path;
}

// Each iteration forks a child that decodes the picture once and sends its figure back through a
// pipe, so nothing an earlier decode left in the allocator can hide the cost. The time column
// covers the whole child, warm-up included; the result is in the counters.
void BM_OneDecodeHolds(benchmark::State& state) {
    const DecodeCase& c = kDecodeCases[state.range(0)];
    // Made before the fork, so that no child has to encode it and count the encoder's memory.
    const QString path = decodeFixture(c);
    state.SetLabel(c.extension);
    double bytesPerPixel = 0;
    for (auto _ : state) {
        int channel[2];
        if (pipe(channel) != 0) return state.SkipWithError("no pipe");
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            // The libraries are set up, and their first allocations made, before counting.
            ContentExtractor::extractImage(tinyJpeg());
            QFile clear("/proc/self/clear_refs");
            if (clear.open(QIODevice::WriteOnly)) clear.write("5");
            clear.close();
            // The child starts with the parent's memory mapped, so only the rise above this figure
            // belongs to the decode.
            const long before = statusKilobytes("VmRSS:");
            const bool ok = ContentExtractor::extractImage(path).isContent();
            // A rise of 47,628 kB over the 12,192,768 pixels is 4.0 bytes per pixel. A failed
            // extraction sends -1 instead.
            const double held = ok ? double(statusKilobytes("VmHWM:") - before) * 1024.0 /
                                         (double(kDecodeWidth) * kDecodeHeight)
                                   : -1;
            const ssize_t written = write(channel[1], &held, sizeof held);
            // _exit skips static destructors and exit handlers, so the child does not tear down
            // its copy of the temporary directory, which the parent still uses.
            _exit(written == sizeof held ? 0 : 1);
        }
        // The parent must drop its own write end: otherwise read() would wait forever if the child
        // died without writing, instead of seeing the end of the pipe.
        close(channel[1]);
        double held = -1;
        const bool got = read(channel[0], &held, sizeof held) == sizeof held;
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!got || held < 0) return state.SkipWithError("extractImage failed");
        // The worst of the iterations is reported, not their mean.
        bytesPerPixel = std::max(bytesPerPixel, held);
    }
    state.counters["bytes_per_pixel"] = bytesPerPixel;
    // 4.0 bytes per pixel come to 46.5 MB.
    state.counters["MB"] = bytesPerPixel * kDecodeWidth * kDecodeHeight / 1048576.0;
}
// DenseRange includes both ends, hence the minus one: the arguments 0 to 9 index the ten cases.
BENCHMARK(BM_OneDecodeHolds)
    ->DenseRange(0, int(std::size(kDecodeCases)) - 1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Benchmarks run by default in the order of registration, so these peaks are taken before the
// speed runs below can leave memory behind in this process.
BENCHMARK(BM_FiveJpeg50MPAtOnce)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FiveHeic12MPAtOnce)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FiveHeic50MPAtOnce)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// Wall time is needed for a fair comparison: the tools work in child processes, whose CPU time the
// library does not count as the benchmark's.
BENCHMARK(BM_Orvik_Jpeg24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vipsthumbnail_Jpeg24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Convert_Jpeg24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Orvik_Heic12MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vipsthumbnail_Heic12MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Convert_Heic12MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vipsthumbnail_Startup)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Convert_Startup)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the usual table, then how our reader's time compares with each tool's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Failed or skipped runs are left out, so that they give no ratio.
            if (!run.error_occurred) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* input : {"Jpeg24MP", "Heic12MP"}) {
            const double ours = time(std::string("BM_Orvik_") + input);
            for (const char* other : {"Vipsthumbnail", "Convert"}) {
                const double theirs = time(std::string("BM_") + other + "_" + input);
                // time() gives -1 for a benchmark that was filtered out or skipped, and its line
                // is then dropped. With 50 ms for ours and 100 ms for theirs the line says 0.50.
                if (ours > 0 && theirs > 0) {
                    std::printf("%s: extractImage takes %.2f x the time of %s\n", input,
                                ours / theirs, other);
                }
            }
        }
    }

private:
    // Matches the start of the name only, because the library appends to it: UseRealTime turns
    // BM_Orvik_Jpeg24MP into BM_Orvik_Jpeg24MP/real_time.
    double time(const std::string& prefix) const {
        for (const auto& [name, value] : times_) {
            if (name.rfind(prefix, 0) == 0) return value;
        }
        return -1;
    }
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    orvik::bench::Run how;
    how.reporter = &reporter;
    // The fixtures are written by a child process, so that the memory the encoders leave
    // behind does not count in this process's peak.
    how.prepare = [](int, char**) -> std::optional<int> {
        // Has to come before the fork, so that parent and child use the same directory.
        files();
        const pid_t writer = fork();
        if (writer == 0) {
            jpeg24();
            heic12();
            tinyJpeg();
            for (const DecodeCase& c : kDecodeCases) decodeFixture(c);
            for (int i = 0; i < 5; ++i) {
                fiftyMegapixels(i);
                heic50(i);
            }
            // _exit does not flush stdio, so pending messages would be lost without this.
            std::fflush(nullptr);
            _exit(0);
        }
        int status = 0;
        if (writer < 0 || waitpid(writer, &status, 0) != writer || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "cannot write the fixtures\n");
            return 1;
        }
        return std::nullopt;
    };
    return orvik::bench::run(argc, argv, how);
}
