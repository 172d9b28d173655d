/*
 * Keeps Qt's translation table in step with the interface language; installed_ records whether the
 * translator is registered, so that it is removed only when it is.
 */
#include "app/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "ui/shared/ui_language.h"

namespace orvik {

QtTranslation::QtTranslation() {
    connect(&UILanguage::shared(), &UILanguage::languageChanged, this, &QtTranslation::apply);
    apply();
}

QtTranslation::~QtTranslation() {
    if (installed_) QCoreApplication::removeTranslator(&translator_);
}

void QtTranslation::apply() {
    if (installed_) QCoreApplication::removeTranslator(&translator_);
    installed_ = false;
    const QLocale locale = UILanguage::shared().locale();
    // English is Qt's own language: no table, so a stale one is never left behind.
    if (locale.language() == QLocale::English) return;
    // A German locale, for example, can be served by a table named qtbase_de. When nothing loads,
    // installed_ stays false.
    if (translator_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installed_ = QCoreApplication::installTranslator(&translator_);
    }
}

}  // namespace orvik
