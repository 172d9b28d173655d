/*
 * Lays out the bar's row and ties the language picker to the view model in both directions. A
 * choice is written to the view model, and the view model's change signal makes the picker read
 * the value back, so a change made elsewhere shows up too. The two buttons are merely forwarded as
 * signals for the owner to act on. The view model is held by reference and must outlive the bar.
 */
#include "ui/main_window/top_bar.h"

#include <QHBoxLayout>

#include "ui/shared/chrome_icon_button.h"
#include "ui/shared/orvik_lockup.h"
#include "ui/shared/ui_language.h"
#include "workflow/renamer_view_model.h"

namespace orvik {

// The system choice has to be handled first, because the switch dereferences fixedLanguage(),
// which is meant for options that name a language.
QString TopBar::filenameLanguageLabel(const FilenameLanguageOption& option) {
    if (option.isSystem())
        return UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "System", "Filename-language choice: follow the system language"));
    switch (*option.fixedLanguage()) {
        case FilenameLanguage::auto_:
            return UILanguage::text(QT_TRANSLATE_NOOP3(
                "Orvik", "Auto", "Filename-language choice: the language of each document"));
        // The language names read the same in every interface language.
        case FilenameLanguage::english:
            return QStringLiteral("English");
        case FilenameLanguage::spanish:
            return QStringLiteral("Español");
        case FilenameLanguage::dutch:
            return QStringLiteral("Nederlands");
    }
    // Reached when the value matches none of the cases; the label is then empty.
    return {};
}

// The labels are looked up at the time of the call, so a list made before a change of interface
// language keeps its old words and has to be built again.
QList<TopBar::LanguagePicker::Option> TopBar::languageOptions() {
    QList<LanguagePicker::Option> options;
    for (const FilenameLanguageOption& option : FilenameLanguageOption::pickerOptions())
        options.append({option, filenameLanguageLabel(option)});
    return options;
}

TopBar::TopBar(RenamerViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("TopBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);

    auto* windowButtons = new QWidget(this);
    windowButtons->setFixedWidth(kWindowButtonsWidth);
    // The placeholder takes no mouse events, so a press there falls to the bar as if the
    // placeholder were not present.
    windowButtons->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(windowButtons);

    lockup_ = new OrvikLockup(20, this);
    row->addWidget(lockup_, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the lockup at the leading edge and pushes the
    // picker and buttons to the trailing one.
    row->addStretch(1);

    // The caption is shown as written in every interface language.
    picker_ = new LanguagePicker(QStringLiteral("Filename language:"), languageOptions(),
                                 {[this] { return viewModel_.filenameLanguageOption(); },
                                  [this](const FilenameLanguageOption& option) {
                                      viewModel_.setFilenameLanguageOption(option);
                                  }},
                                 PickerBorder::none, this);
    row->addWidget(picker_, 0, Qt::AlignVCenter);

    history_ = new ChromeIconButton(QStringLiteral("clock.arrow.circlepath"), QString(), this);
    row->addWidget(history_, 0, Qt::AlignVCenter);
    settings_ = new ChromeIconButton(QStringLiteral("gearshape"), QString(), this);
    row->addWidget(settings_, 0, Qt::AlignVCenter);
    connect(history_, &QAbstractButton::clicked, this, &TopBar::historyRequested);
    connect(settings_, &QAbstractButton::clicked, this, &TopBar::settingsRequested);

    connect(&viewModel_, &RenamerViewModel::filenameLanguageOptionChanged, picker_,
            [this] { picker_->refresh(); });
    // The picker is locked while suggestions are being made. The signal reports later changes, so
    // the function is also called once by hand to match a run already under way when the bar is
    // built.
    auto followRun = [this] { picker_->setEnabled(!viewModel_.isSuggesting()); };
    connect(&viewModel_, &RenamerViewModel::isSuggestingChanged, picker_, followRun);
    followRun();

    // The buttons were made with empty strings and get their help here. The picker needs its whole
    // option list again because "System" and "Auto" are translated.
    UILanguage::retranslate(this, [this] {
        picker_->setOptions(languageOptions());
        picker_->setToolTip(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Filename language", "Tooltip of the filename-language picker")));
        history_->setHelp(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "History", "Tooltip of the button opening the rename history")));
        settings_->setHelp(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Settings", "Tooltip of the button opening the settings")));
    });
}

}  // namespace orvik
