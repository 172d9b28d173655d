#pragma once

#include <QPointer>

#include "ui/settings/settings_pane.h"

class QAbstractButton;
#include <QFileDialog>

namespace orvik {

class ElidedLabel;
class FormSection;
class LabeledRow;
class StyledButton;
class SwitchToggle;

// The Watch Folder tab: the watched folder ("watchFolderPath"), whether it is watched
// ("watchFolderEnabled") and whether the files already in it count as new
// ("watchFolderIncludeExisting"). Choosing the folder also grants access to it. The main
// window follows the three settings.
class WatchPane final : public SettingsPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WatchPane)

public:
    explicit WatchPane(QWidget* parent = nullptr);

    SwitchToggle* watchSwitch() const { return watch_; }
    SwitchToggle* includeExistingSwitch() const { return includeExisting_; }
    ElidedLabel* pathLabel() const { return pathLabel_; }
    StyledButton* removeButton() const { return remove_; }
    StyledButton* chooseButton() const { return choose_; }
    // The folder chooser while it is open.
    QFileDialog* chooser() const { return chooser_; }

    // "Choose Folder…": opens the chooser (or brings the open one forward).
    void chooseFolder();
    // "Remove": forgets the path and stops watching; the folder's grant stays.
    void removeFolder();

protected:
    void retranslate() override;

private:
    void didChooseFolder(const QString& folder);
    // Turning watching on with no folder asks for one.
    void enabledChanged();
    void settingChanged(const QString& key);
    void showPath();

    FormSection* section_;
    SwitchToggle* watch_;
    LabeledRow* folderRow_;
    ElidedLabel* pathLabel_;
    StyledButton* remove_;
    StyledButton* choose_;
    SwitchToggle* includeExisting_;
    bool enabled_;
    QPointer<QFileDialog> chooser_;
};

}  // namespace orvik
