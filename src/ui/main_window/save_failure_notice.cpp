#include "ui/main_window/save_failure_notice.h"

#include <QLabel>

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "ui/shared/ui_language.h"

namespace orvik {

SaveFailureNotice::SaveFailureNotice(Defaults& store, QWidget* parent)
    : NoticeStrip(QStringLiteral("internaldrive"), parent), store_(&store) {
    setObjectName(QStringLiteral("SaveFailureNotice"));
    connect(&store, &Defaults::writeFailureChanged, this, &SaveFailureNotice::refresh);
    UILanguage::retranslate(this, [this] { refresh(); });
}

void SaveFailureNotice::refresh() {
    if (!store_) return;
    // The history is what the user loses most by: it is named when it is among what waits.
    const bool history = store_->unwrittenKeys().contains(SettingsKey::renameLog.key);
    titleLabel()->setText(
        history ? UILanguage::text(QT_TRANSLATE_NOOP3(
                      "Orvik", "The rename history could not be saved.",
                      "Notice while the history cannot be written to disk; the system's "
                      "reason follows on the next line"))
                : UILanguage::text(QT_TRANSLATE_NOOP3(
                      "Orvik", "Your settings could not be saved.",
                      "Notice while settings cannot be written to disk; the system's reason "
                      "follows on the next line")));
    // The system's own text, as it gives it.
    const QString reason = store_->writeFailureReason();
    detailLabel()->setText(reason);
    detailLabel()->setVisible(!reason.isEmpty());
}

}  // namespace orvik
