/*
 * Shows whether Finder may be controlled and which folders are granted, and turns the buttons into
 * changes of those grants. The pane's members hold copies for display: a folder is added to or
 * removed from FolderAccess first, then the list is read back, sorted and its rows are built anew.
 * The Finder state comes from a silent query or from the answer to a request, and decides between
 * a mark and a button. A language change rebuilds both parts from the copies without reading them
 * again.
 */
#include "ui/settings/folders_pane.h"

#include <QCollator>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

#include "platform/ui_language_bundle.h"
#include "ui/settings/elided_label.h"
#include "ui/settings/folder_chooser.h"
#include "ui/settings/form_section.h"
#include "ui/settings/form_style.h"
#include "ui/settings/labeled_row.h"
#include "ui/shared/button_style.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/symbol_view.h"
#include "ui/shared/ui_language.h"
#include "workflow/finder_permission.h"
#include "workflow/folder_access.h"

namespace orvik {
namespace {

// Runs at construction and each time the pane is shown, hence Prompt::never; asking the user is
// left to requestFinderAccess.
bool permissionGranted() {
    return FinderPermission::determine(FinderPermission::Prompt::never) ==
           FinderPermission::granted;
}

// The last component of the folder's path; the root has none and shows as itself.
QString folderName(const QString& path) {
    // A path that ends in a slash has an empty file name as well: "/data/scans" shows as "scans",
    // but "/data/scans/" shows whole.
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

QWidget* grantedMark() {
    auto* mark = new QWidget;
    auto* layout = new QHBoxLayout(mark);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), 13, Palette::success),
                      0, Qt::AlignVCenter);
    QLabel* text = FormStyle::makeLabel(Fonts::system(13), FormStyle::secondaryText);
    text->setText(
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Granted", "Finder access is allowed")));
    layout->addWidget(text, 0, Qt::AlignVCenter);
    return mark;
}

}  // namespace

FoldersPane::FoldersPane(QWidget* parent)
    : SettingsPane(parent),
      finderGranted_(permissionGranted()),
      folders_(sortedFolders(FolderAccess::storedBookmarks().keys())) {
    finderSection_ = addSection();
    finderRow_ = new LabeledRow;
    finderSection_->addRow(finderRow_);

    foldersSection_ = addSection();
    addRow_ = new QWidget;
    auto* addLayout = new QHBoxLayout(addRow_);
    addLayout->setContentsMargins(0, 0, 0, 0);
    addButton_ = new StyledButton(FormStyle::buttonStyle());
    addLayout->addWidget(addButton_);
    addLayout->addStretch(1);
    // Added first but kept last: showFolders inserts its rows from index 0, which pushes this one
    // down.
    foldersSection_->addRow(addRow_);
    connect(addButton_, &QAbstractButton::clicked, this, &FoldersPane::addFolders);

    // Stands at the end because retranslate uses the sections, the Finder row, the add button and
    // both values read in the initializer list.
    followLanguage();
}

// Compares whole paths, not the names shown as row titles, so "/a/Zoo" comes before "/b/Archive".
// Paths the collator finds equal, such as two that differ only in case, keep the order they came
// in.
QStringList FoldersPane::sortedFolders(QStringList paths) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(paths.begin(), paths.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return paths;
}

