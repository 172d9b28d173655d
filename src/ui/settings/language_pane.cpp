/*
 * Builds one section with a language picker and a note, and ties the picker to a single stored
 * default. The picker reads and writes that value through the two lambdas it is given, and is
 * refreshed when Defaults reports a change to the key. The row title and the note get their texts
 * in retranslate(), which followLanguage() registers.
 */
#include "ui/settings/language_pane.h"

#include <QLabel>

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "ui/settings/form_section.h"
#include "ui/settings/form_style.h"
#include "ui/settings/labeled_row.h"
#include "ui/shared/fonts.h"
#include "ui/shared/ui_language.h"

namespace orvik {
namespace {

QString storedLanguage() { return Defaults::standard().string(SettingsKey::uiLanguage); }

}  // namespace

LanguagePane::LanguagePane(QWidget* parent) : SettingsPane(parent) {
    FormSection* section = addSection();
    picker_ = new Picker(
        std::nullopt, options(),
        {[] { return storedLanguage(); },
         [](const QString& id) { Defaults::standard().setString(SettingsKey::uiLanguage, id); }},
        PickerBorder::bordered);
    row_ = new LabeledRow(picker_);
    section->addRow(row_);
    note_ = FormStyle::makeLabel(Fonts::system(12), FormStyle::secondaryText);
    note_->setWordWrap(true);
    section->addRow(note_);

    // The picker is the context object, so the connection ends with it and the lambda cannot run
    // on a deleted picker.
    connect(&Defaults::standard(), &Defaults::changed, picker_, [this](const QString& key) {
        if (key == SettingsKey::uiLanguage.key) picker_->refresh();
    });
    // Comes last: retranslate() uses row_, note_ and picker_, so all three must be set before it
    // can run.
    followLanguage();
}

QList<LanguagePane::Picker::Option> LanguagePane::options() const {
    // The language names are shown as written in every language; only "System" is
    // translated.
    return {{QStringLiteral("system"),
             UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "System",
                                                 "Interface language option: follow the system"))},
            {QStringLiteral("en"), QStringLiteral("English")},
            {QStringLiteral("nl"), QStringLiteral("Nederlands")},
            {QStringLiteral("es"), QStringLiteral("Español")}};
}

void LanguagePane::retranslate() {
    row_->setTitle(
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Interface language", "Settings row label")));
    note_->setText(
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Filename language is set in the main window.",
                                            "Note under the interface-language picker")));
    // The list made earlier holds the "System" title in the language of that moment, so it is
    // built anew.
    picker_->setOptions(options());
}

}  // namespace orvik
