#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/history/history_list_view.h"
#include "ui/shared/sheet_host.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QStackedLayout;

namespace orvik {

class HistoryListModel;
class RenameLog;
class StyledButton;

// The rename history sheet: every recorded rename grouped by day, newest first, with a
// search over the file names, selection by checkbox, revert of one entry or of the
// selection, and "Clear History…" behind a confirmation. Each opening starts afresh (empty
// search, no selection, no error).
class HistoryView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryView)

public:
    static constexpr int kWidth = 680;
    static constexpr int kHeight = 520;

    explicit HistoryView(RenameLog& log, QWidget* parent = nullptr);
    ~HistoryView() override;

    // Tests: where "today" comes from for the day titles.
    void setClock(HistoryListView::Clock clock);

    HistoryListModel* model() const { return model_; }
    HistoryListView* list() const { return list_; }
    QLineEdit* searchField() const { return search_; }
    QAbstractButton* closeButton() const { return close_; }
    QLabel* emptyText() const { return empty_; }
    QLabel* errorLine() const { return error_; }
    QLabel* selectionCount() const { return selectionCount_; }
    QLabel* savedCount() const { return savedCount_; }
    QAbstractButton* deselectButton() const;
    QAbstractButton* revertSelectedButton() const;
    QAbstractButton* clearButton() const;
    // The clear confirmation while it is shown.
    ConfirmationSheet* confirmation() const { return confirmation_; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }

signals:
    // The close button was pressed; the presenter closes the sheet.
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildFooter();
    void confirmClear();
    void refresh();

    HistoryListModel* model_;
    HistoryListView* list_;
    QLineEdit* search_ = nullptr;
    QAbstractButton* close_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* empty_ = nullptr;
    QStackedLayout* body_ = nullptr;
    QLabel* error_ = nullptr;
    QStackedLayout* footer_ = nullptr;
    QLabel* selectionCount_ = nullptr;
    QLabel* savedLabel_ = nullptr;
    QLabel* savedCount_ = nullptr;
    StyledButton* deselect_ = nullptr;
    StyledButton* revertSelected_ = nullptr;
    StyledButton* clear_ = nullptr;
    QPointer<ConfirmationSheet> confirmation_;
};

}  // namespace orvik
