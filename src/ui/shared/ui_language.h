#pragma once

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/string_bundle.h"

namespace orvik {

// The interface language the views show, following the stored setting "uiLanguage".
//
// How a view keeps its texts in the chosen language, live:
//
//   UILanguage::retranslate(this, [this] {
//       title_->setText(UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "History", "Window title")));
//       closeButton_->setToolTip(UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Done", "Tooltip")));
//   });
//
// `retranslate` runs the function at once and again after every change of the setting,
// for as long as `owner` lives; so views already on screen switch together with every
// view opened later, without a restart. Texts built outside views keep using
// `localized()` of platform/ui_language_bundle.h, which reads the same setting.
//
// On a change the shared object first announces `localeChanged` (every UILocaleRoot sets
// the new locale on its content, which Qt hands down to the children with a
// QEvent::LocaleChange) and then `languageChanged` (the retranslate functions run), so a
// text that formats numbers through its widget's locale already sees the new one.
// Main thread only, like the views that use it.
class UILanguage final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UILanguage)

public:
    static UILanguage& shared();

    // The stored code: "system", "en", "nl", "es" or anything else found there.
    QString code() const { return code_; }
    // "en", "nl" or "es": that locale; "system" or an unknown value: the system's.
    QLocale locale() const { return localeFor(code_); }
    // The string tables of the chosen language (the system's for "system" or unknown).
    StringBundle bundle() const { return bundle_; }

    static QLocale localeFor(const QString& code);

    // The text for `key` in the chosen interface language.
    static QString text(TextKey key);

    // Runs `apply` now and after every change of the interface language while `owner`
    // lives.
    static void retranslate(QObject* owner, std::function<void()> apply);

    // Reads the setting again and announces a change if there is one. Called by the
    // settings store's change signal; the store being replaced (tests do) reattaches.
    void reload();

signals:
    void localeChanged(const QLocale& locale);
    void languageChanged();

private:
    UILanguage();
    void attachToStore();

    QString code_;
    StringBundle bundle_;
    QPointer<QObject> store_;
};

}  // namespace orvik
