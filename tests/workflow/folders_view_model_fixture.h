/*
 * Gives tests a RenamerViewModel wired to a fresh store, log and templates, with helpers that make
 * folders, write files into them and list those files in a chosen state. A test usually makes a
 * folder, writes files there and lists them, then acts on the view model and inspects the disk or
 * the store.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <memory>

#include "fake_name_suggester.h"
#include "platform/defaults.h"
#include "rename_test_support.h"
#include "suggestion/template_store.h"
#include "test_support.h"
#include "workflow/folder_access.h"
#include "workflow/rename_log.h"
#include "workflow/renamer_view_model.h"

namespace orvik::test {

// A view model over a settings store, history and templates of its own, renaming real
// files in folders that may be locked against the user.
class FoldersViewModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshDefaults();
        FolderAccess::resetForTesting();
        FolderAccess::setFolderChooser({});
        // Built in order of dependence: log and templates refer to the store, and the view model
        // to both.
        store_ = std::make_unique<Defaults>(home_.filePath(QStringLiteral("store.conf")));
        log_ = std::make_unique<RenameLog>(*store_);
        templates_ = std::make_unique<TemplateStore>(*store_);
        vm_ = std::make_unique<RenamerViewModel>(std::make_shared<FakeNameSuggester>(false),
                                                 *templates_, *log_);
    }
    void TearDown() override {
        FolderAccess::setFolderChooser({});
        // Files cannot be removed from a folder without write permission, so the locks are lifted
        // before the temporary folder is cleaned up.
        for (const QString& folder : locked_) setWritable(folder, true);
    }

    QString makeFolder(const QString& name, bool writable) {
        const QString folder = dir_.filePath(name);
        QDir().mkpath(folder);
        AsOrdinaryUser::own(folder);
        if (!writable) {
            setWritable(folder, false);
            locked_ << folder;
        }
        return folder;
    }
    // A small PDF at `path`, also in a locked folder.
    QString writeFile(const QString& path) {
        // The folder must exist already. A locked one is opened just for the write and locked
        // again, so the test still meets it locked.
        const QString folder = QFileInfo(path).path();
        const bool locked = !QFileInfo(folder).isWritable();
        if (locked) setWritable(folder, true);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("%PDF-1.4 " + path.toUtf8());
        f.close();
        if (locked) setWritable(folder, false);
        return path;
    }
    // `path` listed with `status` and the suggested `name`.
    void listAs(const QString& path, FileItem::Status status, const QString& name) {
        vm_->add({path}, RenamerViewModel::Feedback::show);
        // The index is used unchecked, so `path` must be one that add() accepts.
        const int row = *vm_->indexOfURL(path);
        FileItem f = vm_->files()[row];
        f.status = status;
        f.suggestedName = name;
        vm_->setFile(row, f);
    }

    // Members go in reverse order: the view model first, then the templates and the log, and the
    // store after them. The log may still write to the store as it is destroyed, so the store must
    // stay declared before it.
    TempDir home_;
    OpenTempDir dir_;
    QStringList locked_;
    std::unique_ptr<Defaults> store_;
    std::unique_ptr<RenameLog> log_;
    std::unique_ptr<TemplateStore> templates_;
    std::unique_ptr<RenamerViewModel> vm_;
};

}  // namespace orvik::test
