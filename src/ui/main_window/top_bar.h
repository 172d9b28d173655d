#pragma once

#include <QWidget>

#include "suggestion/filename_language.h"
#include "ui/shared/option_picker.h"

namespace orvik {

class ChromeIconButton;
class OrvikLockup;
class RenamerViewModel;

// The main window's top bar: the room for the window buttons, the wordmark, the
// filename-language picker and the History and Settings buttons. Its empty space lets
// mouse presses through to the window.
class TopBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TopBar)

public:
    using LanguagePicker = OptionPicker<FilenameLanguageOption>;

    // The space left free at the leading edge for the window's own buttons.
    static constexpr int kWindowButtonsWidth = 64;

    explicit TopBar(RenamerViewModel& viewModel, QWidget* parent = nullptr);

    OrvikLockup* lockup() const { return lockup_; }
    LanguagePicker* languagePicker() const { return picker_; }
    ChromeIconButton* historyButton() const { return history_; }
    ChromeIconButton* settingsButton() const { return settings_; }

    // "Auto", "System" (both looked up) and the three language names as written.
    static QList<LanguagePicker::Option> languageOptions();
    static QString filenameLanguageLabel(const FilenameLanguageOption& option);

signals:
    void historyRequested();
    void settingsRequested();

private:
    RenamerViewModel& viewModel_;
    OrvikLockup* lockup_;
    LanguagePicker* picker_;
    ChromeIconButton* history_;
    ChromeIconButton* settings_;
};

}  // namespace orvik
