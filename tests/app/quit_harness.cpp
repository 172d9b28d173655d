// A stand-in for the application's main() that quits while a read is in flight: its one
// file is "read" by an extractor that never finishes. Just before quitting it records a
// rename in an open batch and changes a setting, which must both be on disk afterwards.
// Arguments: the settings file, the file to list.
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "app/process_end.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "suggestion/name_suggestion_service.h"
#include "suggestion/template_store.h"
#include "workflow/rename_log.h"
#include "workflow/renamer_view_model.h"

namespace {

class Unasked final : public orvik::NameSuggestionService {
public:
    orvik::NameSuggestion suggest(const orvik::FileContent&, const QString&,
                                  orvik::FilenameLanguage,
                                  const std::optional<orvik::NameTemplate>&, bool) override {
        return {};
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    using namespace orvik;
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    Defaults::resetStandard(QString::fromLocal8Bit(argv[1]));
    const QString file = QString::fromLocal8Bit(argv[2]);

    RenameLog& log = RenameLog::shared();
    TemplateStore templates(Defaults::standard());
    static std::atomic<bool> reading{false};
    RenamerViewModel vm(std::make_shared<Unasked>(), templates, log, [](const QString&) {
        reading = true;
        // A read that does not end while anyone waits for it (ten minutes).
        std::this_thread::sleep_for(std::chrono::minutes(10));
        return Extraction::noTextFound();
    });
    vm.add({file}, RenamerViewModel::Feedback::none);
    vm.suggestAll();

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!reading) return;
        poll.stop();
        // A batch still open when the application quits: nothing has saved it yet.
        new RenameLog::SaveBatch(log);
        log.record(file, file + QStringLiteral(".renamed"));
        Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("nl"));
        QCoreApplication::quit();
    });
    poll.start(10);

    const int code = app.exec();
    storeAndBoundTeardown(code);
    return code;
}
