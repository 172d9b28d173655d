#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QStringList>

#include "ui/settings/settings_pane.h"

namespace orvik {

class FormSection;
class LabeledRow;
class StyledButton;

// The Folders tab: the two ways the application may reach the files it renames, full
// access through Finder control (never granted here, there being no Finder) and the
// folders granted one by one. It keeps nothing of its own: the permission is asked for
// and the grants are read from the store each time the pane comes on screen and after
// every change.
class FoldersPane final : public SettingsPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FoldersPane)

public:
    explicit FoldersPane(QWidget* parent = nullptr);

    bool finderGranted() const { return finderGranted_; }
    // The granted folders as listed.
    QStringList folders() const { return folders_; }

    // The permission and the list read again.
    void refresh();
    // "Grant access".
    void requestFinderAccess();
    // "Add Folder…": the chooser for one or more folders.
    void addFolders();
    // "Remove" on the row of `path`: the grant is gone at once, without asking.
    void removeFolder(const QString& path);

    StyledButton* grantButton() const { return grantButton_; }
    StyledButton* addButton() const { return addButton_; }
    // One row per listed folder, in list order.
    QList<LabeledRow*> folderRows() const { return folderRows_; }
    QFileDialog* chooser() const { return chooser_; }

    // Ascending by a localized comparison that ignores case.
    static QStringList sortedFolders(QStringList paths);

protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;

private:
    void reloadFolders();
    void showFinderState();
    void showFolders();
    void didChooseFolders(const QStringList& chosen);

    bool finderGranted_;
    QStringList folders_;
    FormSection* finderSection_;
    LabeledRow* finderRow_;
    StyledButton* grantButton_ = nullptr;
    FormSection* foldersSection_;
    QList<LabeledRow*> folderRows_;
    QWidget* emptyRow_ = nullptr;
    QWidget* addRow_;
    StyledButton* addButton_;
    QPointer<QFileDialog> chooser_;
};

}  // namespace orvik
