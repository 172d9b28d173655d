/*
 * Keeps one button in step with the state of the file list and carries out whichever action it
 * currently stands for. Signals from the view model lead to scheduleRefresh(), which queues a
 * single refresh(); that reads the files afresh and sets the action, label, enabled state and
 * focus. A click goes to trigger(), which acts on action_ and then refreshes directly. No counts
 * are kept here, so the view model stays the one source of truth.
 */
#include "ui/main_window/file_list/bottom_bar.h"

#include <QHBoxLayout>
#include <algorithm>

#include "suggestion/template_store.h"
#include "ui/shared/announcer.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/ui_language.h"
#include "ui/template_picker/template_picker.h"
#include "ui/template_picker/template_picker_popover.h"
#include "workflow/content_view_actions.h"
#include "workflow/renamer_view_model.h"

namespace orvik {
namespace {

QWidget* makeTemplatePicker(RenamerViewModel& viewModel, QWidget* parent) {
    // It follows the run by itself: disabled while a batch runs.
    return new TemplatePicker(viewModel, TemplateStore::shared(), parent);
}

}  // namespace

BottomBar::BottomBar(RenamerViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      templatePicker_(makeTemplatePicker(viewModel, this)),
      button_(new StyledButton(PrimaryPillButtonStyle(), {}, this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addStretch(1);
    layout->addWidget(templatePicker_, 0, Qt::AlignVCenter);
    layout->addWidget(button_, 0, Qt::AlignVCenter);

    connect(button_, &StyledButton::clicked, this, &BottomBar::trigger);
    // The loop compiles only while the listed signals share one pointer type. A signal with other
    // parameters needs its own connect().
    for (auto signal : {&RenamerViewModel::countsChanged, &RenamerViewModel::isSuggestingChanged,
                        &RenamerViewModel::filesCleared})
        connect(&viewModel_, signal, this, &BottomBar::scheduleRefresh);
    // A status or a typed name decides whether a file is renamable.
    connect(&viewModel_, &RenamerViewModel::fileChanged, this, &BottomBar::scheduleRefresh);
    connect(&viewModel_, &RenamerViewModel::filesInserted, this, &BottomBar::scheduleRefresh);
    // refresh() relabels only when the action changes, so a change of language needs its own way
    // to applyLabel().
    UILanguage::retranslate(this, [this] { applyLabel(); });
    refresh();
}

void BottomBar::scheduleRefresh() {
    // Fifty file changes in one turn queue one refresh, and so one scan of the list instead of
    // fifty.
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(this, &BottomBar::refresh, Qt::QueuedConnection);
}

void BottomBar::refresh() {
    // Cleared before anything is read, so a change signalled from here on queues another refresh
    // and isn't lost.
    refreshQueued_ = false;
    const QList<FileItem>& files = viewModel_.files();
    const bool anyRenamable = std::any_of(files.cbegin(), files.cend(),
                                          [](const FileItem& f) { return f.isRenamable(); });
    const bool suggesting = viewModel_.isSuggesting();
    const bool pending = viewModel_.hasPending();
    // Pending files come first: with 3 pending and 5 renamable the button suggests names, with 0
    // pending and 5 renamable it renames. An empty list gives suggestNames, which is then
    // disabled.
    const Action action = pending || !anyRenamable ? Action::suggestNames : Action::renameAll;
    if (action != action_) {
        action_ = action;
        applyLabel();
    }
    // For renameAll this is true by itself, since that action is chosen only when something is
    // renamable.
    const bool enabled = action_ == Action::suggestNames ? !suggesting && pending : anyRenamable;
    // While the run makes the button unusable the bar holds the focus for it, so that it
    // comes back to the button (now Rename All) instead of moving on to the next control.
    if (!enabled && button_->hasFocus()) {
        setFocus(Qt::OtherFocusReason);
        holdsButtonFocus_ = true;
    }
    // Must follow the focus change above, because Qt moves the focus on from a widget as it is
    // disabled.
    button_->setEnabled(enabled);
    if (enabled && holdsButtonFocus_) {
        holdsButtonFocus_ = false;
        // If the user has moved elsewhere in the meantime, the focus stays there. The flag is
        // dropped either way, so a later refresh can't pull the focus back.
        if (hasFocus()) button_->setFocus(Qt::OtherFocusReason);
    }
}

// Reads action_, so a caller that changes the action must store it first.
void BottomBar::applyLabel() {
    if (action_ == Action::suggestNames) {
        button_->setLabel({LabelItem::makeSymbol(QStringLiteral("sparkles"), 11),
                           LabelItem::makeText(UILanguage::text(QT_TRANSLATE_NOOP3(
                               "Orvik", "Suggest Names",
                               "Button under the file list: name every pending file")))},
                          7);
    } else {
        button_->setLabel(
            {LabelItem::makeSymbol(QStringLiteral("play.fill"), 10),
             LabelItem::makeText(UILanguage::text(QT_TRANSLATE_NOOP3(
                 "Orvik", "Rename All", "Button under the file list: rename every named file")))},
            7);
    }
}

void BottomBar::trigger() {
    if (action_ == Action::suggestNames) {
        // Returns at once; the run goes on in the background.
        viewModel_.suggestAll();
    } else {
        // The ids are noted beforehand because renaming changes the statuses that isRenamable()
        // goes by. Ids also still find their files if rows move.
        QList<QUuid> renamable;
        for (const FileItem& item : viewModel_.files())
            if (item.isRenamable()) renamable << item.id;
        ContentViewActions::renameAllAction(viewModel_);
        int renamed = 0;
        for (const QUuid& id : std::as_const(renamable)) {
            // A file that has left the list has no row: it counts as tried but not as renamed.
            // With 5 tried and one failed, the message reads "4 of 5 renamed".
            const std::optional<int> row = viewModel_.indexOfID(id);
            if (row && viewModel_.files().at(*row).status.is(FileItem::Status::Kind::renamed))
                ++renamed;
        }
        Announcer::announce(
            this, formatLocalized(UILanguage::text(QT_TRANSLATE_NOOP3(
                                      "Orvik", "%@ of %@ renamed",
                                      "Read out after Rename All: how many of the files it "
                                      "renamed, then how many it tried")),
                                  {QString::number(renamed), QString::number(renamable.size())}));
    }
    // Direct, not queued, so the button already matches the new state when the click handler
    // returns.
    refresh();
}

}  // namespace orvik