void FoldersPane::retranslate() {
    finderSection_->setHeader(
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Full access", "Folders settings section")));
    finderSection_->setFooter(UILanguage::text(QT_TRANSLATE_NOOP3(
        "Orvik",
        "Orvik never reads your whole disk — it only opens the files you give it and asks Finder "
        "to do the renaming. Change this anytime in System Settings ▸ Privacy & Security ▸ "
        "Automation.",
        "Footer of the Full access section")));
    finderRow_->setLabel(settingsRowLabel(
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Grant access to entire Finder (so all files)",
                                            "Settings row title")),
        UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik",
            "Orvik renames by controlling Finder — one quick “Allow” lets it rename files "
            "anywhere, with no folder picking.",
            "Settings row subtitle"))));
    foldersSection_->setHeader(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Or allow specific folders", "Folders settings section")));
    foldersSection_->setFooter(UILanguage::text(QT_TRANSLATE_NOOP3(
        "Orvik",
        "Prefer not to grant Finder control? Add the folders you rename in, and Orvik won't ask "
        "each time.",
        "Footer of the specific-folders section")));
    addButton_->setText(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Add Folder…", "Button: grant access to more folders")));
    // The texts inside the Finder control and the folder rows are set when these are built, so
    // both are built again to change language.
    showFinderState();
    showFolders();
}

void FoldersPane::showEvent(QShowEvent* event) {
    SettingsPane::showEvent(event);
    // Grants added meanwhile by a rename's own access prompt show up on return.
    refresh();
}

void FoldersPane::refresh() {
    finderGranted_ = permissionGranted();
    showFinderState();
    reloadFolders();
}

void FoldersPane::requestFinderAccess() {
    // The answer may arrive after the pane is gone; the guarded pointer turns null then and the
    // callback does nothing.
    QPointer<FoldersPane> self(this);
    FinderPermission::request([self](FinderPermission::Status status) {
        if (!self) return;
        // Any status other than granted counts as not granted and leaves the button in place for
        // another try.
        self->finderGranted_ = status == FinderPermission::granted;
        self->showFinderState();
    });
}

void FoldersPane::showFinderState() {
    if (finderGranted_) {
        // Keeps grantButton() at null while the mark stands in the button's place.
        grantButton_ = nullptr;
        finderRow_->setControl(grantedMark());
        return;
    }
    auto* button = new StyledButton(PrimaryButtonStyle());
    button->setText(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Grant access", "Button: allow Orvik to control Finder")));
    connect(button, &QAbstractButton::clicked, this, &FoldersPane::requestFinderAccess);
    finderRow_->setControl(button);
    grantButton_ = button;
}

void FoldersPane::reloadFolders() {
    folders_ = sortedFolders(FolderAccess::storedBookmarks().keys());
    showFolders();
}

void FoldersPane::showFolders() {
    // removeRow puts off the deletion, so this may run from inside the click of a "Remove" button
    // in one of these very rows.
    for (LabeledRow* row : folderRows_) foldersSection_->removeRow(row);
    folderRows_.clear();
    if (emptyRow_) {
        foldersSection_->removeRow(emptyRow_);
        emptyRow_ = nullptr;
    }
    // The placeholder and the folder rows exclude each other: the placeholder is put in only for
    // an empty list and taken out at the start of the next rebuild.
    if (folders_.isEmpty()) {
        QLabel* empty = FormStyle::makeLabel(Fonts::system(12), FormStyle::secondaryText);
        empty->setText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "No folders allowed yet.", "Empty folder-grant list")));
        emptyRow_ = empty;
        foldersSection_->insertRow(0, empty);
        return;
    }
    int index = 0;
    for (const QString& path : folders_) {
        auto* remove = new StyledButton(FormStyle::buttonStyle(FormStyle::ButtonRole::destructive));
        remove->setText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Remove", "Button: take away a folder grant")));
        // Several rows carry "Remove": the folder tells them apart.
        remove->setAccessibleDescription(path);
        // The path is captured by copy, since the click comes long after the loop and each reload
        // replaces the contents of folders_.
        connect(remove, &QAbstractButton::clicked, this, [this, path] { removeFolder(path); });
        auto* row = new LabeledRow(remove);
        // Data, not interface texts: shown as they are.
        row->setTitle(folderName(path));
        // Cutting in the middle keeps both the start of the path and the folder's own name
        // readable in a narrow window.
        auto* full = new ElidedLabel(Qt::ElideMiddle);
        full->setFont(Fonts::monospaced(11));
        full->setColor(FormStyle::secondaryText);
        full->setText(path);
        row->setSubtitleWidget(full);
        // Rows go in at 0, 1 and so on, in step with folders_ and folderRows_; with two folders
        // the add row ends up at 2.
        foldersSection_->insertRow(index++, row);
        folderRows_.append(row);
    }
}

void FoldersPane::addFolders() {
    // The dialog deletes itself on closing, which resets this guarded pointer. While it is open, a
    // second click brings it forward instead of opening another.
    if (chooser_) {
        chooser_->raise();
        chooser_->activateWindow();
        return;
    }
    // Texts built outside the view's own labels follow the chosen interface language, not
    // the system's.
    chooser_ = FolderChooser::open(
        this, {FolderChooser::Selection::multiple,
               localized(QT_TRANSLATE_NOOP3(
                   "Orvik", "Choose a folder to let Orvik rename the files inside it.",
                   "Open-panel message for granting access to one specific "
                   "folder")),
               localized(QT_TRANSLATE_NOOP3("Orvik", "Allow",
                                            "Open-panel confirm button granting folder access"))});
    connect(chooser_, &QFileDialog::filesSelected, this, &FoldersPane::didChooseFolders);
}

void FoldersPane::didChooseFolders(const QStringList& chosen) {
    for (const QString& folder : chosen)
        if (!folder.isEmpty()) FolderAccess::addFolder(folder);
    // One reload after the loop covers the whole selection.
    reloadFolders();
}

void FoldersPane::removeFolder(const QString& path) {
    // The store must change first, as the reload reads the list back from it; the other way round
    // the removed folder would stay listed.
    FolderAccess::removeFolder(path);
    reloadFolders();
}

}  // namespace orvik
