#include "workflow/content_view_actions.h"

#include "workflow/folder_access.h"
#include "workflow/logging.h"
#include "workflow/rename_log.h"
#include "workflow/renamer_view_model.h"

namespace orvik::ContentViewActions {

QStringList newFileURLs(const RenamerViewModel& viewModel, const QStringList& urls) {
    QStringList result;
    for (const QString& url : urls) {
        if (!viewModel.isListed(url)) result.append(url);
    }
    return result;
}

void renameAllAction(RenamerViewModel& viewModel) {
    FolderAccess::declinedFolders().clear();
    // The history is written once for the whole action, not once per file.
    const RenameLog::SaveBatch batch(viewModel.renameLog());
    const int count = viewModel.fileCount();
    qCDebug(workflowLog) << "rename all starts with" << count << "files listed";
    int tried = 0;
    for (int i = 0; i < count; ++i) {
        // The list only grows while the action runs (an access panel lets deliveries in),
        // but it may have been cleared: stay within it.
        if (i >= viewModel.fileCount()) break;
        if (!viewModel.files().at(i).isRenamable()) continue;
        ++tried;
        viewModel.renameItem(i);
    }
    qCDebug(workflowLog) << "rename all ends:" << tried << "files tried";
}

}  // namespace orvik::ContentViewActions
