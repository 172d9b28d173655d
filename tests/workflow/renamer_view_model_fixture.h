#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "fake_name_suggester.h"
#include "platform/defaults.h"
#include "suggestion/template_store.h"
#include "test_support.h"
#include "workflow/rename_log.h"
#include "workflow/renamer_view_model.h"

namespace orvik::test {

inline const QByteArray kText =
    "This is the text of a small test letter about the invoice for March.";

// A view model over a settings store, history and templates of its own, asking a fake
// suggester that holds every answer until it is released.
class RenamerViewModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshDefaults();
        store_ = std::make_unique<Defaults>(dir_.filePath(QStringLiteral("store.conf")));
        log_ = std::make_unique<RenameLog>(*store_);
        templates_ = std::make_unique<TemplateStore>(*store_);
        suggester_ = std::make_shared<FakeNameSuggester>();
    }
    void TearDown() override {
        // A failing test must not leave a worker waiting forever.
        suggester_->releaseAll();
        vm_.reset();
    }

    RenamerViewModel& makeViewModel(RenamerViewModel::Extractor extractor = {}) {
        vm_ = std::make_unique<RenamerViewModel>(suggester_, *templates_, *log_,
                                                 std::move(extractor));
        return *vm_;
    }

    // Writes text files named `base`N.txt (N from 1) and returns their paths.
    QStringList writeFiles(int count, const QString& base = QStringLiteral("file")) {
        QStringList paths;
        for (int i = 1; i <= count; ++i) {
            paths << dir_.write(QStringLiteral("%1%2.txt").arg(base).arg(i), kText);
        }
        return paths;
    }

    int countOf(FileItem::Status::Kind kind) const {
        int n = 0;
        for (const FileItem& f : vm_->files()) n += f.status.is(kind) ? 1 : 0;
        return n;
    }

    test::TempDir dir_;
    std::unique_ptr<Defaults> store_;
    std::unique_ptr<RenameLog> log_;
    std::unique_ptr<TemplateStore> templates_;
    std::shared_ptr<FakeNameSuggester> suggester_;
    std::unique_ptr<RenamerViewModel> vm_;
};

}  // namespace orvik::test
