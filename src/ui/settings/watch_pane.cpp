#include "ui/settings/watch_pane.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "ui/settings/elided_label.h"
#include "ui/settings/folder_chooser.h"
#include "ui/settings/form_section.h"
#include "ui/settings/form_style.h"
#include "ui/settings/labeled_row.h"
#include "ui/settings/switch_toggle.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/ui_language.h"
#include "workflow/folder_access.h"

namespace orvik {
namespace {

QString storedPath() { return Defaults::standard().string(SettingsKey::watchFolderPath); }
bool storedFlag(const FlagSetting& setting) { return Defaults::standard().flag(setting); }

}  // namespace

WatchPane::WatchPane(QWidget* parent) : SettingsPane(parent) {
    section_ = addSection();
    watch_ = new SwitchToggle;
    section_->addRow(watch_);

    auto* control = new QWidget;
    auto* controls = new QHBoxLayout(control);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(8);
    pathLabel_ = new ElidedLabel(Qt::ElideMiddle);
    pathLabel_->setFont(Fonts::monospaced(11));
    pathLabel_->setColor(Palette::textSecondary);
    remove_ = new StyledButton(FormStyle::buttonStyle(FormStyle::ButtonRole::destructive));
    choose_ = new StyledButton(FormStyle::buttonStyle());
    controls->addStretch(1);
    controls->addWidget(pathLabel_);
    controls->addWidget(remove_);
    controls->addWidget(choose_);
    folderRow_ = new LabeledRow(control);
    section_->addRow(folderRow_);

    includeExisting_ = new SwitchToggle;
    section_->addRow(includeExisting_);

    // Holds the last value seen, so that settingChanged() can tell a real switch from a repeated
    // signal. Filling it here also means that opening the pane with watching on and no folder does
    // not bring up the chooser.
    enabled_ = storedFlag(SettingsKey::watchFolderEnabled);
    watch_->setChecked(enabled_);
    includeExisting_->setChecked(storedFlag(SettingsKey::watchFolderIncludeExisting));
    showPath();

    // Toggled, not clicked: an assistive tool's toggle action changes a switch without a
    // click. Following a setting back toggles the switch too, and then nothing differs.
    const auto bind = [this](SwitchToggle* toggle, const FlagSetting& setting) {
        // The setting is captured by value, as the connection outlives the call to bind.
        connect(toggle, &QAbstractButton::toggled, this, [setting](bool on) {
            if (storedFlag(setting) != on) Defaults::standard().setFlag(setting, on);
        });
    };
    bind(watch_, SettingsKey::watchFolderEnabled);
    bind(includeExisting_, SettingsKey::watchFolderIncludeExisting);
    connect(remove_, &QAbstractButton::clicked, this, &WatchPane::removeFolder);
    connect(choose_, &QAbstractButton::clicked, this, &WatchPane::chooseFolder);
    connect(&Defaults::standard(), &Defaults::changed, this, &WatchPane::settingChanged);
    followLanguage();
}

void WatchPane::retranslate() {
    watch_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
        "Orvik", "Suggest names for new files automatically", "Settings switch: watch folder")));
    folderRow_->setTitle(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Folder", "Settings row label: the watched folder")));
    remove_->setText(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Remove", "Button: stop watching the chosen folder")));
    choose_->setText(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Choose Folder…", "Button: pick the folder to watch")));
    includeExisting_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
        "Orvik", "Also include files already in this folder", "Settings switch: watch folder")));
    section_->setFooter(UILanguage::text(QT_TRANSLATE_NOOP3(
        "Orvik",
        "New files appear in the main window as suggestions — nothing is renamed until you "
        "review.",
        "Footer of the Watch Folder settings")));
}

// Without a folder both the path and the Remove button are hidden, which leaves only the button
// for choosing one.
void WatchPane::showPath() {
    const QString path = storedPath();
    pathLabel_->setText(path);
    pathLabel_->setVisible(!path.isEmpty());
    remove_->setVisible(!path.isEmpty());
}

void WatchPane::settingChanged(const QString& key) {
    if (key == SettingsKey::watchFolderPath.key) {
        showPath();
    } else if (key == SettingsKey::watchFolderIncludeExisting.key) {
        includeExisting_->setChecked(storedFlag(SettingsKey::watchFolderIncludeExisting));
    } else if (key == SettingsKey::watchFolderEnabled.key) {
        const bool enabled = storedFlag(SettingsKey::watchFolderEnabled);
        // Brings the switch in line when the change came from elsewhere. If the user flipped it,
        // it already has this state and emits nothing.
        watch_->setChecked(enabled);
        if (enabled == enabled_) return;
        // Stored before the call below, so another signal with the same value stops at the test
        // above and does not ask for a folder twice.
        enabled_ = enabled;
        enabledChanged();
    }
}

// Asks for a folder only when watching has just gone on and no path is stored. Turning it off, or
// on with a folder already chosen, needs nothing more.
void WatchPane::enabledChanged() {
    if (storedFlag(SettingsKey::watchFolderEnabled) && storedPath().isEmpty()) chooseFolder();
}

void WatchPane::chooseFolder() {
    // One chooser at a time: asking again, by the button or the switch, brings the open one to the
    // front.
    if (chooser_) {
        chooser_->raise();
        chooser_->activateWindow();
        return;
    }
    chooser_ = FolderChooser::open(this, {FolderChooser::Selection::single, {}, {}});
    connect(chooser_, &QFileDialog::filesSelected, this, [this](const QStringList& folders) {
        // The list is tested before first(), which must not be called on an empty list. An empty
        // name is ignored too, so the stored path stays as it was.
        if (!folders.isEmpty() && !folders.first().isEmpty()) didChooseFolder(folders.first());
    });
}

void WatchPane::didChooseFolder(const QString& folder) {
    // Makes the path absolute and tidies it as text, so "/data/in/../new/" is stored as
    // "/data/new". Symbolic links are not resolved.
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Done before the path is stored, so that code reacting to the new path runs after the folder
    // has been added.
    FolderAccess::addFolder(path);
    Defaults::standard().setString(SettingsKey::watchFolderPath, path);
}

// Clears the path and then turns watching off. While the path is empty and the flag still on, the
// chooser stays closed, because a change of the path only runs showPath(); when the flag follows,
// enabledChanged() finds it off. The choice about existing files is kept for the next folder.
void WatchPane::removeFolder() {
    Defaults& defaults = Defaults::standard();
    defaults.setString(SettingsKey::watchFolderPath, QString());
    defaults.setFlag(SettingsKey::watchFolderEnabled, false);
}

}  // namespace orvik
