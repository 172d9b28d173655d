/*
 * Gives the file list tests a common start, a few helpers and a clean end. A test adds files, puts
 * rows into the states it needs and then shows one widget over the same view model. Objects refer
 * to one another by reference, so the order in which they are built and taken down matters.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "eventually.h"
#include "platform/defaults.h"
#include "suggestion/template_store.h"
#include "test_support.h"
#include "ui/shared/ui_language.h"
#include "ui/ui_test_support.h"
#include "workflow/fake_name_suggester.h"
#include "workflow/rename_log.h"
#include "workflow/renamer_view_model.h"

namespace orvik::test {

inline const QByteArray kLetter =
    "A letter about the invoice for the month of March, with enough words in it to be read.";

// A view model over a fake suggester and stores of its own, with real files in a
// temporary folder.
class FileListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, because the language code is then written into these same defaults.
        freshDefaults();
        setLanguage(QStringLiteral("en"));
        store_ = std::make_unique<Defaults>(dir_.filePath(QStringLiteral("store.conf")));
        log_ = std::make_unique<RenameLog>(*store_);
        templates_ = std::make_unique<TemplateStore>(*store_);
        suggester_ = std::make_shared<FakeNameSuggester>();
        vm_ = std::make_unique<RenamerViewModel>(suggester_, *templates_, *log_);
    }
    void TearDown() override {
        // Answers still held back would keep the run going, and the wait below is for its end
        // while the view model exists.
        suggester_->releaseAll();
        processEventsUntil([&] { return !vm_->isSuggesting(); });
        // The widgets in the window refer to the view model, so they go first.
        window_.reset();
        vm_.reset();
    }

    static void setLanguage(const QString& code) {
        Defaults::standard().setString(QStringLiteral("uiLanguage"), code);
        UILanguage::shared().reload();
    }

    // Files written into the folder and added, in order.
    QStringList addFiles(const QStringList& names, const QByteArray& bytes = kLetter) {
        QStringList paths;
        for (const QString& name : names) paths << dir_.write(name, bytes);
        vm_->add(paths, RenamerViewModel::Feedback::show);
        return paths;
    }

    // Puts the file at `row` into `status` with a suggested name and tags.
    void setRow(int row, FileItem::Status status, const QString& name = {},
                const QStringList& tags = {}, std::optional<QString> previous = std::nullopt) {
        if (row >= vm_->fileCount()) {
            ADD_FAILURE() << "no row " << row;
            return;
        }
        FileItem f = vm_->files().at(row);
        // All four fields are written each time, so an argument left out clears what the row had:
        // setRow(3, Status::renamed()) also removes its name and tags.
        f.status = std::move(status);
        f.suggestedName = name;
        f.suggestedTags = tags;
        f.previousName = std::move(previous);
        vm_->setFile(row, f);
    }

    // A window holding `content`, shown, `size` big.
    template <typename W>
    W* show(W* content, QSize size = {760, 600}) {
        // A second call deletes the earlier window with its content, so a pointer from the first
        // call is no longer valid.
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The window becomes the parent of the content and will delete it.
        layout->addWidget(content);
        window_->resize(size);
        window_->show();
        QApplication::setActiveWindow(window_.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return content;
    }

    // Members are destroyed from the last to the first, so the store outlives the log and the
    // templates that refer to it.
    TempDir dir_;
    std::unique_ptr<Defaults> store_;
    std::unique_ptr<RenameLog> log_;
    std::unique_ptr<TemplateStore> templates_;
    std::shared_ptr<FakeNameSuggester> suggester_;
    std::unique_ptr<RenamerViewModel> vm_;
    std::unique_ptr<QWidget> window_;
};

}  // namespace orvik::test
